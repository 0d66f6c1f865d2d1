/*
 * Pins the arithmetic and bookkeeping around target moves without a controller: angle alignment,
 * arrival tolerances, field parsing, home moves, the target table, the arming clock and the press
 * interlock. The rule tests are tables of inputs placed just inside and just outside each limit,
 * so a changed tolerance or rounding step fails on a named case. The list tests build rows from
 * fields or a taught point and then check them by column. The last two tests build a jog with no
 * channel and no threads and play the clock and the motion pass by hand, which makes their order
 * of events exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motion/Jog.h"
#include "motion/TargetList.h"
#include "motion/TargetRules.h"

namespace pendant {
namespace {

TEST(TargetRules, AlignVal) {
    const std::pair<double, double> cases[] = {
        {45.0, 0},    {45.2, 90},  {-135.0, -90}, {136.0, 180}, {44.9, 0},    {45.01, 90},
        {-90.5, -90}, {134.1, 90}, {0.0, 0},      {-0.4, 0},    {179.9, 180}, {-180.0, -180},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(align_val(v), want) << v;
}

// Angles and joints match up to a difference of 0.02 after rounding. Angles also match across the
// half turn, so 179.98 and -180.0 are 0.02 apart; joints do not. Positions compare at one decimal:
// 100.04 becomes 100.0 and matches, 100.06 becomes 100.1 and does not.
TEST(TargetRules, ArrivalRulesAtTheirEdges) {
    struct Case {
        const char* rule;
        double reading, reference;
        bool match;
    } cases[] = {
        {"angle", 10.02, 10.0, true},      {"angle", 10.03, 10.0, false},
        {"angle", 9.98, 10.0, true},       {"angle", 9.97, 10.0, false},
        {"angle", -179.99, 180.0, true},   {"angle", 179.98, -180.0, true},
        {"angle", 179.97, -180.0, false},  {"angle", -179.97, 180.0, false},
        {"angle", 10.004, 10.024, true},  // both rounded to two decimals first
        {"position", 100.04, 100.0, true}, {"position", 100.06, 100.0, false},
        {"position", -0.04, 0.0, true},  // -0.0 equals 0.0
        {"joint", 30.02, 30.0, true},      {"joint", 30.03, 30.0, false},
        {"joint", -29.98, -30.0, true},    {"joint", 179.99, -180.0, false},  // no wrap
        {"home", 0.02, 0, true},           {"home", -0.02, 0, true},
        {"home", 0.03, 0, false},          {"home", 0.014, 0, true},
    };
    for (const auto& c : cases) {
        // Held as std::string so that == compares the characters and not the pointers. A name
        // other than the first three falls through to the home rule, which takes no reference, so
        // that column is unused there.
        const std::string r = c.rule;
        const bool got = r == "angle"      ? angleMatch(c.reading, c.reference)
                         : r == "position" ? positionMatch(c.reading, c.reference)
                         : r == "joint"    ? jointMatch(c.reading, c.reference)
                                           : homeMatch(c.reading);
        EXPECT_EQ(got, c.match) << c.rule << " " << c.reading << " vs " << c.reference;
    }
    // The encoder-reset reference is not rounded.
    EXPECT_FALSE(jointMatch(10.03, 10.006, false));
    // Rounding turns 10.006 into 10.01, which is 0.02 from 10.03 and matches. Unrounded, the
    // difference is 0.024 and the line before fails to match.
    EXPECT_TRUE(jointMatch(10.03, 10.006, true));
    // Both angles must lie close to a multiple of 90. Here they are 0.04 off 90 and -180, which
    // passes; 0.06 off is too much, and 45.2 is far from its target 90 even though the other angle
    // is exact.
    EXPECT_TRUE(handAligned(90.04, -179.96));
    EXPECT_FALSE(handAligned(90.06, 0.0));
    EXPECT_FALSE(handAligned(0.0, 45.2));
}

TEST(TargetRules, FieldTextsAreStrictNumbers) {
    // Refused are not-a-number and infinity, values too large for a double such as 1e400, a
    // decimal comma, hexadecimal, and any text with characters left over after the number.
    for (const char* bad : {"", " ", "nan", "NaN", "inf", "-inf", "1e400", "-1e400", "1,5", "12a",
                            "0x10", "--1", ".", "e5", "1.2.3"})
        EXPECT_FALSE(fieldNumber(bad).has_value()) << bad;
    // Blanks around the number, an exponent and a leading plus are accepted.
    EXPECT_EQ(fieldNumber(" 12.5 "), 12.5);
    EXPECT_EQ(fieldNumber("-3e2"), -300.0);
    EXPECT_EQ(fieldNumber("+0.001"), 0.001);
    EXPECT_EQ(fieldInteger("5"), 5);
    // A whole value written with a decimal point counts as an integer; 5.5 is refused rather than
    // cut to 5.
    EXPECT_EQ(fieldInteger("5.0"), 5);
    EXPECT_FALSE(fieldInteger("5.5"));
    EXPECT_EQ(counterValue("0x10F001"), 0x10F001);
    EXPECT_EQ(counterValue("0xFFFFFF"), 0xFFFFFF);
    // The counter must be 0x and exactly six hexadecimal digits: four digits, nine digits, a
    // missing prefix and a G all fail.
    for (const char* bad : {"0x10F0", "0x", "10F00100", "0x10G001", "", "0x10F001FFF"})
        EXPECT_FALSE(counterValue(bad).has_value()) << bad;
    EXPECT_EQ(counterText(0x10F001), "0x10F001");
    EXPECT_EQ(counterText(1), "0x000001");
    // The sign survives rounding to zero, so a comparison of these texts sees "-0.000" and "0.000"
    // as different.
    EXPECT_EQ(fmt3(-0.0004), "-0.000");
    EXPECT_EQ(fmt3(12.3456), "12.346");
}

// Joints that do not go home keep their reading, which is why the input is 1 to 8: a 3 in the
// expected list means J3 stays where it is. The jntmovex models send eight joints, the jntmove
// ones six. `checked` holds zero-based indices and can be shorter than the list of zeroed joints:
// RQMYU sends J5 and J6 to 0 but checks only J1, J2 and J4.
TEST(TargetRules, HomeMovePerModel) {
    const std::array<double, 8> j{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* model;
        const char* command;
        std::vector<double> joints;
        std::vector<int> checked;
    } cases[] = {
        {"RQMY", "jntmovex", {0, 0, 3, 0, 5, 6, 7, 8}, {0, 1, 3}},
        {"RQMN", "jntmovex", {0, 0, 3, 0, 0, 6, 7, 8}, {0, 1, 3, 4}},
        {"RQMNU", "jntmovex", {0, 0, 3, 0, 0, 0, 7, 8}, {0, 1, 3, 4, 5}},
        {"KTEW", "jntmovex", {0, 0, 0, 0, 0, 0, 7, 8}, {0, 1, 2, 3, 4, 5}},
        {"RQMYU", "jntmove", {0, 0, 3, 0, 0, 0}, {0, 1, 3}},
        {"KTE", "jntmove", {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5}},
        {"PNB", "jntmove", {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const HomeMove h = homeMove(c.model, j, 2.0);
        EXPECT_EQ(h.command.name, c.command) << c.model;
        std::vector<double> got;
        for (const auto& n : h.command.args)
            got.push_back(n.real());
        std::vector<double> want = c.joints;
        // The third argument of homeMove and two values of 0.4 follow the joints, so KTE expects
        // nine arguments: six zeros, 2.0, 0.4, 0.4.
        for (double v : {2.0, 0.4, 0.4})
            want.push_back(v);
        EXPECT_EQ(got, want) << c.model;
        EXPECT_EQ(h.checked, c.checked) << c.model;
    }
    Reading r;
    r.joints = {0.01, -0.01, 55, 0.02, 33, 0.0, 0, 0};
    EXPECT_TRUE(atHome("RQMYU", r));  // J3 and J5 are not checked there
    // The same reading fails here because KTE checks all six joints, and J3 is at 55.
    EXPECT_FALSE(atHome("KTE", r));
    EXPECT_EQ(rampFor("RQMN"), 1.0);
    EXPECT_EQ(rampFor("RQMYU"), 1.0);
    EXPECT_EQ(rampFor("KTEW"), 0.4);
}

// Pose, aux and joints run through 1 to 18 without a repeat, so a column filled from the wrong one
// of them shows at once. The position name is the one that makes rowFromFields number the row
// itself.
TargetFields someFields() {
    TargetFields f;
    f.posName = "Position Data Name*";
    f.pose = {"1", "2", "3", "4", "5", "6"};
    f.aux = {"7", "8", "9", "10"};
    f.joints = {"11", "12", "13", "14", "15", "16", "17", "18"};
    f.posture = "5";
    f.counter = "0x10F001";
    f.rbcoord = "2";
    f.linear2 = true;
    return f;
}

TEST(TargetList, RowsFromTheFields) {
    TargetList list;
    // The current size is the index of the new row, so sizes 0, 1 and 2 give Target1, Target2 and
    // Target3. The result is dereferenced unchecked, which needs fields that all parse.
    for (int i = 0; i < 3; ++i)
        list.add(*rowFromFields(someFields(), false, false, list.size()));
    const auto rows = list.rows();
    EXPECT_EQ(rows[0][RECORD_NAME_IDX], "Target1");
    EXPECT_EQ(rows[2][RECORD_NAME_IDX], "Target3");
    EXPECT_EQ(rows[0][RECORD_TYPE_IDX], "Position");
    EXPECT_EQ(rows[0][RECORD_PATH_IDX], "Linear");
    EXPECT_EQ(rows[0][RECORD_X_J1_IDX], "1.000");
    EXPECT_EQ(rows[0][RECORD_POSTURE_IDX], "5");
    EXPECT_EQ(rows[0][RECORD_CC_IDX], "0x10F001");
    // Without auxiliary axes these columns stay empty, although the fields hold aux values and a
    // flag.
    for (int c : {9, 10, 11, 12, 15})
        EXPECT_EQ(rows[0][c], "") << c;

    auto f = someFields();
    f.posName = "P7";
    // The path column follows linear2, and a typed name is taken over in place of the numbered
    // one.
    f.linear2 = false;
    const auto joint = *rowFromFields(f, true, false, 3);
    EXPECT_EQ(joint[RECORD_NAME_IDX], "P7");
    EXPECT_EQ(joint[RECORD_TYPE_IDX], "Joint");
    EXPECT_EQ(joint[RECORD_PATH_IDX], "PTP");
    EXPECT_EQ(joint[RECORD_RX_J6_IDX], "16.000");
    for (int c : {9, 10, 11, 12, 15})
        EXPECT_EQ(joint[c], "") << c;
    // In a joint row the first two aux columns carry J7 and J8. The third is zero and does not
    // take the 9 that the aux fields hold.
    const auto jointAux = *rowFromFields(f, true, true, 3);
    EXPECT_EQ(jointAux[RECORD_AUX1_J7_IDX], "17.000");
    EXPECT_EQ(jointAux[RECORD_AUX2_J8_IDX], "18.000");
    EXPECT_EQ(jointAux[RECORD_AUX3_IDX], "0.000");
    EXPECT_EQ(jointAux[RECORD_RBCOORD_IDX], "2");

    std::string error;
    // The pose order is x, y, z, Rz, Ry, Rx, so index 4 is Ry. A text that does not parse yields
    // no row and names the field in `error`.
    f.pose[4] = "nan";
    EXPECT_FALSE(rowFromFields(f, false, false, 0, &error));
    EXPECT_EQ(error, "Ry");
}

TEST(TargetList, MoveRemoveClear) {
    TargetList list;
    for (int i = 0; i < 3; ++i) {
        auto f = someFields();
        f.posName = "P" + std::to_string(i);
        f.aux[0] = std::to_string(100 + i);
        f.rbcoord = std::to_string(i + 1);
        list.add(*rowFromFields(f, false, true, list.size()));
    }
    // The first row cannot go up, the last cannot go down, and -1, no selection, is refused.
    EXPECT_FALSE(list.up(0, true));
    EXPECT_FALSE(list.down(2, true));
    EXPECT_FALSE(list.up(-1, true));
    // P0, P1, P2 becomes P1, P0, P2; the down(0) below swaps them back.
    EXPECT_TRUE(list.up(1, true));
    auto rows = list.rows();
    EXPECT_EQ(rows[0][RECORD_NAME_IDX], "P1");
    EXPECT_EQ(rows[0][RECORD_AUX1_J7_IDX], "101.000");  // Aux and flag travel with the row
    EXPECT_EQ(rows[0][RECORD_RBCOORD_IDX], "2");
    EXPECT_EQ(rows[1][RECORD_NAME_IDX], "P0");
    EXPECT_TRUE(list.down(0, true));
    EXPECT_EQ(list.rows()[0][RECORD_NAME_IDX], "P0");

    EXPECT_EQ(list.remove(2, true), 1);  // the last row: the index goes to the new last
    // Removing the first row returns 0 again, because the next row, P1, has moved into its place.
    EXPECT_EQ(list.remove(0, true), 0);
    EXPECT_EQ(list.rows()[0][RECORD_NAME_IDX], "P1");
    EXPECT_FALSE(list.remove(5, true));
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    // Clearing an empty list is allowed.
    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST(TargetList, RowsFromATaughtPoint) {
    TeachPoint p;
    p.name = "P1";
    p.array = 3;
    p.pose = {1, 2, 3, 4, 5, 6};
    p.joints = {11, 12, 13, 14, 15, 16, 17, 18};
    p.aux = {7, 8, 9, 10};
    p.posture = 2;
    p.multi = 0x10F001;
    p.rbcoord = 3;
    auto row = rowFromPoint(p, true, true, false);
    EXPECT_EQ(row[RECORD_NAME_IDX], "P1 [3]");
    EXPECT_EQ(row[RECORD_TYPE_IDX], "Position");
    EXPECT_EQ(row[RECORD_PATH_IDX], "Linear");
    EXPECT_EQ(row[RECORD_RZ_J4_IDX], "4.000");
    EXPECT_EQ(row[RECORD_CC_IDX], "0x10F001");
    EXPECT_EQ(row[RECORD_POSTURE_IDX], "2");
    for (int c : {9, 10, 11, 12, 15})
        EXPECT_EQ(row[c], "") << c;
    // A negative array index means the point is no array element, so the name loses its "[3]"
    // suffix.
    p.array = -1;
    row = rowFromPoint(p, false, false, true);
    EXPECT_EQ(row[RECORD_NAME_IDX], "P1");
    EXPECT_EQ(row[RECORD_TYPE_IDX], "Joint");
    EXPECT_EQ(row[RECORD_PATH_IDX], "PTP");
    EXPECT_EQ(row[RECORD_X_J1_IDX], "11.000");
    EXPECT_EQ(row[RECORD_AUX1_J7_IDX], "17.000");
    EXPECT_EQ(row[RECORD_AUX4_IDX], "0.000");
    EXPECT_EQ(row[RECORD_RBCOORD_IDX], "3");
}

// Ignores everything but arming, which it logs as a sign and the enumerator value, so disarming
// the button with value 0 adds "-0".
struct NullView : MoveView {
    void status(const std::string&) override {}
    void alarm() override {}
    void history(const std::string&) override {}
    void armed(TwoStage b, bool on) override {
        log += (on ? "+" : "-") + std::to_string(static_cast<int>(b));
    }
    void selectRow(int) override {}
    void notice(const std::string&, const std::string&) override {}
    TargetFields targetFields() override { return {}; }
    void errorBox(const std::string&) override {}
    void showOk(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    void showJoints(const std::array<double, 8>&, int) override {}
    void showPose(const std::array<double, 6>&, int, int, long long, const std::array<double, 4>&,
                  bool) override {}
    void rollback() override {}
    void pathPage() override {}
    int currentRow() override { return -1; }
    std::string log;
};

TEST(TwoStageButtons, DisarmClock) {
    NullView view;
    JogOptions o;
    // There is no robot behind this jog, and with threads off nothing ticks unless the test calls
    // tick().
    o.channel = [] { return nullptr; };
    o.threads = false;
    jog t(o);
    t.attach(&view);
    auto& f = t.buttons;

    // Armed and not held: idle again at the sixth tick, 5 to 6 s after arming.
    t.buttons.arm(TwoStage::EncReset);
    // Arming can fall just before a tick, so the first one may count for almost no time. Five
    // ticks are therefore not yet five seconds, and the button must still be armed.
    for (int i = 0; i < 5; ++i)
        t.buttons.tick();
    EXPECT_TRUE(t.buttons.isArmed(TwoStage::EncReset));
    t.buttons.tick();
    EXPECT_FALSE(t.buttons.isArmed(TwoStage::EncReset));

    // Arming another button disarms the first at the next tick.
    t.buttons.arm(TwoStage::Home);
    // One tick with Home armed comes first, so that the clock has seen it before the other button
    // takes over.
    t.buttons.tick();
    t.buttons.arm(TwoStage::HandAlign);
    // Emptied here so that a "-0" found below can only come from the next tick.
    view.log.clear();
    t.buttons.tick();
    EXPECT_FALSE(t.buttons.isArmed(TwoStage::Home));
    EXPECT_TRUE(t.buttons.isArmed(TwoStage::HandAlign));
    EXPECT_NE(view.log.find("-0"), std::string::npos);

    // A held button (wait_flag 0) never times out; its release restarts the clock.
    f.wait_flag = 0;
    // Far more than the six ticks that would disarm a button that is not held.
    for (int i = 0; i < 20; ++i)
        t.buttons.tick();
    EXPECT_TRUE(t.buttons.isArmed(TwoStage::HandAlign));
    // The twenty ticks spent held do not count: after the restart it again takes six ticks to
    // disarm.
    t.buttons.restart(TwoStage::HandAlign);
    for (int i = 0; i < 5; ++i)
        t.buttons.tick();
    EXPECT_TRUE(t.buttons.isArmed(TwoStage::HandAlign));
    t.buttons.tick();
    EXPECT_FALSE(t.buttons.isArmed(TwoStage::HandAlign));

    // Disarming the path-check buttons ends their work; the clock then stops ticking.
    t.thread_flag.cycleHeld();
    // The held state is set before arming, so that the timeout has something to clear; current()
    // would be None from the start otherwise.
    t.buttons.arm(TwoStage::Cycle);
    for (int i = 0; i < 6; ++i)
        t.buttons.tick();
    EXPECT_EQ(t.thread_flag.current(), Motion::None);
    t.thread_flag.pathStepHeld();
    t.buttons.arm(TwoStage::Step);
    EXPECT_TRUE(t.buttons.ticking());
    for (int i = 0; i < 6; ++i)
        t.buttons.tick();
    EXPECT_EQ(t.thread_flag.current(), Motion::None);
    for (int i = 0; i < 2; ++i)
        t.buttons.tick();
    // The held value alone must not keep the clock running when no button is armed.
    f.wait_flag = 0;
    t.buttons.tick();
    EXPECT_FALSE(t.buttons.ticking()) << "nothing armed: the clock sleeps";
}

// The motion thread clears only the state of the press it found over: a press that began
// meanwhile, or whose state is set and whose begin() has not yet come, keeps its own.
TEST(Interlock, APassClearsOnlyThePressItFoundOver) {
    JogOptions o;
    o.channel = [] { return nullptr; };
    o.threads = false;
    jog t(o);

    // Sets the Cycle state and returns the number of the press, kept to show that later numbers
    // are larger.
    const unsigned long long first = t.beginPress(Motion::Cycle);
    const Interlock::Ticket seen = t.thread_flag.ticket();  // a pass reads the state...
    t.press.end(PressEnd::Released);
    EXPECT_TRUE(t.pressOver(seen));
    t.beginPress(Motion::Cycle);  // ...the next press begins before it clears it
    // The ticket names the ended press, so clearing with it must not touch the state of the second
    // one, even though both are Cycle.
    t.thread_flag.finished(seen);
    EXPECT_EQ(t.thread_flag.current(), Motion::Cycle) << "the new press keeps its state";
    EXPECT_GT(t.thread_flag.ticket().press, first);
    t.press.end(PressEnd::Released);
    // With a ticket taken now, state and press agree and the state is cleared.
    t.thread_flag.finished(t.thread_flag.ticket());
    EXPECT_EQ(t.thread_flag.current(), Motion::None);

    // Set for the next press, not yet begun: not over.
    t.thread_flag.pathStepHeld(t.press.number() + 1);
    // The ticket carries a number one above the last press, which has ended. A test that only
    // asked whether a press is running would call this one over too early.
    EXPECT_FALSE(t.pressOver(t.thread_flag.ticket()));
    t.press.begin();
    EXPECT_FALSE(t.pressOver(t.thread_flag.ticket()));
    // A press that ends as Done is over just like a released one.
    t.press.end(PressEnd::Done);
    EXPECT_TRUE(t.pressOver(t.thread_flag.ticket()));
}

}  // namespace
}  // namespace pendant
