/*
 * Drives an OutputPanel without a screen or a controller. Touches and state strings go in, the
 * writes pass through an IOSet into a FakeIo that keeps the bits, and a recording view holds what
 * the panel would show. The tests then compare writes, looks, status line and history. Digital
 * output n sits at address n + 15 and arm output n at n + 47, so DO4 is 19 and AO3 is 50. The
 * states behind ioState() are shared between tests and have to be reset around each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controller/ErrorTables.h"
#include "io/IoState.h"
#include "io/OutputPanel.h"
#include "tests/io/FakeIo.h"

namespace pendant {
namespace {

using test::FakeIo;

std::string placeName(Place p) {
    return p == Place::Tile ? "tile" : "button";
}

// The switch has no default, so a compiler can warn when a new look is not handled here. The "?"
// covers a value outside the enum.
std::string lookName(Look l) {
    switch (l) {
        case Look::On:
            return "on";
        case Look::Off:
            return "off";
        case Look::PreviewOff:
            return "previewOff";
        case Look::PreviewOn:
            return "previewOn";
        case Look::Held:
            return "held";
        case Look::Released:
            return "released";
    }
    return "?";
}

std::string id(OutputId o) {
    return (o.arm ? "AO" : "DO") + std::to_string(o.n);
}

// Keeps the calls of the panel in two ways: `events` holds their order, while the maps hold the
// last value for each output. Status, history and questions are kept apart and do not appear in
// `events`, so an empty event list says nothing about them.
struct RecordingOutputView : OutputView {
    std::vector<std::string> events;
    std::map<std::string, std::string> look;  // "tile DO4" -> "on"
    std::map<int, std::string> label;
    std::map<int, bool> enabled;
    std::vector<std::string> history;
    std::string status;
    // The reply that ask gives, set by a test beforehand to play a user who agrees or declines.
    bool answer = true;
    std::vector<std::string> asked;

    void setLook(Place p, OutputId o, Look l) override {
        look[placeName(p) + " " + id(o)] = lookName(l);
        events.push_back("look " + placeName(p) + " " + id(o) + " " + lookName(l));
    }
    void setInput(int n, bool on) override { events.push_back("DI" + std::to_string(n)); }
    void setArmInput(int n, bool on) override { events.push_back("AI" + std::to_string(n)); }
    void setOutputEnabled(int n, bool e) override {
        enabled[n] = e;
        events.push_back((e ? "enable " : "disable ") + std::to_string(n));
    }
    void setOutputLabel(int n, const std::string& t) override {
        label[n] = t;
        events.push_back("label " + std::to_string(n) + " " + t);
    }
    void setStatus(const std::string& t) override { status = t; }
    void setStatesCurrent(bool c) override { events.push_back(c ? "current" : "stale"); }
    void addHistory(const std::string& e) override { history.push_back(e); }
    bool ask(const std::string& title, const std::string& text) override {
        asked.push_back(title + "/" + text);
        return answer;
    }
    void message(const std::string& title, const std::string& text) override {
        events.push_back("message " + title);
    }
    void setPressEntry(bool on) override { events.push_back(on ? "entry ON" : "entry OFF"); }
};

class OutputPanelTest : public ::testing::Test {
  protected:
    // Resetting before and after keeps output states from leaking in from an earlier test or out
    // to a later one.
    void SetUp() override { ioState().reset(); }
    void TearDown() override { ioState().reset(); }

    // Writes as (address, bit written).
    std::vector<std::pair<int, int>> written() const {
        // A mask bit of 0 marks a bit that is really written, so the others are skipped. Address
        // 50, for example, is word 1, bit 18: 1 * 32 + 18. Failed and refused writes are included,
        // because the fake records a call before it answers.
        std::vector<std::pair<int, int>> out;
        for (const auto& c : fake.writes())
            for (int b = 0; b < 32; ++b)
                if (!((c.maskL >> b) & 1))
                    out.emplace_back(static_cast<int>(c.word * 32 + b),
                                     static_cast<int>((c.dataL >> b) & 1));
        return out;
    }
    // A full touch in the order the panel gets it here: press, release, then click.
    void touch(Place p, OutputId o) {
        panel.pressed(p, o);
        panel.released(p, o);
        panel.clicked(p, o);
    }

    // The order of these members matters. The channel refers to fake, and the panel is built from
    // io and view, so each must exist before the one that uses it and be destroyed after it.
    FakeIo fake;
    IOSet io{fake.channel()};
    RecordingOutputView view;
    bool press = false;
    // The lambda reads `press` at the time of the call, so a test can change the mode of an
    // existing panel.
    OutputPanel panel{io, view, [this] { return press; }};
};

TEST_F(OutputPanelTest, TouchPerOutputClassAndMode) {
    // In toggle mode a touch writes the opposite of the known status. In press mode outputs 2 and
    // 6 write 1 on press and 0 on release, even when the status was already 1, while DO5, DO32 and
    // the arm output still toggle. The status text of an arm output also depends on the place:
    // "Arm OUT 3" for the button, "AOUT 3" for the tile.
    struct Case {
        const char* name;
        bool press;
        Place place;
        OutputId output;
        int statusBefore;
        std::vector<std::pair<int, int>> writes;
        std::string lookAfterPress, lookAfterTouch, status;
        std::vector<std::string> history;
    } cases[] = {
        {"toggle DO4 off",
         false,
         Place::Tile,
         {false, 4},
         0,
         {{19, 1}},
         "previewOn",
         "previewOn",
         "DOUT 4 ON",
         {"io DO4 ON"}},
        {"toggle DO4 on",
         false,
         Place::Button,
         {false, 4},
         1,
         {{19, 0}},
         "previewOff",
         "previewOff",
         "DOUT 4 OFF",
         {"io DO4 OFF"}},
        {"toggle DO2",
         false,
         Place::Button,
         {false, 2},
         0,
         {{17, 1}},
         "previewOn",
         "previewOn",
         "DOUT 2 ON",
         {"io DO2 ON"}},
        {"press DO5",
         true,
         Place::Tile,
         {false, 5},
         0,
         {{20, 1}},
         "previewOn",
         "previewOn",
         "DOUT 5 ON",
         {"io DO5 ON"}},
        {"press DO2",
         true,
         Place::Tile,
         {false, 2},
         0,
         {{17, 1}, {17, 0}},
         "held",
         "released",
         "DOUT 2 OFF",
         {"io DO2 ON", "io DO2 OFF"}},
        {"press DO6",
         true,
         Place::Button,
         {false, 6},
         1,
         {{21, 1}, {21, 0}},
         "held",
         "released",
         "DOUT 6 OFF",
         {"io DO6 ON", "io DO6 OFF"}},
        {"press DO32",
         true,
         Place::Button,
         {false, 32},
         0,
         {{47, 1}},
         "previewOn",
         "previewOn",
         "DOUT 32 ON",
         {"io DO32 ON"}},
        {"arm 3 button",
         true,
         Place::Button,
         {true, 3},
         0,
         {{50, 1}},
         "previewOn",
         "previewOn",
         "Arm OUT 3 ON",
         {"io AO3 ON"}},
        {"arm 3 tile",
         false,
         Place::Tile,
         {true, 3},
         1,
         {{50, 0}},
         "previewOff",
         "previewOff",
         "AOUT 3 OFF",
         {"io AO3 OFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ioState().reset();
        fake.calls.clear();
        // The assignment replaces the content of the view but not the object, so the panel goes on
        // using the same one.
        view = RecordingOutputView{};
        press = c.press;
        // Outputs are numbered from 1 and the status arrays from 0.
        if (c.output.arm)
            ioState().AO_Status[c.output.n - 1] = c.statusBefore;
        else
            ioState().DO_Status[c.output.n - 1] = c.statusBefore;
        const std::string key = placeName(c.place) + " " + id(c.output);
        panel.pressed(c.place, c.output);
        // The look is checked between press and release because a held output shows "held" only
        // during that time.
        EXPECT_EQ(view.look[key], c.lookAfterPress);
        panel.released(c.place, c.output);
        panel.clicked(c.place, c.output);
        EXPECT_EQ(view.look[key], c.lookAfterTouch);
        EXPECT_EQ(written(), c.writes);
        EXPECT_EQ(view.status, c.status);
        EXPECT_EQ(view.history, c.history);
        EXPECT_FALSE(panel.holding());
        // The status changes only with the next state display.
        const int after = c.output.arm ? ioState().AO_Status[c.output.n - 1].load()
                                       : ioState().DO_Status[c.output.n - 1].load();
        // A write alone must not change the stored status, because the controller's next report
        // decides what is true.
        EXPECT_EQ(after, c.statusBefore);
    }
}

TEST_F(OutputPanelTest, StateDisplays) {
    // Toggle mode: changed outputs take their status and look on both pages.
    panel.update_DO_triggered("0100100000000000");
    // Character i of the text stands for output i + 1, so the ones at positions 1 and 4 switch on
    // outputs 2 and 5.
    EXPECT_EQ(ioState().DO_Status[1], 1);
    EXPECT_EQ(ioState().DO_Status[4], 1);
    EXPECT_EQ(view.look["tile DO2"], "on");
    EXPECT_EQ(view.look["button DO5"], "on");
    EXPECT_EQ(view.look.count("tile DO1"), 0u);   // unchanged: untouched
    EXPECT_EQ(view.look.count("tile DO17"), 0u);  // not HUV: never shown

    // Press mode: outputs 1, 2, 3 and 6 keep what their press and release gave them.
    press = true;
    view.events.clear();
    panel.update_DO_triggered("0000000000000000");
    // The display reports both outputs off. Output 2 ignores it in press mode and keeps its 1,
    // while output 5 follows it.
    EXPECT_EQ(ioState().DO_Status[1], 1);
    EXPECT_EQ(ioState().DO_Status[4], 0);
    EXPECT_EQ(view.look["tile DO2"], "on");
    EXPECT_EQ(view.look["tile DO5"], "off");

    // HUV: outputs 17 to 32 follow every display, changed or not.
    view.events.clear();
    panel.update_DO_triggered(std::string(16, '0') + "1" + std::string(15, '0'));
    // Position 16 in the text of 32 characters is output 17, stored at index 16.
    EXPECT_EQ(ioState().DO_Status[16], 1);
    EXPECT_EQ(view.look["button DO17"], "on");
    // The first 16 outputs add no events: those still at 1 are press outputs, and the rest already
    // match the zeros in the text.
    EXPECT_EQ(view.events.size(), 32u);  // 16 outputs, two places
    view.events.clear();
    panel.update_DO_triggered(std::string(16, '0') + "1" + std::string(15, '0'));
    EXPECT_EQ(view.events.size(), 32u);

    // Arm outputs: character 3 is arm output 1.
    panel.update_AO_triggered("0001");
    EXPECT_EQ(ioState().AO_Status[0], 1);
    EXPECT_EQ(view.look["tile AO1"], "on");
    view.events.clear();
    // Arm outputs are shown only on a change, so the same text a second time causes no event.
    panel.update_AO_triggered("0001");
    EXPECT_TRUE(view.events.empty());
}

TEST_F(OutputPanelTest, AssignedOutputs) {
    struct Case {
        // Each position is a function and its value is the address of the output it uses.
        // Addresses 16 to 47 belong to outputs 1 to 32, so 17 in the second place locks output 2
        // as "svon". Values outside that range, such as 0, 15 and 48, lock nothing.
        std::array<long long, 8> addresses;
        std::map<int, std::string> locked;  // output -> label
    } cases[] = {
        {{16, 0, 0, 0, 0, 0, 0, 0}, {{1, "running"}}},
        {{48, 0, 0, 0, 0, 0, 0, 0}, {}},
        {{15, 17, 0, 0, 0, 0, 0, 47}, {{2, "svon"}, {32, "error"}}},
        {{0, 0, 20, 20, 0, 0, 0, 0}, {{5, "hw_err"}}},  // the later function wins
        {{0, 0, 0, 0, 0, 30, 31, 0}, {{15, "abs_lost"}, {16, "in_pause"}}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        // The cases run on one panel in turn, so each also checks that outputs locked by the one
        // before are enabled again and get back their plain label.
        panel.assignedOutputs(c.addresses);
        for (int k = 1; k <= 32; ++k) {
            const auto it = c.locked.find(k);
            const bool locked = it != c.locked.end();
            // Reading a missing key from the map gives false. An unlocked output therefore passes
            // only if the panel has enabled it explicitly.
            EXPECT_EQ(view.enabled[k], !locked) << k;
            EXPECT_EQ(view.label[k], locked ? it->second : "OUT " + std::to_string(k)) << k;
        }
    }
    // The same assignment a second later changes nothing.
    panel.assignedOutputs({16, 0, 0, 0, 0, 0, 0, 0});
    view.events.clear();
    panel.assignedOutputs({16, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(view.events.empty());
}

TEST_F(OutputPanelTest, RefusedWriteIsNotReportedAsDone) {
    // The controller answers, but with false and the error pair 3 and 1. The panel is expected to
    // turn that pair into the text used below.
    fake.reply = [](const FakeIo::Call&) { return Results(nlohmann::json::array({false, 3, 1})); };
    const std::string why = commandErrorText(3, 1);
    touch(Place::Tile, {false, 4});
    EXPECT_EQ(view.status, "DOUT 4 ON refused: " + why);
    EXPECT_TRUE(view.history.empty());
    EXPECT_EQ(view.look["tile DO4"], "off");  // the true state, not the preview

    press = true;
    panel.pressed(Place::Button, {false, 2});
    // A refused press does not start a hold, so the release that follows must write nothing.
    EXPECT_FALSE(panel.holding());
    EXPECT_EQ(view.look["button DO2"], "off");
    EXPECT_EQ(view.status, "DOUT 2 ON refused: " + why);
    fake.calls.clear();
    panel.released(Place::Button, {false, 2});
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(view.history.empty());

    // No reply at all: the "1" may have arrived, so the release still sends "0".
    fake.reply = nullptr;
    // The channel now throws instead of answering, so the panel cannot know whether the output
    // went on.
    fake.fail = true;
    panel.pressed(Place::Button, {false, 3});
    EXPECT_TRUE(panel.holding());
    EXPECT_EQ(view.status, "DOUT 3 ON failed: channel closed");
    fake.fail = false;
    panel.released(Place::Button, {false, 3});
    // The failed write of 1 was recorded too, so the last entry is the one that counts: address 18
    // is output 3, written to 0.
    EXPECT_EQ(written().back(), std::make_pair(18, 0));
    // Only the confirmed write enters the history, so there is an OFF without an ON before it.
    EXPECT_EQ(view.history, std::vector<std::string>{"io DO3 OFF"});
}

TEST_F(OutputPanelTest, HeldOutputEndsWithItsPress) {
    press = true;
    const OutputId two{false, 2};
    // Reads bit 17 as the fake controller holds it, so the checks follow the real output 2 and not
    // its look on the screen.
    auto on = [&] { return fake.bit(17); };

    panel.pressed(Place::Tile, two);
    ASSERT_TRUE(on());
    panel.pressLost();  // page, focus, box, window: the screen reports them all as this
    EXPECT_FALSE(on());
    EXPECT_FALSE(panel.holding());
    EXPECT_EQ(view.look["tile DO2"], "released");
    panel.released(Place::Tile, two);  // the late release sends nothing more
    // The two writes are the 1 from the press and the 0 from pressLost.
    EXPECT_EQ(written().size(), 2u);

    // The assigned-output check locks the held output.
    panel.pressed(Place::Button, two);
    ASSERT_TRUE(on());
    // Address 17 is output 2, so this assignment takes over the output while it is held. The panel
    // has to switch it off before locking it, as its button can no longer be released.
    panel.assignedOutputs({0, 17, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(on());
    EXPECT_FALSE(panel.holding());
    EXPECT_EQ(view.label[2], "svon");
    EXPECT_FALSE(view.enabled[2]);

    // A release that cannot be written is written again until it is.
    panel.assignedOutputs({});
    // The assignment without addresses has unlocked output 2, so it can be pressed again.
    panel.pressed(Place::Button, two);
    fake.fail = true;
    panel.released(Place::Button, two);
    EXPECT_TRUE(panel.releasePending());
    // A retry that fails as well must keep the release pending, or the output would stay on with
    // nothing left to switch it off.
    panel.retryReleases();
    EXPECT_TRUE(panel.releasePending());
    fake.fail = false;
    panel.retryReleases();
    EXPECT_FALSE(panel.releasePending());
    EXPECT_FALSE(on());

    // ... or until the controller reports the output off.
    panel.pressed(Place::Button, two);
    fake.fail = true;
    panel.pressLost();
    EXPECT_TRUE(panel.releasePending());
    // The controller still reports output 2 on, so the release stays pending. The channel fails
    // throughout this part, so the report of 0 is what ends the wait and not a successful write.
    panel.update_DO_triggered("0100000000000000");
    EXPECT_TRUE(panel.releasePending());
    panel.update_DO_triggered("0000000000000000");
    EXPECT_FALSE(panel.releasePending());
}

// Plays the controller's shell for a marker file whose existence is one flag. The flag and the
// command list belong to the test and are reached by pointer, so they can still be read when the
// shell is gone.
struct FakeShell : RemoteShell {
    std::vector<std::string>* log;
    bool* present;
    bool drop = false;
    ExecResult run(const std::string& command) override {
        // The command is recorded before the drop is thrown, so the one that failed appears in the
        // list as well.
        log->push_back(command);
        if (drop)
            throw std::runtime_error("session dropped");
        ExecResult r;
        r.exitStatus = 0;
        // rfind with position 0 matches only at the start of the text, which makes it a test for a
        // prefix.
        if (command.rfind("ls ", 0) == 0) {
            r.out = *present ? "/tmp/teach_pendant\n" : "";
            r.exitStatus = *present ? 0 : 2;
        } else if (command.rfind("touch ", 0) == 0) {
            *present = true;
        } else if (command.rfind("rm -rf ", 0) == 0) {
            *present = false;
        }
        return r;
    }
};

TEST_F(OutputPanelTest, PendantConnectionMarker) {
    // Disconnecting removes the marker if ls finds it, and connecting creates it if ls does not.
    // If the user declines, no command runs and the connection state stays as it was.
    struct Case {
        bool connected, yes, present, drop, openFails;
        std::vector<std::string> commands;
        bool connectedAfter, presentAfter;
        std::string lastEvent;
    } cases[] = {
        {true,
         true,
         true,
         false,
         false,
         {"ls '/tmp/teach_pendant'", "rm -rf '/tmp/teach_pendant'"},
         false,
         false,
         "entry OFF"},
        {true, true, false, false, false, {"ls '/tmp/teach_pendant'"}, false, false, "entry OFF"},
        {true, false, true, false, false, {}, true, true, ""},
        {false,
         true,
         false,
         false,
         false,
         {"ls '/tmp/teach_pendant'", "touch '/tmp/teach_pendant'"},
         true,
         true,
         "entry ON"},
        {false, true, true, false, false, {"ls '/tmp/teach_pendant'"}, true, true, "entry ON"},
        {false,
         true,
         false,
         true,
         false,
         {"ls '/tmp/teach_pendant'"},
         false,
         false,
         "message ERR!"},
        {true, true, true, false, true, {}, true, true, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> commands;
        bool present = c.present;
        view = RecordingOutputView{};
        view.answer = c.yes;
        // The function that opens the session is given to the constructor, so each case builds its
        // own panel. It shares io and view with the fixture.
        OutputPanel marker(
            io, view, [] { return false; },
            [&]() -> std::unique_ptr<RemoteShell> {
                if (c.openFails)
                    throw std::runtime_error("no route");
                auto s = std::make_unique<FakeShell>();
                s->log = &commands;
                s->present = &present;
                s->drop = c.drop;
                return s;
            });
        bool connected = c.connected;
        // The flag is passed in as the current state and changed by the call. After a dropped
        // session it must still be false.
        marker.Action_IOPress(connected);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(connected, c.connectedAfter);
        EXPECT_EQ(present, c.presentAfter);
        EXPECT_EQ(view.events.empty() ? "" : view.events.back(), c.lastEvent);
        // If the session cannot be opened, the user is not asked at all, so opening comes before
        // the question and the commands come after it.
        EXPECT_EQ(view.asked.size(), c.openFails ? 0u : 1u);
        if (!c.openFails) {
            EXPECT_EQ(view.asked[0], c.connected ? "IO mode choice/Are you sure 'Disconnect'?"
                                                 : "IO mode choice/Are you sure 'Connect'?");
        }
    }
}

TEST(OutputPages, UpAndDown) {
    enum Model { Other, HUV };
    enum Press { Up, Down };
    // With HUV the pages run from 0 to 4. Without it pages 2 and 3 are skipped, so Down leads from
    // 1 to 4 and Up from 4 to 1. At either end the page stays the same.
    struct Case {
        int page;
        Model model;
        Press press;
        int next;
    } cases[] = {
        {0, HUV, Down, 1},   {1, HUV, Down, 2},   {3, HUV, Down, 4}, {4, HUV, Down, 4},
        {4, HUV, Up, 3},     {1, HUV, Up, 0},     {0, HUV, Up, 0},   {0, Other, Down, 1},
        {1, Other, Down, 4}, {4, Other, Down, 4}, {4, Other, Up, 1}, {1, Other, Up, 0},
        {0, Other, Up, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextOutputPage(c.page, c.model == HUV, c.press == Down), c.next)
            << c.page << (c.model == HUV ? " HUV " : " other ")
            << (c.press == Down ? "down" : "up");
}

}  // namespace
}  // namespace pendant
