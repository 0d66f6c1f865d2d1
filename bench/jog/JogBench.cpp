// Release latency of the continuous jog against the virtual controller (figures, not a test).
//
//   cd build/default/stage/exeFiles && QT_QPA_PLATFORM=offscreen ./pendant_jog_bench [presses]
//
// Presses and releases +X, -X, +J1, -J1 through the real buttons of the teaching page with
// random hold times and reports: release to the controller receiving abortm (median, p99),
// the robot's travel after the release (median, max; mm for X, degrees for J1), segments
// received after the release's abortm (must be 0) and the segment feed rate while held.

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "ui/window/MainWindow.h"

using namespace pendant;

namespace {

// System clock, in seconds since its epoch, because main compares it with the "time" values of the
// controller's journal. A steady clock has an unrelated zero point and could not be subtracted
// from them.
double wallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Keeps Qt events running while time passes, so timers and slots on this thread go on working
// during a hold; a plain sleep would freeze them. The short sleep keeps the loop from taking a
// whole core.
void pumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Tests the condition before pumping, so one that already holds returns at once. Returns false
// when the time runs out first.
template <class F>
bool pumpUntil(F done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Nearest rank on a sorted copy, leaving the caller's order alone: with 100 values, 0.5 picks
// index 49, 0.99 index 98 and 1.0 the maximum. q must be above 0. An empty list gives NaN, which
// is printed as such.
double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * v.size())) - 1);
    return v[i];
}

// Command numbers that main counts as motion segments. A jog that used another number would go
// unnoticed in both the feed rate and the late segment count until it was added here.
bool isSegment(int cmd) {
    return cmd == 5 || cmd == 7 || cmd == 20;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // At least 4, so that each of the four buttons is pressed once; text that is not a number
    // becomes 0 and is raised to 4.
    const int presses = argc > 1 ? std::max(4, std::atoi(argv[1])) : 100;
    logger()->set_level(spdlog::level::warn);

    test::VirtualController vc;
    vc.set({{"joints", QJsonArray{10, 80, 5, 0, 15, 0, 0, 0}}});
    MotionState& ms = motionState();
    ms.setModelname("KTE");
    ms.use_aux = false;
    auto rb = std::make_shared<Robot>("127.0.0.1", vc.commandPort(), vc.settings().timeouts);
    rb->setConsole([](const std::string&) {});
    if (!rb->open()) {
        std::fprintf(stderr, "cannot open the command channel\n");
        return 1;
    }
    ms.setRb(rb);
    ms.rb_opened = true;
    MainWindow w;
    if (!w.constructionError().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(w.constructionError()));
        return 1;
    }
    w.show();
    w.ui.pageList->setCurrentWidget(w.ui.teachingPage);

    // button and tab are widget object names looked up with findChild, so they must match the
    // teaching page. group and index pick the coordinate in the controller's state that shows the
    // travel.
    struct Kind {
        const char* button;
        const char* tab;
        const char* group;
        int index;
    };
    // Opposite directions follow each other, so the moves roughly cancel out and the robot stays
    // near its starting pose over many presses.
    const Kind kinds[] = {{"tchXHighBtn", "tchXYTab", "pose", 0},
                          {"tchXLowBtn", "tchXYTab", "pose", 0},
                          {"tchJ1HighBtn", "tchJntTab", "joints", 0},
                          {"tchJ1LowBtn", "tchJntTab", "joints", 0}};
    // The fixed seed repeats the same hold times on every run with the same standard library,
    // which keeps runs comparable.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> holdMs(50, 600);

    std::vector<double> latencyMs, travelMm, travelDeg;
    int lateSegments = 0, missingAborts = 0, segmentsHeld = 0, maxQueued = 0;
    double heldSeconds = 0;
    for (int i = 0; i < presses; ++i) {
        const Kind& k = kinds[i % 4];
        w.ui.tchTabWidget->setCurrentWidget(w.findChild<QWidget*>(k.tab));
        auto* b = w.findChild<QAbstractButton*>(k.button);
        const QJsonArray before = vc.journal(QStringLiteral("command"));
        // Marks the end of the journal before the press, so that the scan below leaves out the
        // entries of earlier presses.
        const qint64 seq =
            before.isEmpty() ? 0 : static_cast<qint64>(before.last().toObject()["seq"].toDouble());
        const int hold = holdMs(rng);
        const double pressedAt = wallNow();
        QTest::mousePress(b, Qt::LeftButton);
        pumpFor(hold);
        // Position and time are both taken just before the release event, so handling the click
        // counts towards the latency and the travel.
        const double atRelease = vc.state()[k.group].toArray()[k.index].toDouble();
        const double releasedAt = wallNow();
        QTest::mouseRelease(b, Qt::LeftButton);
        // An empty queue is taken as the end of the motion; reading the position earlier would
        // miss travel still to come.
        pumpUntil([&] { return vc.state()["queue"].toInt() == 0; });
        const double stopped = vc.state()[k.group].toArray()[k.index].toDouble();
        (k.index == 0 && std::string(k.group) == "pose" ? travelMm : travelDeg)
            .push_back(std::fabs(stopped - atRelease));

        double abortAt = -1;
        // Relies on journal order. With a release at 10.000 s and an abort at 10.003 s, the
        // latency is 3 ms; segments listed before that abort count as held, those after it as
        // late.
        for (const auto& e : vc.journal(QStringLiteral("command"), seq)) {
            const QJsonObject o = e.toObject();
            const int cmd = o["cmd"].toInt();
            const double t = o["time"].toDouble();
            // The second result of command 19 is the queue length. It is seen only when the
            // pendant asks, so a peak between two replies does not show.
            if (cmd == 19 && o["results"].toArray().size() == 2)
                maxQueued = std::max(maxQueued, o["results"].toArray()[1].toInt());
            // Takes the first abort at or after the release; an earlier one, such as one sent
            // while pressing, would give a negative latency.
            if (abortAt < 0 && cmd == 21 && t >= releasedAt)
                abortAt = t;
            if (isSegment(cmd)) {
                if (abortAt >= 0)
                    ++lateSegments;
                else
                    ++segmentsHeld;
            }
        }
        // A press without an abort adds no latency sample, but it is counted and makes the exit
        // code 2.
        if (abortAt < 0)
            ++missingAborts;
        else
            latencyMs.push_back((abortAt - releasedAt) * 1000.0);
        heldSeconds += releasedAt - pressedAt;
    }

    // The speed, segment sizes and queue limit in these texts are fixed words, not values read
    // from the program, so they must be edited by hand when the jog settings change.
    std::printf("presses                         %d (random holds 50 to 600 ms, 40 %% speed)\n",
                presses);
    std::printf("release -> abortm received      median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                quantile(latencyMs, 0.5), quantile(latencyMs, 0.99), quantile(latencyMs, 1.0));
    std::printf("travel after release, X         median %.3f mm, max %.3f mm (segment 4 mm)\n",
                quantile(travelMm, 0.5), quantile(travelMm, 1.0));
    std::printf(
        "travel after release, J1        median %.3f deg, max %.3f deg (segment 0.5 "
        "deg)\n",
        quantile(travelDeg, 0.5), quantile(travelDeg, 1.0));
    std::printf(
        "segments after the release's abortm  %d (must be 0); releases without abortm "
        "%d\n",
        lateSegments, missingAborts);
    std::printf("segment feed while held         %.1f segments/s, most queued seen %d (limit 4)\n",
                segmentsHeld / heldSeconds, maxQueued);
    // Takes the robot out of the shared motion state while the virtual controller, a local of
    // main, still exists.
    ms.setRb(nullptr);
    // Only the two counts decide between 0 and 2; slow latency or long travel is reported but does
    // not fail the run. Setup failures return 1.
    return lateSegments == 0 && missingAborts == 0 ? 0 : 2;
}
