#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/StatePoller.h"
#include "controller/ErrorTables.h"
#include "motion/MotionState.h"
#include "tests/app/RecordingView.h"
#include "tests/app/StatusLineSample.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

using test::LogCapture;
using test::RecordingView;
using test::StatusLineSample;

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The controller host as the poller sees it: a status line and a few files.
struct FakeHost {
    StatusLineSample line;
    bool shmdef = true;
    bool jogFile = false;
    std::string jogContent = R"({"xyz_val": 4.0, "rot_val": 1.5, "jnt_val": 0.7})";
    std::vector<std::string> commands;
    PendantFigures figures{"48.31", "1.5", "1.5", "0.05"};
    std::vector<double> sleeps;
    std::function<void(double)> onSleep;  // e.g. ends the loop after a while

    PollerIo io(const std::string& folder) {
        PollerIo io;
        io.exec = [this](const std::string& c) -> std::string {
            commands.push_back(c);
            if (c == kPositionScript)
                return line.line();
            if (c == std::string("ls ") + kShmdefFile)
                return shmdef ? std::string(kShmdefFile) + "\n" : "";
            if (c == std::string("ls ") + kJogSettingFile)
                return jogFile ? std::string(kJogSettingFile) + "\n" : "";
            if (c == "ls")
                return "a.py\nb.py.bak\nx.py.py\nteach_data\nc.py\n";
            return "";
        };
        io.fetch = [this](const std::string&, const std::string& local) {
            std::ofstream(local) << jogContent;
        };
        io.figures = [this] { return figures; };
        io.lamp = [this](bool on) { commands.push_back(on ? "lamp on" : "lamp off"); };
        io.sleep = [this](double s) {
            sleeps.push_back(s);
            if (onSleep)
                onSleep(s);
        };
        io.clock = [] { return std::string("2024-01-05 09:03:07"); };
        io.localFolder = folder;
        return io;
    }
};

class KoruTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("pendant-koru-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        MotionState& ms = motionState();
        ms.tp_jog_setting = false;
        ms.flag_stsmsg = false;
        ms.setStsmsg("");
        ms.xyz_val = 2.0;
        ms.rot_val = 0.5;
        ms.jnt_val = 0.2;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    KORU& poller() {
        if (!koru)
            koru = std::make_unique<KORU>(view, host.io(folder.string()));
        return *koru;
    }
    int count(const std::string& event) {
        auto e = view.all();
        return static_cast<int>(std::count(e.begin(), e.end(), event));
    }

    std::filesystem::path folder;
    FakeHost host;
    RecordingView view;
    std::unique_ptr<KORU> koru;
};

TEST_F(KoruTest, ShowsAKnownStatusLine) {
    poller().connect();
    EXPECT_EQ(view.programList, (ProgramItems{{"01.", "a"}, {"02.", "c"}}));
    poller().cycle();
    EXPECT_EQ(view.labelText("Tch_Cur_X"), "100.500");
    EXPECT_EQ(view.labelText("Tch_Cur_Y"), "-200.250");
    EXPECT_EQ(view.labelText("Tch_Cur_RX"), "30.000");
    EXPECT_EQ(view.labelText("Tch_Cur_Posture"), "2");
    EXPECT_EQ(view.labelText("Tch_Cur_Mt"), "0x111111");
    EXPECT_EQ(view.labelText("Tch_Cur_J6"), "6.000");
    EXPECT_EQ(view.labelText("Tch_Cur_J8"), "8.500");
    EXPECT_EQ(view.labelText("Tch_Cur_Aux1"), "1.000");
    EXPECT_EQ(view.labelText("Tch_Cur_Aux2"), "180.000");  // RQMNU: milliradians
    EXPECT_EQ(view.labelText("dateTimeEdit"), "2024-01-05 09:03:07");
    auto pos = motionState().position();
    ASSERT_TRUE(pos);
    EXPECT_DOUBLE_EQ((*pos)[17], 3141.592653589793);
    EXPECT_EQ(view.positions, 1);
    EXPECT_EQ(view.lastPosition, *pos);  // the working set gets the same record
    EXPECT_EQ(motionState().modelname(), "RQMNU");
    EXPECT_EQ(motionState().num_axes.load(), 6);
    EXPECT_TRUE(motionState().use_aux.load());
    EXPECT_TRUE(view.aux);
    EXPECT_EQ(view.key, 3);
    EXPECT_EQ(poller().digitalIo.load(), 65536);
    EXPECT_EQ(poller().assignedOutputs[7].load(), 8);
    EXPECT_TRUE(poller().svon.load());
    // v1.5.0 keeps its layout in SHMDEF.json; servo on lights the lamp once.
    EXPECT_NE(
        std::find(host.commands.begin(), host.commands.end(), std::string("ls ") + kShmdefFile),
        host.commands.end());
    auto first = view.all();
    // The servo state first, then the identification, then the watcher's release.
    auto at = [&first](const std::string& e) { return std::find(first.begin(), first.end(), e); };
    ASSERT_NE(at("identify:RQMNU-01|SN-0042|15|v150|b77"), first.end());
    EXPECT_LT(at("servo:on"), at("identify:RQMNU-01|SN-0042|15|v150|b77"));
    EXPECT_EQ(at("releaseServoWatcher") - at("identify:RQMNU-01|SN-0042|15|v150|b77"), 1);
    EXPECT_NE(std::find(first.begin(), first.end(), "controller:AUTO"), first.end());
    poller().cycle();
    EXPECT_EQ(std::count(host.commands.begin(), host.commands.end(), "lamp on"), 1);
    EXPECT_EQ(count("controller:AUTO"), 1);
    EXPECT_EQ(host.sleeps.back(), 0.1);
}

TEST_F(KoruTest, EmergencyStopAnnouncedOnRisingEdgeAndKeptUntilReleased) {
    host.line.set(17, "3");  // already active at start
    poller().cycle();
    poller().cycle();
    EXPECT_EQ(count("status:Emergency Stop"), 0);
    host.line.set(17, "1");
    poller().cycle();
    host.line.set(17, "3");
    poller().cycle();
    EXPECT_EQ(std::count(host.sleeps.begin(), host.sleeps.end(), 1.0), 1);  // announced once
    // Held for longer than the message expiry, hot enough to warn: still the stop.
    host.figures[0] = "80.0";
    view.take();
    for (int i = 0; i < 12; ++i)
        poller().cycle();
    auto held = view.take();
    EXPECT_EQ(std::count(held.begin(), held.end(), "status:Emergency Stop"), 12);
    EXPECT_EQ(std::count(held.begin(), held.end(), "status:"), 0);
    EXPECT_EQ(std::count(held.begin(), held.end(), "status:Pendant Temperature Warning"), 0);
    EXPECT_TRUE(motionState().flag_stsmsg.load());
    EXPECT_EQ(motionState().stsmsg(), "Emergency Stop");
    host.figures[0] = "48.0";
    host.line.set(17, "1");  // released
    poller().cycle();
    EXPECT_FALSE(motionState().flag_stsmsg.load());
    EXPECT_EQ(view.take(), std::vector<std::string>{"status:"});
    EXPECT_EQ(std::count(host.sleeps.begin(), host.sleeps.end(), 1.0), 1);
}

TEST_F(KoruTest, AVersionWithoutNumberGoesToTheVersionCheckAndPollingGoesOn) {
    host.line.set(22, "vX.Y-1");
    poller().cycle();
    poller().cycle();
    EXPECT_EQ(poller().cycles(), 2);
    EXPECT_EQ(count("identify:RQMNU-01|SN-0042|15|vXY|b77"), 1);
    // No number, no shared-memory layout test.
    EXPECT_EQ(
        std::find(host.commands.begin(), host.commands.end(), std::string("ls ") + kShmdefFile),
        host.commands.end());
}

TEST_F(KoruTest, StatusTable) {
    struct Case {
        int status, code;
        std::vector<std::string> events;
    } cases[] = {
        {10, 1, {"controller:" + statusText(10, 1) + "|reset"}},
        {11, 7, {"controller:" + statusText(11, 7), "actionHome", "criticalError"}},
        {12, 5, {"controller:U05"}},
        {13, 5, {"controller:R05"}},
        {3, 0, {"controller:INC", "encoderReset"}},
        {2, 0, {"controller:AUTO"}},
        {4, 0, {"controller:TCH"}},
        {8, 0, {"controller:"}},
        {14, 0, {"controller:" + statusText(14, 0)}},
        {10, 77, {"controller:" + statusText(10, 77) + "|reset"}},
    };
    EXPECT_EQ(statusText(10, 1).rfind("E01\n", 0), 0u);
    for (const auto& c : cases) {
        RecordingView v;
        KORU k(v, host.io(folder.string()));
        host.line.set(18, std::to_string((c.status << 4) | (c.code << 8) | 0x5));
        host.line.set(25, "32");  // key switch 1: no mode action
        k.cycle();
        std::vector<std::string> shown;
        for (const auto& e : v.all())
            if (e.rfind("controller:", 0) == 0 || e == "actionHome" || e == "criticalError" ||
                e == "encoderReset")
                shown.push_back(e);
        EXPECT_EQ(shown, c.events) << c.status << "/" << c.code;
    }
    // A change of status shows again; the same status does not.
    host.line.set(18, "32");
    poller().cycle();
    poller().cycle();
    host.line.set(18, std::to_string(10 << 4 | 1 << 8));
    poller().cycle();
    EXPECT_EQ(count("controller:AUTO"), 1);
    EXPECT_EQ(count("controller:" + statusText(10, 1) + "|reset"), 1);
}

TEST_F(KoruTest, KeySwitchTransitions) {
    struct Step {
        const char* inRh;  // bits 5-6: the key switch
        std::vector<std::string> events;
    } steps[] = {
        {"96", {}}, {"0", {"keyToAuto"}}, {"0", {}},  {"96", {"keyToTeach|close"}}, {"32", {}},
        {"0", {}},  {"64", {}},           {"96", {}},
    };
    host.line.set(18, "64");  // status 4 but key switch not 3 at first: no first-cycle action
    host.line.set(25, "32");
    poller().cycle();
    view.take();
    for (const auto& s : steps) {
        host.line.set(25, s.inRh);
        poller().cycle();
        std::vector<std::string> got;
        for (const auto& e : view.take())
            if (e.rfind("key", 0) == 0)
                got.push_back(e);
        EXPECT_EQ(got, s.events) << s.inRh;
    }
}

TEST_F(KoruTest, FirstCycleModeActions) {
    struct Case {
        const char* inRh;
        int status;
        std::string event;
    } cases[] = {{"0", 2, "checkLogout:0"}, {"96", 4, "keyToTeach"}, {"96", 2, ""}};
    for (const auto& c : cases) {
        RecordingView v;
        KORU k(v, host.io(folder.string()));
        host.line.set(25, c.inRh).set(18, std::to_string(c.status << 4));
        k.cycle();
        k.cycle();
        auto e = v.all();
        const auto n = c.event.empty() ? std::count_if(e.begin(), e.end(),
                                                       [](const std::string& x) {
                                                           return x.rfind("checkLogout", 0) == 0 ||
                                                                  x.rfind("keyToTeach", 0) == 0;
                                                       })
                                       : std::count(e.begin(), e.end(), c.event);
        EXPECT_EQ(n, c.event.empty() ? 0 : 1) << c.inRh << " " << c.status;
    }
}

TEST_F(KoruTest, FiguresAndTemperatureWarning) {
    host.figures = {"72.99", "3.5", "3.5", "0.05"};
    for (int i = 0; i < 10; ++i)
        poller().cycle();
    EXPECT_EQ(view.labelText("TempertureStat"), "<none>");
    poller().cycle();  // the 11th
    EXPECT_EQ(view.labelText("TempertureStat"), "72.99℃");
    EXPECT_EQ(view.labelText("CPUStat"), "3.5%");
    EXPECT_EQ(view.labelText("MemoryStat"), "0.05 GiB");
    EXPECT_EQ(count("status:Pendant Temperature Warning"), 0);

    host.figures = {"-", "-", "-", "0.1"};  // the desktop form: no sensor, no board CPU
    for (int i = 0; i < 11; ++i)
        poller().cycle();
    EXPECT_EQ(view.labelText("TempertureStat"), "-");
    EXPECT_EQ(view.labelText("CPUStat"), "-");
    EXPECT_EQ(view.labelText("MemoryStat"), "0.1 GiB");
    EXPECT_EQ(count("status:Pendant Temperature Warning"), 0);
    host.figures = {"72.99", "3.5", "3.5", "0.05"};

    LogCapture log;
    host.figures[0] = "73.0";
    poller().cycle();
    poller().cycle();
    EXPECT_EQ(count("status:Pendant Temperature Warning"), 2);
    EXPECT_TRUE(log.has("Pendant Temperature Warning 73.000000"));
}

TEST_F(KoruTest, JogSettingsLoadedOnce) {
    host.jogFile = true;
    poller().cycle();
    EXPECT_TRUE(motionState().tp_jog_setting.load());
    EXPECT_DOUBLE_EQ(motionState().xyz_val.load(), 4.0);
    EXPECT_DOUBLE_EQ(motionState().rot_val.load(), 1.5);
    EXPECT_DOUBLE_EQ(motionState().jnt_val.load(), 0.7);
    EXPECT_FALSE(std::filesystem::exists(folder / "TP_JOG_SETTING.json"));
    poller().cycle();
    EXPECT_EQ(std::count(host.commands.begin(), host.commands.end(),
                         std::string("ls ") + kJogSettingFile),
              1);
}

TEST_F(KoruTest, FailedCyclesAreLoggedAndTheLoopGoesOn) {
    struct Case {
        const char* what;
        std::function<void(FakeHost&)> arrange;
        const char* error;
        bool stale;  // the live values are marked not current
    } cases[] = {
        {"too few fields", [](FakeHost& h) { h.line.f.resize(30); }, "fields", true},
        {"non-numeric field", [](FakeHost& h) { h.line.set(2, "x"); }, "field 2", true},
        {"missing SHMDEF.json", [](FakeHost& h) { h.shmdef = false; },
         "SHMDEF.json file does not exist", true},
        // The jog settings are the controller's, not live values: logged and tried later.
        {"malformed jog settings",
         [](FakeHost& h) {
             h.jogFile = true;
             h.jogContent = "{\"xyz_val\": ";
         },
         "jog settings file", false},
        {"jog settings without a member",
         [](FakeHost& h) {
             h.jogFile = true;
             h.jogContent = R"({"xyz_val": 1})";
         },
         "jog settings file", false},
        {"jog settings with a zero value",
         [](FakeHost& h) {
             h.jogFile = true;
             h.jogContent = R"({"xyz_val": 0, "rot_val": 1, "jnt_val": 1})";
         },
         "values must be numbers above 0", false},
        {"jog settings with a negative value",
         [](FakeHost& h) {
             h.jogFile = true;
             h.jogContent = R"({"xyz_val": 4, "rot_val": -1, "jnt_val": 1})";
         },
         "values must be numbers above 0", false},
    };
    for (const auto& c : cases) {
        FakeHost h;
        c.arrange(h);
        motionState().tp_jog_setting = false;
        RecordingView v;
        KORU k(v, h.io(folder.string()));
        int pauses = 0;
        h.onSleep = [&](double) {
            if (++pauses == 40)
                k.disconnect();
        };
        LogCapture log;
        k.run();  // returns once disconnected
        EXPECT_FALSE(k.running()) << c.what;
        EXPECT_TRUE(log.has(c.error)) << c.what << ": " << log.text();
        EXPECT_EQ(log.has("Socket Checker Error\n"), c.stale) << c.what << ": " << log.text();
        // One line for the fault while it lasts, not one per cycle.
        EXPECT_EQ(occurrences(log.text(), c.error), 1) << c.what << ": " << log.text();
        const auto events = v.all();
        EXPECT_EQ(std::count(events.begin(), events.end(), "current:false"), c.stale ? 1 : 0)
            << c.what;
        EXPECT_EQ(std::count(events.begin(), events.end(), "current:true"), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder / "TP_JOG_SETTING.json")) << c.what;
    }
}

TEST_F(KoruTest, GoodCycleAfterAFaultShowsLiveValuesAgain) {
    KORU& k = poller();
    int pauses = 0;
    host.onSleep = [&](double) {
        ++pauses;
        if (pauses == 3)
            host.line.set(5, "?");  // one malformed line
        if (pauses == 4)
            host.line.set(5, "7.5");
        if (pauses == 8)
            k.disconnect();
    };
    LogCapture log;
    k.run();
    EXPECT_TRUE(log.has("status line field 5 is not a decimal number")) << log.text();
    EXPECT_TRUE(log.has("the line: \"")) << log.text();  // the line itself is logged
    EXPECT_TRUE(log.has("controller data current again")) << log.text();
    const auto events = view.all();
    const auto off = std::find(events.begin(), events.end(), "current:false");
    ASSERT_NE(off, events.end());
    EXPECT_NE(std::find(off, events.end(), "current:true"), events.end());
    EXPECT_EQ(view.labelText("Tch_Cur_RX"), "7.500");
}

TEST_F(KoruTest, EndingThroughDisconnectLogsNoWarning) {
    KORU& k = poller();
    host.onSleep = [&](double) {
        k.disconnect();
        host.line.f.resize(3);  // what a closed session would make of the next cycle
    };
    LogCapture log;
    k.run();
    EXPECT_FALSE(log.has("Socket Checker Error")) << log.text();
}

// An impossible reading that lasts while the rest of the line moves on is one fault: one
// log line, the display marked not current once, no value of the line shown.
TEST_F(KoruTest, ALastingImpossibleValueIsLoggedOnce) {
    KORU& k = poller();
    host.line.set(9, "nan");
    int pauses = 0;
    host.onSleep = [&](double) {
        host.line.set(0, std::to_string(100 + ++pauses) + ".5");  // the robot moves
        if (pauses == 40)
            k.disconnect();
    };
    LogCapture log;
    k.run();
    EXPECT_EQ(occurrences(log.text(), "status line field 9 is not a decimal number"), 1)
        << log.text();
    EXPECT_EQ(count("current:false"), 1);
    EXPECT_EQ(view.labelText("Tch_Cur_J2"), "<none>");
    EXPECT_EQ(view.labelText("Tch_Cur_X"), "<none>");
}

// Each change of the controller's status is logged once with its number and text, and so
// is each new error code within an error status.
TEST_F(KoruTest, EveryStatusChangeIsLoggedOnce) {
    const int steps[][2] = {{2, 0}, {2, 0}, {3, 0}, {3, 0}, {10, 1}, {10, 1}, {10, 5}, {4, 5}};
    LogCapture log;
    for (const auto& st : steps) {
        host.line.set(18, std::to_string(st[0] << 4 | st[1] << 8));
        poller().cycle();
    }
    for (const char* line :
         {"controller system status 2 (RDY)", "controller system status 3 (INC)",
          "controller system status 10 (E01: \"init.py\" not found.)",
          "controller system status 10 (E05: Robot program was in an unexecutable mode.)",
          "controller system status 4 (TCH)"})
        EXPECT_EQ(occurrences(log.text(), line), 1) << line << "\n" << log.text();
    // The new code is shown too, without running the status's actions again.
    EXPECT_EQ(count("controller:" + statusText(10, 5) + "|reset"), 1);
    EXPECT_EQ(count("controller:TCH"), 1);
    EXPECT_EQ(count("encoderReset"), 1);
}

TEST(KoruPrograms, UpdateFile) {
    EXPECT_EQ(KORU::updateFile("a.py\nb.py.bak\nx.py.py\nteach_data\n"),
              (ProgramItems{{"01.", "a"}}));
    ProgramItems many;
    std::string ls;
    for (int i = 1; i <= 12; ++i)
        ls += "p" + std::to_string(i) + ".py\r\n";
    const auto items = KORU::updateFile(ls);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"01.", "p1"}));
    EXPECT_EQ(items[9], (std::pair<std::string, std::string>{"10.", "p10"}));
    EXPECT_TRUE(KORU::updateFile("").empty());
}

}  // namespace
}  // namespace pendant
