/*
 * Checks the tables behind the jog by calling them directly, with no controller or thread: from
 * model, axis and start point to command name and arguments. make_jog_value turns a button into an
 * offset vector with one filled slot; jogSegment uses such a vector for the k-th segment of a held
 * jog, while stepVector and stepCommand make a single step of it. Expected arguments are mostly
 * written as sums from startPoint(), so a row shows which value moves. Values are in mm and
 * degrees here, not in the wire's m and rad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "motion/JogSegments.h"
#include "motion/MotionState.h"

namespace pendant {
namespace {

// real() puts integer and real arguments into one list, which hides their kind; the integer check
// for posture and flag is therefore made separately.
std::vector<double> values(const JogCommand& c) {
    std::vector<double> v;
    for (const auto& n : c.args)
        v.push_back(n.real());
    return v;
}

void expectCommand(const JogCommand& c, const std::string& name, const std::vector<double>& want,
                   const std::string& what) {
    EXPECT_EQ(c.name, name) << what;
    const auto got = values(c);
    // ASSERT leaves this helper, not the test, so a wrong length ends one row before the loop
    // could read past got, and the caller goes on to the next.
    ASSERT_EQ(got.size(), want.size()) << what << " " << c.name;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " argument " << i;
}

// Joints and auxiliary values all differ, so a swapped argument shows. flag is 2, which tells a
// kept flag from the 1 that some step moves send.
JogStart startPoint() {
    JogStart s;
    s.pose = {100, 0, 300, 0, 0, 180};
    s.posture = 5;
    s.flag = 2;
    s.aux = {1, 2, 3, 4};
    s.joints = {10, 20, 30, 40, 50, 60, 70, 80};
    return s;
}

TEST(JogTables, OffsetVectorSlotsAndIncrementsByModel) {
    struct Case {
        // Joint moves have 8 slots, linear ones 10: X, Y, Z, then Rz first among the rotations,
        // then Aux1 to Aux4 at 6 to 9 on KTEW. Other models can put an auxiliary axis on a
        // rotation slot: Aux1 on RQMN goes to 4, Aux2 on RQMNU to 5.
        const char* model;
        const char* kind;
        int sign;
        const char* axis;
        int slot;
        double value;
    } cases[] = {
        {"KTE", "linear", 1, "X", 0, 4},     {"KTE", "linear", -1, "Rz", 3, -1},
        {"KTE", "joint", 1, "J1", 0, 0.5},   {"PNB", "joint", -1, "J6", 5, -0.4},
        {"RQMY", "joint", 1, "J2", 1, 2},    {"KTEW", "linear", 1, "Aux1", 6, 1},
        {"KTEW", "linear", 1, "Aux2", 7, 1}, {"RQMN", "linear", 1, "Aux1", 4, 1},
        {"RQMN", "linear", 1, "Aux2", 7, 1}, {"RQMNU", "linear", -1, "Aux2", 5, -1},
        {"RQMY", "linear", 1, "Aux1", 4, 1}, {"KTEW", "linear", 1, "Aux4", 9, 1},
        {"KTH", "linear", 1, "X", 0, 2},  // keeps what is set
    };
    for (const auto& c : cases) {
        // A model without a table entry falls back to 2, 0.5 and 0.2, which stand for the values
        // already set; the KTH row expects that 2.
        const auto inc = modelIncrements(c.model).value_or(JogIncrements{2, 0.5, 0.2});
        const auto d = make_jog_value(c.model, c.kind, c.sign, c.axis, inc);
        EXPECT_EQ(d.size(), std::string(c.kind) == "joint" ? 8u : 10u) << c.model << c.axis;
        for (size_t i = 0; i < d.size(); ++i)
            EXPECT_DOUBLE_EQ(d[i], static_cast<int>(i) == c.slot ? c.value : 0.0)
                << c.model << " " << c.axis << " slot " << i;
    }
    for (const char* keeps : {"KTH", "KTJ", "KTL", "HUV", "XYZ"})
        EXPECT_FALSE(modelIncrements(keeps)) << keeps;
    // All three increments have to be finite and above zero. NaN needs its own case, since a
    // comparison such as x <= 0 is false for it and would let it through.
    EXPECT_TRUE(validIncrements({4, 1, 0.5}));
    for (JogIncrements bad : {JogIncrements{0, 1, 1}, JogIncrements{1, -1, 1},
                              JogIncrements{1, 1, std::nan("")}, JogIncrements{1, 1, INFINITY}})
        EXPECT_FALSE(validIncrements(bad));
}

// The segment table, one row per model group; k = 3, speeds of 40 %.
TEST(JogTables, SegmentCommandPerModelGroup) {
    const JogStart s = startPoint();
    // The linear, rotation and joint speeds. low brings them to 0.4 of these: 20 to 8, 2.0 to 0.8.
    // PNB goes at half, 20 to 10, but low replaces the half rather than adding to it, so its
    // rotation at low gets 0.008 and not 0.004.
    const JogSpeeds v{20.0, 0.02, 2.0};
    const double k = 3;
    struct Case {
        const char* what;
        // The fields are model, auxiliary axes, tool moves and mode. The mode alone does not fix
        // the command: with MODE_CPMOVE, RQMN's slot 4 goes out as jntmovex and moves the fifth
        // joint from 50 to 53.
        JogCase c;
        // The offset of one segment. Absolute commands add k times it to the start, so 4 on X
        // gives 100 + 12; trmove and trmovex are relative and carry it once, as 4, although k is
        // 3.
        std::vector<double> d;
        bool low;
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"joint, 6 axes",
         {"KTE", false, false, MODE_JNTMOVE},
         {0.5, 0, 0, 0, 0, 0},
         false,
         "jntmove",
         {10 + k * 0.5, 20, 30, 40, 50, 60, 2.0, 0, 0}},
        {"joint, low speed",
         {"KTE", false, false, MODE_JNTMOVE},
         {0, -0.5, 0, 0, 0, 0},
         true,
         "jntmove",
         {10, 20 - k * 0.5, 30, 40, 50, 60, 0.8, 0, 0}},
        {"joint, 8 axes",
         {"KTEW", true, false, MODE_JNTMOVE},
         {0, 0, 0, 0, 0, 0, 0, 0.5},
         false,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70, 80 + k * 0.5, 2.0, 0, 0}},
        {"translation, no tool",
         {"KTE", false, false, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0},
         false,
         "cpmove",
         {100 + k * 4, 0, 300, 0, 0, 180, 5, 2, 20, 0, 0}},
        {"translation, no tool, low",
         {"KTE", false, false, MODE_CPMOVE},
         {0, 0, -4, 0, 0, 0},
         true,
         "cpmove",
         {100, 0, 300 - k * 4, 0, 0, 180, 5, 2, 8, 0, 0}},
        {"translation, PNB",
         {"PNB", false, false, MODE_CPMOVE},
         {0, 4, 0, 0, 0, 0},
         false,
         "cpmove",
         {100, k * 4, 300, 0, 0, 180, 5, 2, 10, 0, 0}},
        {"translation, PWB, low",
         {"PWB", false, false, MODE_CPMOVE},
         {0, 4, 0, 0, 0, 0},
         true,
         "cpmove",
         {100, k * 4, 300, 0, 0, 180, 5, 2, 8, 0, 0}},
        {"translation, aux model",
         {"KTEW", true, false, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         "cpmovex",
         {100 + k * 4, 0, 300, 0, 0, 180, 5, 2, 1, 2, 3, 4, 20, 0, 0}},
        {"translation, tool",
         {"KTE", false, true, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0},
         false,
         "trmove",
         {4, 0, 0, 0, 0, 0, 20, 0, 0}},
        {"translation, tool, PNB",
         {"PNB", false, true, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0},
         false,
         "trmove",
         {4, 0, 0, 0, 0, 0, 10, 0, 0}},
        {"translation, tool, aux model",
         {"RQMN", true, true, MODE_CPMOVE},
         {0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
         false,
         "trmovex",
         {0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0}},
        {"rotation, no tool",
         {"KTE", false, false, MODE_CPMOVE},
         {0, 0, 0, 1, 0, 0},
         false,
         "cpmove",
         {100, 0, 300, k, 0, 180, 5, 2, 0.02, 0, 0}},
        {"rotation, no tool, PNB",
         {"PNB", false, false, MODE_CPMOVE},
         {0, 0, 0, 1, 0, 0},
         false,
         "cpmove",
         {100, 0, 300, k, 0, 180, 5, 2, 0.01, 0, 0}},
        {"rotation, PNB, speed limit",
         {"PNB", false, false, MODE_CPMOVE},
         {0, 0, 0, 1, 0, 0},
         true,
         "cpmove",
         {100, 0, 300, k, 0, 180, 5, 2, 0.008, 0, 0}},
        {"rotation, tool",
         {"KTE", false, true, MODE_CPMOVE},
         {0, 0, 0, 0, 1, 0},
         false,
         "trmove",
         {0, 0, 0, 0, 1, 0, 0.02, 0, 0}},
        {"rotation, tool, aux model",
         {"KTEW", true, true, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         false,
         "trmovex",
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.02, 0, 0}},
        {"RQMN Aux1 rides on Ry",
         {"RQMN", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
         false,
         "jntmovex",
         {10, 20, 30, 40, 50 + k, 60, 70, 80, 2.0, 0, 0}},
        {"RQMNU Rx, low",
         {"RQMNU", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 0, -1, 0, 0, 0, 0},
         true,
         "jntmovex",
         {10, 20, 30, 40, 50, 60 - k, 70, 80, 0.8, 0, 0}},
        {"RQMY Rz stays Cartesian",
         {"RQMY", true, false, MODE_CPMOVE},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         false,
         "cpmovex",
         {100, 0, 300, k, 0, 180, 5, 2, 1, 2, 3, 4, 0.02, 0, 0}},
        {"KTEW Aux1 moves J7",
         {"KTEW", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
         false,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70 + k, 80, 2.0, 0, 0}},
        {"KTEW Aux3 moves no joint, not slowed",
         {"KTEW", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
         true,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70, 80, 2.0, 0, 0}},
    };
    for (const auto& c : cases)
        expectCommand(jogSegment(c.c, c.d, static_cast<int>(k), s, v, c.low), c.name, c.args,
                      c.what);
    // Posture and flag go out as integers.
    const auto cp =
        jogSegment({"KTE", false, false, MODE_CPMOVE}, {4, 0, 0, 0, 0, 0}, 1, s, v, false);
    EXPECT_FALSE(cp.args[6].isReal());
    EXPECT_FALSE(cp.args[7].isReal());
    EXPECT_TRUE(cp.args[0].isReal());
}

TEST(JogTables, StepMovePerModel) {
    JogStart s = startPoint();
    // Slightly off whole values to show rounding: a step without tool starts from 100 and gives
    // 100.1, not 100.104, and 0.001 becomes 0.
    s.pose = {100.004, 0.001, 300, 0, 0, 180};
    StepSizes p;  // pitch 0.1 everywhere, speeds 40, 0.002, 10
    // Differs from the other pitches of 0.1, so a row that uses it stands out: the fifth joint
    // goes from 50 to 51, where pitch_jnt would give 50.1.
    p.pitch_aux = 1.0;
    struct Case {
        const char* what;
        JogCase c;
        // Gives just the axis and the direction. Its size is dropped for the pitch: 4 on X moves
        // 0.1, and -0.5 on J8 takes 80 to 79.9.
        std::vector<double> offset;
        // Passed on as it stands, and false is the slow case: speed 40 falls to 16 and 0.002 to
        // 0.0008. The value true keeps the full speed.
        bool nearSingular;
        const char* name;
        // The last two arguments are the ramps: 1.0 in the RQMYU rows and where RQMN moves a joint
        // through Aux1, 0.2 in the others.
        std::vector<double> args;
    } cases[] = {
        {"joint J1",
         {"KTE", false, false, MODE_JNTMOVE},
         {0.5, 0, 0, 0, 0, 0, 0, 0},
         true,
         "jntmove",
         {10.1, 20, 30, 40, 50, 60, 10, 0.2, 0.2}},
        {"joint J1 on RQMYU",
         {"RQMYU", false, false, MODE_JNTMOVE},
         {0.5, 0, 0, 0, 0, 0, 0, 0},
         true,
         "jntmove",
         {10.1, 20, 30, 40, 50, 60, 10, 1.0, 1.0}},
        {"joint J8 on KTEW",
         {"KTEW", true, false, MODE_JNTMOVE},
         {0, 0, 0, 0, 0, 0, 0, -0.5},
         true,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70, 79.9, 10, 0.2, 0.2}},
        {"X, no tool: rounded, flag 1",
         {"KTE", false, false, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true,
         "cpmove",
         {100.1, 0, 300, 0, 0, 180, 5, 1, 40, 0.2, 0.2}},
        {"X near singular",
         {"KTE", false, false, MODE_CPMOVE},
         {-4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         "cpmove",
         {99.9, 0, 300, 0, 0, 180, 5, 1, 16, 0.2, 0.2}},
        {"X on an aux model keeps the flag",
         {"KTEW", true, false, MODE_CPMOVE},
         {4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true,
         "cpmovex",
         {100.1, 0, 300, 0, 0, 180, 5, 2, 1, 2, 3, 4, 40, 0.2, 0.2}},
        {"Z, tool, near singular, RQMYU",
         {"RQMYU", false, true, MODE_CPMOVE},
         {0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
         false,
         "trmove",
         {0, 0, 0.1, 0, 0, 0, 16, 1.0, 1.0}},
        {"Rz, no tool",
         {"KTE", false, false, MODE_CPMOVE},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         true,
         "cpmove",
         {100, 0, 300, 0.1, 0, 180, 5, 1, 0.002, 0.2, 0.2}},
        {"Rx, tool, aux model",
         {"KTEW", true, true, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         false,
         "trmovex",
         {0, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.0008, 0.2, 0.2}},
        {"RQMN Aux1 on Ry: joint step of pitch_aux",
         {"RQMN", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
         true,
         "jntmovex",
         {10, 20, 30, 40, 51, 60, 70, 80, 10, 1.0, 1.0}},
        {"KTEW Aux2: auxiliary row, 0.2 ramps",
         {"KTEW", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 0, 0, -1, 0, 0},
         true,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70, 79, 10, 0.2, 0.2}},
        {"RQMN Aux4: auxiliary row, 0.2 ramps",
         {"RQMN", true, false, MODE_CPMOVE},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         true,
         "jntmovex",
         {10, 20, 30, 40, 50, 60, 70, 80, 10, 0.2, 0.2}},
    };
    for (const auto& c : cases) {
        // stepVector needs the case as well, because the pitch depends on it: slot 4 takes
        // pitch_aux on RQMN but is a plain rotation on KTE.
        const auto step = stepVector(c.c, c.offset, p);
        expectCommand(stepCommand(c.c, step, s, p, c.nearSingular), c.name, c.args, c.what);
    }
}

}  // namespace
}  // namespace pendant
