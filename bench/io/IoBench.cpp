// Figures of the I/O panel against a virtual controller on 127.0.0.1:
//   - one refresh of the I/O watcher: command exchanges, bytes on the command channel and
//     time on loopback;
//   - CPU use and memory of the whole pendant on the idle home page, on the I/O page, and on
//     the I/O page with an input and an output changing every second.
//
//   io_bench [SECONDS] [REFRESHES]   (20 and 500 by default; run from the staged working folder)

#include <unistd.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Startup.h"
#include "base/Log.h"
#include "controller/Robot.h"
#include "io/IOSet.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "ui/window/MainWindow.h"

using namespace pendant;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double cpuSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string f;
    double own = 0;
    for (int i = 3; rest >> f && i <= 15; ++i)
        if (i == 14 || i == 15)
            own += std::stod(f);
    return own / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentMiB() {
    std::ifstream in("/proc/self/statm");
    double size = 0, rss = 0;
    in >> size >> rss;
    return rss * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void measure(const char* name, double secs) {
    const double c0 = cpuSeconds();
    const auto t0 = Clock::now();
    QTimer::singleShot(static_cast<int>(secs * 1000), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double wall = seconds(Clock::now() - t0);
    std::printf("%-34s CPU %5.1f %% of one core   resident %6.1f MiB   over %.0f s\n", name,
                (cpuSeconds() - c0) / wall * 100.0, residentMiB(), wall);
    std::fflush(stdout);
}

// The reply as the virtual controller writes it (Python's json.dumps).
std::string replyText(const QJsonObject& entry) {
    std::string out =
        "{\"cmd\": " + std::to_string(entry.value("cmd").toInt()) + ", \"results\": [";
    const QJsonArray results = entry.value("results").toArray();
    for (int i = 0; i < results.size(); ++i) {
        if (i)
            out += ", ";
        const QJsonValue v = results[i];
        out += v.isBool() ? (v.toBool() ? "true" : "false")
                          : std::to_string(v.toVariant().toLongLong());
    }
    return out + "]}";
}

struct NoView : IoView {
    void inputChanged(int, bool) override {}
    void armInputChanged(int, bool) override {}
    void update_DO(const std::string&) override {}
    void update_AO(const std::string&) override {}
    void assignedOutputs(const std::array<long long, 8>&) override {}
    void statesCurrent(bool) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const double secs = argc > 1 ? std::atof(argv[1]) : 20.0;
    const int refreshes = argc > 2 ? std::atoi(argv[2]) : 500;
    QApplication app(argc, argv);
    initLog("./bench-Infolog", false);
    test::VirtualController vc;
    Settings s = vc.settings();
    s.pingProgram = "true";  // the link watcher's ping costs nothing here
    setSettings(s);
    auto rb = std::make_shared<Robot>();
    if (!rb->open()) {
        std::fprintf(stderr, "the virtual controller did not open\n");
        return 1;
    }

    // 1. One refresh: the watcher's operations in its order, with no pauses.
    {
        NoView view;
        IOSet io(robotIoChannel([rb] { return rb; }), &view);
        io.model = "KTE";
        vc.clearJournal();
        std::array<long long, 8> assigned{};
        const auto t0 = Clock::now();
        for (int i = 0; i < refreshes; ++i) {
            io.check_DI(0);
            io.disable_assigned_output(assigned);
            io.check_AI(i);
            io.check_DO(static_cast<long long>(i) << 16);
            io.check_AO(static_cast<long long>(i) << 16);
        }
        const double wall = seconds(Clock::now() - t0);
        const QJsonArray sent = vc.journal("command");
        double requestBytes = 0, replyBytes = 0;
        for (const auto& e : sent) {
            const QJsonObject o = e.toObject();
            requestBytes += o.value("raw").toString().toUtf8().size();
            replyBytes += static_cast<double>(replyText(o).size());
        }
        std::printf(
            "one refresh                        %.2f command exchanges   %.0f bytes sent   %.0f "
            "bytes received   %.3f ms on loopback   (%d refreshes)\n",
            static_cast<double>(sent.size()) / refreshes, requestBytes / refreshes,
            replyBytes / refreshes, wall / refreshes * 1000, refreshes);
        std::printf(
            "                                   plus 10 ms per changed input (at most 160 ms), "
            "then 1 s until the next\n");
        std::fflush(stdout);
    }

    // 2. The whole pendant: window, poller, alarm, link and I/O watchers.
    motionState().setRb(rb);
    motionState().rb_opened = true;
    Session session;
    startSession(session);
    measure("home page (idle)", secs);
    session.window->Action_IOPage();
    measure("I/O page (idle)", secs);
    int n = 0;
    QTimer change;
    QObject::connect(&change, &QTimer::timeout, [&] {
        ++n;
        vc.set({{"digital_inputs", n & 1 ? 0x1 : 0x0}, {"digital_outputs", n & 1 ? 0x8 : 0x0}});
    });
    change.start(1000);
    measure("I/O page (input, output change/s)", secs);
    std::fflush(stdout);
    ::_exit(0);  // the workers are still running
}
