// Figures of the running pendant against a virtual controller on 127.0.0.1, each beside its
// floor:
//   - state poller cycles per second, beside the 5 per second that the cycle's two 0.1 s
//     waits allow, and where a cycle's time goes;
//   - the main window's build time and its first paint beyond the fixed wait of start-up,
//     beside a minimal Qt program that loads and paints the same main form;
//   - CPU use (own and children) and resident memory of the whole pendant (terminate and
//     start-up windows, main window, poller, alarm, link and I/O watchers) idle on the home,
//     teaching and I/O pages, over a period each; memory beside the minimal program's and
//     the goal, by kind and by the mappings that hold the most beyond the floor, and after
//     the help viewer has shown all its pages;
//   - the same memory on X11 (a private Xvfb, when installed), beside the floor there, with
//     the GL libraries mapped;
//   - the wake-ups (context switches) per second of each thread on each idle page, by name
//     (the motion threads: "motion", "hold watch");
//   - the command channel beside raw TCP (the controller bench).
//
// The floor is pendant_bench_floor beside it (Qt alone, the main form and the fonts, no
// Designer plugins).
//
//   pendant_bench [SECONDS [PING_PROGRAM]]   (60 s per page by default; run from the staged
//                                             working folder)

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "base/Log.h"
#include "bench/app/FirstPaint.h"
#include "bench/app/Memory.h"
#include "bench/controller/ChannelBench.h"
#include "controller/Robot.h"
#include "controller/host/SshSession.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/support/VirtualController.h"
#include "ui/forms/FormLoader.h"
#include "ui/settings/Help.h"
#include "ui/window/MainWindow.h"

using namespace pendant;
using Clock = std::chrono::steady_clock;
using bench::FirstPaint;
using bench::residentMiB;
using bench::waitFor;

namespace {

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// CPU seconds of this process, and of the children it waited for (ping runs).
std::pair<double, double> cpuSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string f;
    double own = 0, children = 0;
    for (int i = 3; rest >> f && i <= 17; ++i) {
        if (i == 14 || i == 15)
            own += std::stod(f);
        if (i == 16 || i == 17)
            children += std::stod(f);
    }
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    return {own / hz, children / hz};
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Floor {
    double residentMiB = 0, build = 0, paint = 0;
    std::map<std::string, double> mappings;  // KiB
    bool ok = false;
};

Floor measureFloor(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pendant_bench_floor"),
            QStringList());
    Floor f;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return f;
    std::istringstream in(p.readAllStandardOutput().toStdString());
    f.ok = static_cast<bool>(in >> f.residentMiB >> f.build >> f.paint);
    std::string rest;
    std::getline(in >> std::ws, rest);
    f.mappings = bench::parseMappings(rest);
    return f;
}

const double kGoalMiB = 60e6 / 1048576.0;  // 60 MB

// Heap blocks that have mappings of their own (setMemoryPolicy: 128 KiB and more).
double largeBlocksMiB() {
    return static_cast<double>(mallinfo2().hblkhd) / 1048576.0;
}

// The path this process maps `library` from ("libssh" for libssh.so.4), or empty.
std::string mappedPath(const std::string& library) {
    std::ifstream in("/proc/self/maps");
    std::string line;
    while (std::getline(in, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos &&
            line.compare(slash + 1, library.size() + 3, library + ".so") == 0)
            return line.substr(line.find('/'));
    }
    return {};
}

// `library` and every library it loads (ldd), as mapping names.
std::set<std::string> broughtBy(const std::string& library) {
    std::set<std::string> names{library};
    const std::string path = mappedPath(library);
    if (path.empty())
        return names;
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QString::fromStdString(path)});
    ldd.waitForFinished(10000);
    std::istringstream out(ldd.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(out, line)) {
        const size_t arrow = line.find("=> /");
        std::string file = arrow != std::string::npos ? line.substr(arrow + 3) : line;
        file = file.substr(0, file.find(' ', file.find_first_not_of(" \t")));
        std::string name = file.substr(file.rfind('/') + 1);
        const size_t so = name.find(".so");
        if (so != std::string::npos)
            names.insert(name.substr(0, so));
    }
    return names;
}

// The libraries this process maps and the floor does not, by the library of the pendant that
// brings them, in MiB.
std::string librariesBeyondTheFloor(const std::map<std::string, double>& mine, const Floor& floor) {
    struct Purpose {
        const char* what;
        const char* library;
    };
    static const Purpose purposes[] = {{"sound", "libSDL2_mixer-2.0"},
                                       {"SSH", "libssh"},
                                       {"FTP", "libcurl"},
                                       {"log", "libspdlog"}};
    std::set<std::string> counted;
    for (const auto& [name, kib] : floor.mappings)
        counted.insert(name);
    std::string text;
    double rest = 0;
    auto add = [&text](const std::string& what, double mib) {
        char item[96];
        std::snprintf(item, sizeof item, "%s%s %.1f", text.empty() ? "" : ", ", what.c_str(), mib);
        text += item;
    };
    for (const Purpose& p : purposes) {
        double mib = 0;
        for (const std::string& name : broughtBy(p.library)) {
            const auto it = mine.find(name);
            if (it != mine.end() && counted.insert(name).second)
                mib += it->second / 1024.0;
        }
        add(std::string(p.what) + " (" + p.library + " and what it loads)", mib);
    }
    for (const auto& [name, kib] : mine)
        if (name.rfind("lib", 0) == 0 && !counted.count(name))
            rest += kib / 1024.0;
    add("others", rest);
    return text;
}

// The Mesa libraries this process maps (its OpenGL implementation), or "none".
std::string mappedGl() {
    std::ifstream in("/proc/self/maps");
    std::set<std::string> found;
    std::string line;
    while (std::getline(in, line)) {
        const size_t slash = line.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string name = line.substr(slash + 1);
        for (const char* mark : {"mesa", "_dri", "LLVM", "glapi", "gallium"})
            if (line.find(mark) != std::string::npos)
                found.insert(name);
    }
    std::string list;
    for (const std::string& name : found)
        list += (list.empty() ? "" : ",") + name;
    return list.empty() ? "none" : list;
}

// Context switches of each thread of this process (its wake-ups, mostly), by thread name.
std::map<std::string, long long> threadSwitches() {
    std::map<std::string, long long> out;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(("/proc/self/task/" + tid + "/status").toStdString());
        std::string line, name;
        long long n = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.find("ctxt_switches:") != std::string::npos)
                n += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
        out[name] += n;
    }
    return out;
}

struct PageFigures {
    double own = 0, children = 0, resident = 0, peak = 0;
    std::map<std::string, double> wakeups;  // per second, by thread name
};

// Runs the event loop for `secs` and measures this process's CPU use and memory.
PageFigures measurePage(double secs) {
    const auto c0 = cpuSeconds();
    const auto s0 = threadSwitches();
    const auto t0 = Clock::now();
    PageFigures p;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { p.peak = std::max(p.peak, residentMiB()); });
    sample.start(1000);
    QTimer::singleShot(static_cast<int>(secs * 1000), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = seconds(Clock::now() - t0);
    const auto c1 = cpuSeconds();
    p.own = (c1.first - c0.first) / wall * 100.0;
    p.children = (c1.second - c0.second) / wall * 100.0;
    p.resident = residentMiB();
    p.peak = std::max(p.peak, p.resident);
    for (const auto& [name, n] : threadSwitches()) {
        const auto before = s0.find(name);
        p.wakeups[name] = static_cast<double>(n - (before == s0.end() ? 0 : before->second)) / wall;
    }
    return p;
}

void printWakeups(const char* page, const PageFigures& p) {
    std::printf("wake-ups/s %-9s", page);
    for (const auto& [name, rate] : p.wakeups)
        std::printf(" %s %.1f;", name.c_str(), rate);
    std::printf("\n");
}

// The poller's cycles on its kept shell channel, and on a channel per command (the form it
// falls back to when the controller keeps no shell).
void pollerFigures(double span, bool keptShell) {
    test::RecordingView view;
    std::mutex m;
    double execTime = 0, figureTime = 0, sleepTime = 0;
    int execs = 0;
    SshSession session;
    session.connect(SshEndpoint::user(settings()));
    motionState().tp_jog_setting = true;
    PollerIo io;
    io.exec = [&](const std::string& c) {
        const auto t = Clock::now();
        std::string out = keptShell ? session.run(c).out : session.exec(c).out;
        std::lock_guard<std::mutex> l(m);
        execTime += seconds(Clock::now() - t);
        ++execs;
        return out;
    };
    io.figures = [&] {
        const auto t = Clock::now();
        PendantFigures f = makeDevices(DeviceForm::Pendant)->information();
        std::lock_guard<std::mutex> l(m);
        figureTime += seconds(Clock::now() - t);
        return f;
    };
    io.sleep = [&](double d) {
        const auto t = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(d));
        std::lock_guard<std::mutex> l(m);
        sleepTime += seconds(Clock::now() - t);
    };
    io.lamp = [](bool) {};
    KORU poller(view, io);
    const auto t0 = Clock::now();
    const double cpu0 = threadCpuSeconds();
    long long cycles = 0;
    while (seconds(Clock::now() - t0) < span) {
        poller.cycle();
        ++cycles;
    }
    const double wall = seconds(Clock::now() - t0);
    const double cpu = threadCpuSeconds() - cpu0;
    std::printf(
        "poll cycles      %.2f per second = %.2fx of the 5.00 its two 0.1 s waits allow, "
        "%s\n",
        cycles / wall, cycles / wall / 5.0,
        keptShell ? (session.keepsShell() ? "on the kept shell channel"
                                          : "the shell was refused: a channel each")
                  : "a channel per command (the fallback)");
    std::printf(
        "per cycle        SSH %.1f ms (%d commands)   figures %.1f ms   waits %.1f ms   rest "
        "%.1f ms\n",
        execTime / cycles * 1000, execs, figureTime / cycles * 1000, sleepTime / cycles * 1000,
        (wall - execTime - figureTime - sleepTime) / cycles * 1000);
    std::printf(
        "  CPU of the poller's thread %.2f ms per cycle (the controller's side not counted)\n",
        cpu / cycles * 1000);
    session.disconnect();
}

// Resident memory beside the floor and the goal: by kind, and the mappings that hold the most
// beyond the floor.
void printMemory(const char* what, double resident, const std::map<std::string, double>& mine,
                 const Floor& floor, double largeBlocks) {
    std::printf("%-16s resident %6.1f MiB (floor %.1f)   goal < %.1f MiB (60 MB): %s\n", what,
                resident, floor.residentMiB, kGoalMiB, resident < kGoalMiB ? "met" : "not met");
    const bench::MemoryKinds m = bench::memoryKinds(mine), f = bench::memoryKinds(floor.mappings);
    std::printf(
        "  by kind          heaps %.1f (floor %.1f)   Qt %.1f (%.1f)   other libraries %.1f "
        "(%.1f)   program %.1f (%.1f)   files %.1f (%.1f) MiB\n",
        m.heap, f.heap, m.qt, f.qt, m.libraries, f.libraries, m.program, f.program, m.files,
        f.files);
    std::printf(
        "  of the heaps     %.1f MiB in blocks of 128 KiB and more: pictures, window buffers\n",
        largeBlocks);
    std::vector<std::pair<double, std::string>> beyond;
    for (const auto& [name, kib] : mine) {
        const auto it = floor.mappings.find(name);
        beyond.emplace_back((kib - (it == floor.mappings.end() ? 0.0 : it->second)) / 1024.0, name);
    }
    std::sort(beyond.rbegin(), beyond.rend());
    std::string largest;
    for (size_t i = 0; i < beyond.size() && i < 8 && beyond[i].first >= 0.1; ++i) {
        char item[128];
        std::snprintf(item, sizeof item, "%s%s +%.1f", largest.empty() ? "" : ", ",
                      beyond[i].second.c_str(), beyond[i].first);
        largest += item;
    }
    std::printf("  beyond the floor %s MiB\n", largest.c_str());
    std::printf("  libraries the floor does not load, MiB: %s\n",
                librariesBeyondTheFloor(mine, floor).c_str());
}

// The help viewer through all its pages and closed again: only the page showing holds its
// picture, and nothing stays once Qt's pixmap cache has let go of what the viewer decoded
// (it forgets idle entries within a minute; after a long idle spell the viewer decodes its
// background again while it shows).
void helpFigures(MainWindow& window, double settle) {
    const double before = residentMiB();
    double peak = before;
    window.help->open_help();
    for (int n = 1; n <= HelpPages::kCount; ++n) {
        window.help->showPage(n);
        waitFor([] { return false; }, 0.05);
        peak = std::max(peak, residentMiB());
    }
    forms::child<QPushButton>(window.help->dialog(), QStringLiteral("helpCloseBtn"))->click();
    waitFor([] { return false; }, 0.5);
    const double closed = residentMiB();
    waitFor([] { return false; }, settle);
    std::printf(
        "help viewer      its pages shown in turn: resident peak %.1f MiB; after closing it "
        "%.1f MiB, %.0f s later %.1f MiB (%.1f before)\n",
        peak, closed, settle, residentMiB(), before);
}

// The same pendant on X11: this program again (--x11-child) on a private Xvfb, and the floor
// there. Xvfb listens on no TCP port.
void x11Figures(double secs) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("X11 (Xvfb)       not measured: Xvfb is not installed\n");
        return;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(10000))
        display += server.readAllStandardOutput();
    if (!display.contains('\n')) {
        std::printf("X11 (Xvfb)       not measured: Xvfb did not start\n");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"),
               QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Floor floor = measureFloor(env);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--x11-child"), QString::number(secs)});
    child.waitForFinished(static_cast<int>((3 * secs + 180) * 1000));
    std::istringstream out(child.readAllStandardOutput().toStdString());
    std::string line;
    bool reported = false;
    while (std::getline(out, line)) {
        std::istringstream fields(line);
        std::string mark, gl, mappings;
        double resident = 0, peak = 0, large = 0;
        if (!(fields >> mark >> resident >> peak >> large >> gl) || mark != "X11CHILD")
            continue;
        std::getline(fields >> std::ws, mappings);
        printMemory("X11 (Xvfb)", resident, bench::parseMappings(mappings), floor, large);
        std::printf(
            "  peak %.1f MiB   Mesa libraries mapped: %s (glvnd's libGL stub, which "
            "libQt5Gui links, is in the floor too)\n",
            peak, gl.c_str());
        reported = true;
    }
    if (!reported)
        std::printf("X11 (Xvfb)       not measured: the run on Xvfb did not report\n");
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
}

// SSH logins the controller's journal holds so far, by account: (root, user).
std::pair<int, int> sshLogins(test::VirtualController& vc) {
    int root = 0, user = 0;
    const std::string rootName = vc.settings().root.name;
    for (const auto& v : vc.journal("ssh")) {
        const QJsonObject e = v.toObject();
        if (e["event"].toString() != "auth" || !e["ok"].toBool())
            continue;
        (e["user"].toString().toStdString() == rootName ? root : user) += 1;
    }
    return {root, user};
}

// The same start-up, pages and poll against Debian's OpenSSH and vsftpd (this program again,
// --openssh-child): needs root, as the throwaway accounts do.
void openSshFigures(double secs, const char* ping) {
    const QString why = test::serversUnavailable(test::HostServers::OpenSshVsftpd);
    if (!why.isEmpty()) {
        std::printf("OpenSSH          not measured: %s\n", why.toStdString().c_str());
        return;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--openssh-child"), QString::number(secs), QString::fromLatin1(ping)});
    child.waitForFinished(static_cast<int>((3 * secs + 240) * 1000));
    std::istringstream out(child.readAllStandardOutput().toStdString());
    std::string line;
    bool any = false;
    while (std::getline(out, line)) {
        std::printf("OpenSSH: %s\n", line.c_str());
        any = true;
    }
    if (!any)
        std::printf("OpenSSH          not measured: the run on OpenSSH did not report\n");
}

}  // namespace

int main(int argc, char** argv) {
    // On X11 (--x11-child, started by x11Figures) only the memory of the pages is reported;
    // on OpenSSH (--openssh-child, openSshFigures) start-up, the pages' CPU and the poll.
    const bool x11Child = argc > 1 && std::string(argv[1]) == "--x11-child";
    const bool openSshChild = argc > 1 && std::string(argv[1]) == "--openssh-child";
    if (x11Child || openSshChild) {
        --argc;
        ++argv;
    }
    setMemoryPolicy();
    setPlatformEnvironment();
    QApplication app(argc, argv);
    // A box or dialog the pendant opens by itself (the log-in at the first status) is
    // dismissed, as an operator would, so that the pages are measured idle.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    dismiss.start(200);
    const double secs = argc > 1 ? std::atof(argv[1]) : 60.0;
    Floor floor;
    if (!x11Child && !openSshChild) {
        floor = measureFloor();
        if (!floor.ok)
            std::fprintf(stderr, "the minimal program did not report\n");
    }

    initLog("./bench-Infolog", false);
    test::VirtualController vc(
        {}, openSshChild ? test::HostServers::OpenSshVsftpd : test::HostServers::Python);
    Settings s = vc.settings();
    s.pingProgram = argc > 2 ? argv[2] : "ping";
    setSettings(s);

    // The whole pendant as start-up leaves it: the terminate window, the fonts, the start-up
    // window (its fixed waits left out), the main window, the poller and the watchers.
    TerminateWindow terminate;
    registerFonts();
    Session session;
    session.link = new Socket_Checker();
    StartupIo startup = sessionStartup(session);
    startup.sleep = [](double) {};
    try {
        runStartupWindow(startup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start-up: %s\n", e.what());
        return 1;
    }
    FirstPaint paint("pendant::MainWindow");
    const double fixedWait = 1.0;  // startSession's pause before the alarm watcher starts
    startSession(session);
    waitFor([&] { return paint.done(); }, 10);
    if (!x11Child)
        std::printf(
            "main window      built in %.3f s (floor %.3f s)   first paint %.3f s beyond "
            "the %.1f s fixed wait (floor %.3f s)\n",
            paint.shown, floor.build, paint.painted - fixedWait, fixedWait, floor.paint);
    if (!x11Child) {
        // The first cycles' own logins (the error reset of a start in TEACH) included.
        waitFor([&] { return session.poller->cycles() >= 3; }, 10);
        waitFor([] { return false; }, 1.0);
        const auto [root, user] = sshLogins(vc);
        std::printf(
            "SSH logins       %d at start-up: root %d, user %d (the connections the program "
            "keeps: the poller's and the teach data transfer's, both user)\n",
            root + user, root, user);
    }

    struct Page {
        const char* name;
        QWidget* widget;
    };
    const Page pages[] = {{"home page", session.window->ui.mainPage},
                          {"teaching page", session.window->ui.teachingPage},
                          {"I/O page", session.window->ui.IOPage}};
    double peak = 0;
    for (const Page& page : pages) {
        session.window->ui.pageList->setCurrentWidget(page.widget);
        const PageFigures p = measurePage(secs);
        peak = std::max(peak, p.peak);
        if (!x11Child)
            std::printf(
                "%-16s CPU %5.2f %% of one core + children %5.2f %% = %5.2f %% (floor 0)   "
                "resident %6.1f MiB (peak %6.1f, floor %6.1f)   over %.0f s\n",
                page.name, p.own, p.children, p.own + p.children, p.resident, p.peak,
                floor.residentMiB, secs);
        if (!x11Child)
            printWakeups(page.name, p);
    }
    if (openSshChild) {
        pollerFigures(std::min(secs, 20.0), true);
        pollerFigures(std::min(secs, 20.0), false);
        std::fflush(stdout);
        ::_exit(0);
    }
    if (x11Child) {
        std::printf("X11CHILD %.1f %.1f %.1f %s %s\n", residentMiB(), peak, largeBlocksMiB(),
                    mappedGl().c_str(), bench::formatMappings(bench::residentByMapping()).c_str());
        std::fflush(stdout);
        ::_exit(0);
    }
    std::printf("poller cycles during the pages: %lld\n", session.poller->cycles());
    printMemory("memory", residentMiB(), bench::residentByMapping(), floor, largeBlocksMiB());
    helpFigures(*session.window, std::min(secs, 60.0));
    x11Figures(std::min(secs, 10.0));
    openSshFigures(std::min(secs, 20.0), argc > 2 ? argv[2] : "ping");

    // Last, so that their threads and buffers are not in the pages' memory figures.
    pollerFigures(std::min(secs, 20.0), true);
    pollerFigures(std::min(secs, 20.0), false);
    const ChannelRatios channel = channelBench(40000);
    std::printf(
        "command channel  1 thread: %.2fx raw latency (median)   4 threads: %.2fx raw "
        "throughput   (floor: raw TCP, 1.00x)\n",
        channel.robot1.medianUs / channel.raw1.medianUs,
        channel.robot4.perSecond / channel.raw4.perSecond);
    printChannelBench(channel);

    std::fflush(stdout);
    ::_exit(0);  // the workers are still running
}
