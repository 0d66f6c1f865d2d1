// Figures of the running pendant against a virtual controller on 127.0.0.1, each beside its
// floor:
//   - state poller cycles per second, beside the 5 per second that the cycle's two 0.1 s
//     waits allow, and where a cycle's time goes;
//   - the main window's build time and its first paint beyond the fixed wait of start-up,
//     beside a minimal Qt program that loads and paints the same main form;
//   - CPU use (own and children) and resident memory of the whole pendant (main window,
//     poller, alarm and link watchers) idle on the home, teaching and I/O pages, over a
//     period each; memory beside the minimal program's;
//   - the command channel beside raw TCP (the controller bench).
//
// The floor is pendant_bench_floor beside it (Qt alone, the main form, no Designer plugins).
//
//   pendant_bench [SECONDS [PING_PROGRAM]]   (60 s per page by default; run from the staged
//                                             working folder)

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/Koru.h"
#include "app/Startup.h"
#include "app/Watchers.h"
#include "base/Log.h"
#include "bench/app/FirstPaint.h"
#include "bench/controller/ChannelBench.h"
#include "controller/Robot.h"
#include "controller/host/SshSession.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/support/VirtualController.h"
#include "ui/MainWindow.h"
#include "ui/forms/FormLoader.h"

using namespace pendant;
using Clock = std::chrono::steady_clock;
using bench::FirstPaint;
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

double residentMiB() {
    std::ifstream in("/proc/self/statm");
    double size = 0, rss = 0;
    in >> size >> rss;
    return rss * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct Floor {
    double residentMiB = 0, build = 0, paint = 0;
    bool ok = false;
};

Floor measureFloor() {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pendant_bench_floor"),
            QStringList());
    Floor f;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return f;
    std::istringstream in(p.readAllStandardOutput().toStdString());
    f.ok = static_cast<bool>(in >> f.residentMiB >> f.build >> f.paint);
    return f;
}

struct PageFigures {
    double own = 0, children = 0, resident = 0, peak = 0;
};

// Runs the event loop for `secs` and measures this process's CPU use and memory.
PageFigures measurePage(double secs) {
    const auto c0 = cpuSeconds();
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
    return p;
}

void pollerFigures(double span) {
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
        std::string out = session.exec(c).out;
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
    long long cycles = 0;
    while (seconds(Clock::now() - t0) < span) {
        poller.cycle();
        ++cycles;
    }
    const double wall = seconds(Clock::now() - t0);
    std::printf("poll cycles      %.2f per second (floor of the two 0.1 s waits: 5.00)\n",
                cycles / wall);
    std::printf(
        "per cycle        SSH %.1f ms (%d commands)   figures %.1f ms   waits %.1f ms   rest "
        "%.1f ms\n",
        execTime / cycles * 1000, execs, figureTime / cycles * 1000, sleepTime / cycles * 1000,
        (wall - execTime - figureTime - sleepTime) / cycles * 1000);
    session.disconnect();
}

}  // namespace

int main(int argc, char** argv) {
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
    const Floor floor = measureFloor();
    if (!floor.ok)
        std::fprintf(stderr, "the minimal program did not report\n");

    initLog("./bench-Infolog", false);
    test::VirtualController vc;
    Settings s = vc.settings();
    s.pingProgram = argc > 2 ? argv[2] : "ping";
    setSettings(s);

    // The whole pendant: window, poller, watchers, as start-up leaves it.
    auto rb = std::make_shared<Robot>();
    if (!rb->open()) {
        std::fprintf(stderr, "the virtual controller did not open\n");
        return 1;
    }
    motionState().setRb(rb);
    motionState().rb_opened = true;
    Session session;
    FirstPaint paint("pendant::MainWindow");
    const double fixedWait = 1.0;  // startSession's pause before the alarm watcher starts
    startSession(session);
    waitFor([&] { return paint.done(); }, 10);
    std::printf(
        "main window      built in %.3f s (floor %.3f s)   first paint %.3f s beyond "
        "the %.1f s fixed wait (floor %.3f s)\n",
        paint.shown, floor.build, paint.painted - fixedWait, fixedWait, floor.paint);

    struct Page {
        const char* name;
        QWidget* widget;
    };
    const Page pages[] = {{"home page", session.window->ui.mainPage},
                          {"teaching page", session.window->ui.teachingPage},
                          {"I/O page", session.window->ui.IOPage}};
    for (const Page& page : pages) {
        session.window->ui.pageList->setCurrentWidget(page.widget);
        const PageFigures p = measurePage(secs);
        std::printf(
            "%-16s CPU %5.2f %% of one core + children %5.2f %% = %5.2f %% (floor 0)   "
            "resident %6.1f MiB (peak %6.1f, floor %6.1f)   over %.0f s\n",
            page.name, p.own, p.children, p.own + p.children, p.resident, p.peak, floor.residentMiB,
            secs);
    }
    std::printf("poller cycles during the pages: %lld\n", session.poller->cycles());

    // Last, so that their threads and buffers are not in the pages' memory figures.
    pollerFigures(std::min(secs, 20.0));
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
