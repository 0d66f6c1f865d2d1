// Figures of the running pendant against a virtual controller on 127.0.0.1:
//   - state poller cycles per second, beside the 5 per second that the cycle's two 0.1 s
//     waits allow, and where a cycle's time goes;
//   - resident memory and CPU use of the whole pendant (main window, poller, alarm and link
//     watchers) idle on the home page and on the teaching page, over a period each.
//
//   pendant_bench [SECONDS]      (60 by default; run from the staged working folder)

#include <unistd.h>

#include <QApplication>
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
#include "controller/Robot.h"
#include "controller/host/SshSession.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/support/VirtualController.h"
#include "ui/MainWindow.h"

using namespace pendant;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// CPU seconds of this process, and of the children it waited for (the ping runs).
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

// Runs the event loop for `secs` and reports this process's CPU use and memory.
void measurePage(const char* name, double secs) {
    const auto c0 = cpuSeconds();
    const auto t0 = Clock::now();
    double peak = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { peak = std::max(peak, residentMiB()); });
    sample.start(1000);
    QTimer::singleShot(static_cast<int>(secs * 1000), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = seconds(Clock::now() - t0);
    const auto c1 = cpuSeconds();
    std::printf(
        "%-14s CPU %5.1f %% of one core (ping children %5.1f %%)   resident %6.1f MiB "
        "(peak %6.1f MiB)   over %.0f s\n",
        name, (c1.first - c0.first) / wall * 100.0, (c1.second - c0.second) / wall * 100.0,
        residentMiB(), peak, wall);
}

}  // namespace

int main(int argc, char** argv) {
    const double secs = argc > 1 ? std::atof(argv[1]) : 60.0;
    QApplication app(argc, argv);
    initLog("./bench-Infolog", false);
    test::VirtualController vc;
    Settings s = vc.settings();
    // pings 127.0.0.1, as the desktop form does, unless another program is named
    s.pingProgram = argc > 2 ? argv[2] : "ping";
    setSettings(s);

    // 1. The poller alone, with each part of a cycle timed.
    {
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
        const double span = std::min(secs, 20.0);
        const auto t0 = Clock::now();
        long long cycles = 0;
        while (seconds(Clock::now() - t0) < span) {
            poller.cycle();
            ++cycles;
        }
        const double wall = seconds(Clock::now() - t0);
        std::printf(
            "poll cycles    %.2f per second (limit of the two 0.1 s waits: 5.00)   %lld cycles in "
            "%.1f s\n",
            cycles / wall, cycles, wall);
        std::printf(
            "per cycle      SSH %.1f ms (%d commands)   figures %.1f ms   waits %.1f ms   rest "
            "%.1f ms\n",
            execTime / cycles * 1000, execs, figureTime / cycles * 1000, sleepTime / cycles * 1000,
            (wall - execTime - figureTime - sleepTime) / cycles * 1000);
        session.disconnect();
    }

    // 2. The whole pendant: window, poller, watchers.
    auto rb = std::make_shared<Robot>();
    if (!rb->open()) {
        std::fprintf(stderr, "the virtual controller did not open\n");
        return 1;
    }
    motionState().setRb(rb);
    motionState().rb_opened = true;
    Session session;
    startSession(session);
    measurePage("home page", secs);
    session.window->ui.pageList->setCurrentWidget(session.window->ui.teachingPage);
    measurePage("teaching page", secs);
    std::printf("poller cycles during both pages: %lld\n", session.poller->cycles());
    std::fflush(stdout);
    ::_exit(0);  // the workers are still running
}
