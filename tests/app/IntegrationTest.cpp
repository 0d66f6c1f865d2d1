#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "app/WindowView.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace test {
// In a file of its own: the working set's header and the channel's clash on pendant::Clock.
double workingSetPosition(MainWindow& window, int entry);
}  // namespace test

namespace {

using test::LogCapture;
using test::RecordingView;
using test::VirtualController;

using test::waitFor;

// Cuts one comma-separated field, counted from 0, out of a status line. An index past the end
// gives an empty string, which makes the callers' std::stod or std::stoll throw.
std::string field(const QString& statusLine, int i) {
    return statusLine.trimmed().split(',').value(i).toStdString();
}

class IntegrationTest : public ::testing::Test {
  protected:
    // The controller's settings are installed before the robot is opened, and the robot is shared
    // only once open() has succeeded. The two flags live in process-wide state and may be left
    // over from an earlier test; with tp_jog_setting false the poller looks for the jog settings
    // again.
    void SetUp() override {
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
        vc = std::make_unique<VirtualController>();
        setSettings(vc->settings());
        MotionState& ms = motionState();
        ms.tp_jog_setting = false;
        ms.flag_stsmsg = false;
        auto rb = std::make_shared<Robot>();
        ASSERT_TRUE(rb->open());
        ms.setRb(rb);
        ms.rb_opened = true;
    }
    // Lets go of the shared robot while the virtual controller still exists; vc is destroyed
    // later, with the fixture.
    void TearDown() override { motionState().setRb(nullptr); }

    // A poller on its own SSH session, left running on its thread until `stop`.
    KORU* startPoller(PollerView& view, PollerIo io = {}) {
        // Replaces any fetch the caller passed in; the other callbacks of io, such as figures, are
        // kept.
        io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(settings())));
        // Tests run side by side in one working folder: each fetches into its own.
        io.localFolder = local.path().toStdString();
        auto* k = new KORU(view, io);  // outlives its detached thread on purpose
        k->connect();
        k->start();
        return k;
    }
    // disconnect() asks the loop to end, and the wait lets a cycle in progress finish. Tests call
    // this before their view leaves scope, because the poller's thread may use the view until
    // running() turns false.
    static void stop(KORU* k) {
        k->disconnect();
        EXPECT_TRUE(waitFor([k] { return !k->running(); }, 30));
    }

    std::unique_ptr<VirtualController> vc;
    QTemporaryDir local;
};

// Follows live values from the controller's status line to the labels of a real main window, then
// through a move, an error status and a spell of unreadable data. Expected positions are formatted
// from the controller's own line, so no pose has to be worked out here.
TEST_F(IntegrationTest, PollerShowsLiveStateOnTheMainWindow) {
    // Neither teach nor auto: the first status opens no login dialog (tests/app/LoginModel...).
    vc->set({{"key_switch", 1}});
    auto* window = new MainWindow();
    ASSERT_TRUE(window->constructionError().isEmpty()) << window->constructionError().toStdString();
    auto* view = new WindowView(window);
    // A pendant running hot: the board form reads a thermal file of the test's own.
    const std::string thermal = "thermal-" + std::to_string(::getpid());
    // The file is in thousandths of a degree: 73000 reads as 73.0, just enough for the temperature
    // warning below. The process id keeps the name apart from that of a test running alongside.
    std::ofstream(thermal) << "73000\n";
    DevicePaths paths;
    paths.thermal = thermal;
    paths.gpioChip = "/nonexistent/gpiochip0";
    std::shared_ptr<Devices> board = makeDevices(DeviceForm::Pendant, paths);
    PollerIo io;
    // The lambda holds its own reference to the board, so the board lives as long as the poller's
    // copy of io.
    io.figures = [board] { return board->information(); };
    KORU* k = startPoller(*view, io);

    auto label = [window](const char* name) {
        auto* l = window->findChild<QLabel*>(name);
        return l ? l->text().toStdString() : std::string("<none>");
    };
    const QString line = vc->statusLine();
    const std::string x = positionText(std::stod(field(line, 0)));
    EXPECT_TRUE(waitFor([&] { return label("Tch_Cur_X") == x; })) << label("Tch_Cur_X") << " " << x;
    // Joints start at field 8, so field 9 is J2. These labels come from the same status line as X
    // and get no wait of their own.
    EXPECT_EQ(label("Tch_Cur_J2"), positionText(std::stod(field(line, 9))));
    EXPECT_EQ(label("Tch_Cur_Mt"), crossoverText(std::stoll(field(line, 7))));
    EXPECT_TRUE(waitFor([&] { return label("TempertureStat") == "73.0℃"; }));
    EXPECT_EQ(window->statusLbl->text(), "Pendant Temperature Warning");

    // The robot moves: the labels follow.
    vc->set({{"joints", QJsonArray{10.0, 80.0, 5.0, 0.0, 15.0, 0.0, 0.0, 0.0}}});
    EXPECT_TRUE(waitFor([&] { return label("Tch_Cur_J1") == "10.000"; })) << label("Tch_Cur_J1");
    EXPECT_TRUE(waitFor([&] { return label("Tch_Cur_J5") == "15.000"; }));
    // Moving the joints moves X as well, so the expected X is read from a line taken after the
    // change.
    const QString moved = vc->statusLine();
    EXPECT_TRUE(
        waitFor([&] { return label("Tch_Cur_X") == positionText(std::stod(field(moved, 0))); }));
    auto pos = motionState().position();
    ASSERT_TRUE(pos);
    // Entry 8 is joint 1. The shared record and the working set hold the number, where the label
    // holds the text 10.000.
    EXPECT_DOUBLE_EQ((*pos)[8], 10.0);
    EXPECT_DOUBLE_EQ(test::workingSetPosition(*window, 8), 10.0);

    // An error status enables the reset button.
    vc->set({{"system_status", 10}, {"error_code", 1}});
    const QString e01 = QString::fromStdString(statusText(10, 1));
    EXPECT_TRUE(waitFor([&] { return window->controllerStatusLbl->text() == e01; }));
    EXPECT_TRUE(window->controllerResetBtn->isEnabled());
    vc->set({{"system_status", 2}, {"error_code", 0}});
    EXPECT_TRUE(waitFor([&] { return window->controllerStatusLbl->text() == "AUTO"; }));
    EXPECT_FALSE(window->controllerResetBtn->isEnabled());

    // A fault greys what is no longer live; the next good cycle brings it back.
    auto* j1 = window->findChild<QLabel*>("Tch_Cur_J1");
    ASSERT_TRUE(j1);
    // A count of -1 keeps the fault on until /faults/clear, so the greyed state lasts long enough
    // to be seen.
    vc->injectFault("status_line", {{"text", "garbled"}, {"count", -1}});
    EXPECT_TRUE(
        waitFor([&] { return !j1->isEnabled() && !window->controllerStatusLbl->isEnabled(); }));
    EXPECT_EQ(window->statusLbl->text(), "No controller data");
    vc->control("POST", "/faults/clear");
    EXPECT_TRUE(
        waitFor([&] { return j1->isEnabled() && window->controllerStatusLbl->isEnabled(); }));

    // The poller ends before the window is deleted, since its thread reaches the window through
    // the view.
    stop(k);
    std::remove(thermal.c_str());
    delete window;
}

// Each named fault of the controller: the values are marked not current while it lasts and
// live again after it, and the log says what failed.
TEST_F(IntegrationTest, PollerOutlivesPassingFaults) {
    RecordingView view;
    LogCapture log;
    KORU* k = startPoller(view);
    auto sawEvent = [&view](const std::string& e) {
        const auto all = view.all();
        return std::find(all.begin(), all.end(), e) != all.end();
    };
    // A good cycle has to be shown first; otherwise the cases could not tell lost data from data
    // that never arrived.
    ASSERT_TRUE(waitFor([&] { return view.labelText("Tch_Cur_J1") != "<none>"; }));
    const QString script = kPositionScript;
    // Four ways to lose the data: a dropped session, a script ending with status 3, a line of 2
    // fields where 49 are needed, and a 6 s delay against a 3 s time-out. Each has to be named in
    // the log by its own text.
    struct Case {
        const char* name;
        QJsonObject options;
        const char* logged;
    } cases[] = {
        {"ssh_drop", {{"command", script}, {"count", -1}}, "lost"},
        {"ssh_fail",
         {{"command", script}, {"count", -1}, {"exit", 3}, {"stderr", "read_position: busy"}},
         "exited with status 3, standard error: read_position: busy"},
        {"status_line",
         {{"text", "1.0,2.0"}, {"count", -1}},
         "status line has 2 fields, at least 49 expected; the line: \"1.0,2.0\""},
        {"ssh_delay", {{"command", script}, {"seconds", 6.0}}, "timed out after 3 s"},
    };
    // The cases use 20, 25, 30 and 35, so a label left from the case before cannot pass for a
    // fresh one.
    double j1 = 20;
    for (const auto& c : cases) {
        // Empties the record, so that the current:false and current:true found below belong to
        // this fault.
        view.take();
        vc->injectFault(c.name, c.options);
        EXPECT_TRUE(waitFor([&] { return sawEvent("current:false"); })) << c.name;
        EXPECT_TRUE(waitFor([&] { return log.has(c.logged); })) << c.name << ": " << log.text();
        // The robot moves during the fault: the screen cannot know it until the fault ends.
        vc->set({{"joints", QJsonArray{j1, 80.0, 5.0, 0.0, 15.0, 0.0, 0.0, 0.0}}});
        vc->control("POST", "/faults/clear");
        EXPECT_TRUE(waitFor([&] { return sawEvent("current:true"); })) << c.name;
        EXPECT_TRUE(waitFor([&] { return view.labelText("Tch_Cur_J1") == positionText(j1); }))
            << c.name << ": " << view.labelText("Tch_Cur_J1");
        EXPECT_TRUE(k->running()) << c.name;
        j1 += 5;
    }
    EXPECT_TRUE(log.has("SSH session to the controller opened again")) << log.text();
    stop(k);
}

TEST_F(IntegrationTest, PollerAnnouncesEmergencyStopAndFollowsTheKeySwitch) {
    RecordingView view;
    KORU* k = startPoller(view);
    // The stop is announced on its rising edge, so the poller must first have seen cycles without
    // it.
    EXPECT_TRUE(waitFor([k] { return k->cycles() > 2; }));
    auto seen = [&view](const std::string& e) {
        auto all = view.all();
        return std::count(all.begin(), all.end(), e);
    };
    vc->set({{"estop", true}});
    // At least once, because the message is shown again in later cycles while the stop is held.
    EXPECT_TRUE(waitFor([&] { return seen("status:Emergency Stop") >= 1; }));
    vc->set({{"estop", false}});
    vc->set({{"key_switch", 0}});
    EXPECT_TRUE(waitFor([&] { return seen("keyToAuto") == 1; }));
    vc->set({{"key_switch", 3}});
    EXPECT_TRUE(waitFor([&] { return seen("keyToTeach|close") == 1; }));
    vc->set({{"key_switch", 1}});
    // The poller samples the switch once a cycle. Unless it has seen position 1, the next change
    // would look like 3 -> 0, which does count as a switch to auto.
    EXPECT_TRUE(waitFor([&] { return view.key == 1; }));
    vc->set({{"key_switch", 0}});
    EXPECT_TRUE(waitFor([&] { return view.key == 0; }));
    // An event that must not come cannot be waited for, so more cycles are let past to give a
    // wrong one time to be recorded.
    const long long c = k->cycles();
    EXPECT_TRUE(waitFor([&] { return k->cycles() > c + 2; }));
    EXPECT_EQ(seen("keyToAuto"), 1);  // 3 -> 1 -> 0 is no transition
    stop(k);
}

// The shown text and the action that follows are looked for separately, so their order is left
// open here.
TEST_F(IntegrationTest, StatusTableFromTheController) {
    RecordingView view;
    KORU* k = startPoller(view);
    struct Case {
        int status, code;
        std::string shown;
        std::string then;  // the action that follows, if any
    } cases[] = {
        {10, 53, statusText(10, 53) + "|reset", ""},
        {11, 7, statusText(11, 7), "criticalError"},
        {12, 5, "U05", ""},
        {13, 5, "R05", ""},
        {3, 0, "INC", "encoderReset"},
        {2, 0, "AUTO", ""},
        {6, 0, "RUN", ""},
        {15, 0, statusText(15, 0), ""},
    };
    for (const auto& c : cases) {
        // Dropping the earlier events keeps a text shown for a previous row from satisfying this
        // one.
        view.take();
        vc->set({{"system_status", c.status}, {"error_code", c.code}});
        const std::string shown = "controller:" + c.shown;
        EXPECT_TRUE(waitFor([&] {
            auto e = view.all();
            return std::find(e.begin(), e.end(), shown) != e.end() &&
                   (c.then.empty() || std::find(e.begin(), e.end(), c.then) != e.end());
        })) << c.status
            << "/" << c.code;
    }
    stop(k);
}

// Poller and watcher each run one cycle by hand, so the shared flags can be set in between and the
// results read without waiting.
TEST_F(IntegrationTest, AlarmWatcherAgainstTheController) {
    RecordingView view;
    KORU poller(view, PollerIo{});
    poller.connect();
    // With the jog settings marked as loaded the cycle does not go looking for them; this poller
    // was given no fetch.
    motionState().tp_jog_setting = true;
    vc->set({{"servo", true}, {"singular", 1}});
    poller.cycle();
    ASSERT_EQ(poller.checkFlags[0].load(), 1);
    MotionState& ms = motionState();
    ms.ret_moving = true;
    ms.ret_jnt_moving = false;
    int alarms = 0;
    AlarmIo io;
    io.alarm = [&] { ++alarms; };
    io.sleep = [](double) {};
    Alarm_Checker alarm(poller, io);
    alarm.cycle();  // the robot stands: its queue is empty
    EXPECT_EQ(alarms, 1);
    EXPECT_FALSE(ms.ret_singular.load());
    EXPECT_FALSE(ms.near_singular.load());
    EXPECT_EQ(ms.stsmsg(), "Singular Point");
    EXPECT_FALSE(ms.ret_moving.load());
    EXPECT_EQ(vc->commandsSent(19).size(), 1);  // syssts
    poller.disconnect();
}

// A link script that stays silent past its time-out is waited for: the silence is told
// (for the start-up window) and logged, the watch is armed once it answers, and the program
// goes on; before, the link watcher gave up after 10 s and ended the program.
TEST_F(IntegrationTest, ASilentLinkScriptIsWaitedFor) {
    Settings s = settings();
    s.timeouts.linkFirstLine = 0.5;
    setSettings(s);
    vc->injectFault("ssh_delay",
                    {{"command", "/opt/m470/tools/socket_checker.sh"}, {"seconds", 1.6}});
    bool lost = false;
    LinkIo io;
    io.ping = [] { return 1; };
    io.linkLost = [&] { lost = true; };
    io.sleep = [](double) {};
    Socket_Checker link(io);
    link.connect();
    std::vector<std::string> shown;
    LogCapture log;
    link.arm([&](const std::string& line) { shown.push_back(line); });
    EXPECT_TRUE(link.armed());
    EXPECT_FALSE(lost);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "Waiting for the link script.. (silent for 1 s)");
    EXPECT_TRUE(log.has("has printed nothing for")) << log.text();
    EXPECT_TRUE(log.has("the link script answered")) << log.text();
    // Armed already: the watcher goes straight to its pings.
    link.run();
    EXPECT_TRUE(lost);
    const QString journal = QString::fromUtf8(QJsonDocument(vc->journal("ssh")).toJson());
    EXPECT_EQ(journal.count("chmod 755 /opt/m470/tools/socket_checker.sh"), 1)
        << journal.toStdString();
}

// The controller gone while the alarm watcher asks every cycle: the refused reconnects are
// logged once (then at a slow repeat with a count), not once per cycle.
TEST_F(IntegrationTest, ALostChannelIsLoggedOnceNotEveryCycle) {
    RecordingView view;
    KORU poller(view, PollerIo{});
    int cycles = 0;
    Alarm_Checker* self = nullptr;
    AlarmIo io;
    io.alarm = [] {};
    io.sleep = [&](double) {
        if (++cycles == 50)
            self->stop();
    };
    Alarm_Checker alarm(poller, io);
    self = &alarm;
    vc->stop();
    LogCapture log;
    alarm.run();
    EXPECT_EQ(cycles, 50);
    const auto lines = log.lines();
    auto count = [&](const char* part) {
        return std::count_if(lines.begin(), lines.end(), [part](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    };
    EXPECT_GE(count("Robot reconnect: "), 1) << log.text();
    EXPECT_LE(count("Robot reconnect: "), 2) << log.text();
    EXPECT_LE(count("main-Alarm_Checker:"), 2) << log.text();
    EXPECT_LE(lines.size(), 4u) << log.text();
}

// Pings 1 and 2 return 0 and ping 3 returns 1, which makes three pings and two pauses of
// kPingPause, with none after the failure. run() returns on the test's thread, so plain locals can
// record the callbacks.
TEST_F(IntegrationTest, LinkWatcherArmsTheScriptAndEndsOnAFailedPing) {
    int pings = 0;
    bool lost = false;
    LinkIo io;
    io.ping = [&] { return ++pings < 3 ? 0 : 1; };
    io.linkLost = [&] { lost = true; };
    std::vector<double> pauses;
    io.sleep = [&](double s) { pauses.push_back(s); };
    Socket_Checker link(io);
    link.connect();
    // Capture starts after connect(), so the log line checked below was written by run().
    LogCapture log;
    link.run();
    EXPECT_TRUE(lost);
    EXPECT_EQ(pings, 3);
    // 0.1 s before closing the session, then a pause after each answered ping.
    EXPECT_EQ(pauses, (std::vector<double>{0.1, kPingPause, kPingPause}));
    // Once the link is lost, the shared robot is gone too.
    EXPECT_FALSE(motionState().rb());
    EXPECT_TRUE(log.has("change the Permisision of 'socket_checker.sh'"));
    // The journal of received commands is searched as JSON text; the address may stand with or
    // without quotes.
    const QString journal = QString::fromUtf8(QJsonDocument(vc->journal("ssh")).toJson());
    EXPECT_TRUE(journal.contains("chmod 755 /opt/m470/tools/socket_checker.sh"));
    EXPECT_TRUE(journal.contains("/opt/m470/tools/socket_checker.sh '127.0.0.1'") ||
                journal.contains("/opt/m470/tools/socket_checker.sh 127.0.0.1"))
        << journal.toStdString();
    link.disconnect();  // harmless when closed
}

}  // namespace
}  // namespace pendant
