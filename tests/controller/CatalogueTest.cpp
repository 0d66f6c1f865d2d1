/*
 * Checks the operation table and the conversions on both sides of a command. Caller values pass
 * through findOperation and buildRequest and are compared as exact request text, while sample
 * replies pass through convertReply and are compared element by element. The tables hold the
 * numbers worked out, such as 100 going out as 0.1 and 0.1 coming back as 100.0. Other tests check
 * the table's own consistency, the arguments that are refused and how reals are spelled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "controller/Catalogue.h"

namespace pendant {
namespace {

// An unknown name comes back as text instead of throwing, so a mistyped row fails its comparison
// with a readable message.
std::string request(const std::string& name, const std::vector<Number>& args, bool linear = false) {
    const Operation* op = findOperation(name);
    if (!op)
        return "no operation " + name;
    return buildRequest(*op, args, linear);
}

TEST(Catalogue, HoldsEveryCommandWithConsistentLayouts) {
    std::set<int> ids;
    std::set<std::string> names;
    // Several operations may share an id, since an "x" form such as ptpmovex sends the same
    // command 6 as ptpmove. Names have to be unique because lookup goes by name.
    for (const auto& op : operations()) {
        ids.insert(op.id);
        EXPECT_TRUE(names.insert(op.name).second) << op.name;
        std::size_t values = 0;
        // Each layout character other than a bracket stands for one argument. The brackets only
        // mark the nested arrays of the request, so they are left out of the count.
        for (char c : op.layout)
            values += (c != '[' && c != ']');
        EXPECT_EQ(values, op.args.size()) << op.name;
        if (!op.order.empty()) {
            EXPECT_EQ(op.order.size(), op.args.size()) << op.name;
            // With the sizes equal, the set shrinks if an index occurs twice, which would send one
            // argument twice and drop another.
            EXPECT_EQ(std::set<int>(op.order.begin(), op.order.end()).size(), op.args.size());
        }
        // Defaults may cover some or all of the arguments, but a longer list would have nothing to
        // fill.
        EXPECT_LE(op.defaults.size(), op.args.size()) << op.name;
    }
    // 71 distinct integers with 1 as the lowest and 71 as the highest leave no gap in the command
    // numbers.
    EXPECT_EQ(ids.size(), 71u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 71);
    EXPECT_EQ(operations().size(), 101u);  // 71 commands and 30 "x" forms
}

struct RequestCase {
    const char* op;
    std::vector<Number> args;
    // With linear set, jntmove sends its joint value 45 as 45.0; without it, 45 degrees goes out
    // as 0.7853981633974483. mtrmove converts 180 to pi even when it is set.
    bool linear;
    const char* expected;
};

const double kNan = std::numeric_limits<double>::quiet_NaN();
// Eight arguments: three lengths, three angles and two integers. In a request they become 0.1,
// -0.05, 0.3, then pi/2, 0.0 and pi, then 5 and 1 unchanged.
const std::vector<Number> kPose{100, -50, 300, 90, 0, 180, 5, 1};

// Takes the first list by value, so kPose stays intact when it is used again or appended to
// itself.
std::vector<Number> with(std::vector<Number> a, const std::vector<Number>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected strings fix spacing, nesting and number spelling as well as the values. The same
// figure can be scaled differently by operation: 40 is sent as 40.0 by ptpmove but as 0.04 by
// cpmove, and 500 as 0.5 by set_mdo but as 500.0 by set_mdox. Omitted arguments are filled in
// before conversion, so change_frame with only an id sends 1, just as 0.25 sends 250. In
// ptpplan_w_sp_mt the first point's option 2 becomes 0 under counter 0xFF000000, while the second
// keeps its 2 under 0x1000000. ptpmovex_mt keeps option 3 even with counter 0xFF000000.
const RequestCase kRequests[] = {
    {"version", {}, false, R"({"cmd": 30, "params": []})"},
    {"ptpmove", with(kPose, {40, 0.4, 0.4}), false,
     R"({"cmd": 6, "params": [[0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1], 40.0, 0.4, 0.4]})"},
    {"cpmove", with(kPose, {40, 0.4, 0.4}), false,
     R"({"cmd": 7, "params": [[0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1], 0.04, 0.4, 0.4]})"},
    // integers given reals are cut, toward zero
    {"ptpmovex",
     {0, 0, 0, 0, 0, 0, 5.9, -1.7, 1, 2, 3, 4, 10, 0.5, 0.5},
     false,
     R"({"cmd": 6, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 5, -1, 1.0, 2.0, 3.0, 4.0], 10.0, 0.5, 0.5]})"},
    {"jntmove",
     {45, 0, 0, 0, 0, 0, 5, 1.0, 1.0},
     false,
     R"({"cmd": 5, "params": [[0.7853981633974483, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"},
    {"jntmove",
     {45, 0, 0, 0, 0, 0, 5, 1.0, 1.0},
     true,
     R"({"cmd": 5, "params": [[45.0, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"},
    {"mtrmove",
     {180, 0, 0, 0, 0, 0, 5, 1, 1},
     true,
     R"({"cmd": 4, "params": [[3.141592653589793, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"},
    {"plsmovex",
     {1, 2, 3, 4, 5, 6, 7, 8.5, 1, 1, 1},
     false,
     R"({"cmd": 3, "params": [[1, 2, 3, 4, 5, 6, 7, 8], 1.0, 1.0, 1.0]})"},
    // crossover counter rule: top eight bits all set forces IK option 0, per point
    {"ptpmove_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0xFF000000, 3, 1, 1, 1},
     false,
     R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4278190080, 0], 1.0, 1.0, 1.0]})"},
    {"ptpmove_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0xFF123456, 3, 1, 1, 1},
     false,
     R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4279383126, 0], 1.0, 1.0, 1.0]})"},
    {"ptpmove_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0x7F000000, 3, 1, 1, 1},
     false,
     R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 2130706432, 3], 1.0, 1.0, 1.0]})"},
    {"ptpmove_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0x00FFFFFF, 3, 1, 1, 1},
     false,
     R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 16777215, 3], 1.0, 1.0, 1.0]})"},
    {"ptpmovex_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0xFF000000, 3, 0, 0, 0, 0, 1, 1, 1},
     false,
     R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4278190080, 3, 0.0, 0.0, 0.0, 0.0], 1.0, 1.0, 1.0]})"},
    {"ptpplan_w_sp_mt",
     {0, 0, 0, 0, 0, 0, 1, 1, 0xFF000000, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0x1000000, 2, 1, 1, 1},
     false,
     R"({"cmd": 48, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4278190080, 0], [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 16777216, 2], 1.0, 1.0, 1.0]})"},
    {"r2j_mt",
     {1000, 0, 0, 0, 0, 90, 7, 2, 0xFF000000, 2},
     false,
     R"({"cmd": 46, "params": [1.0, 0.0, 0.0, 0.0, 0.0, 1.5707963267948966, 7, 2, 4278190080, 0]})"},
    {"change_frame", {2}, false, R"({"cmd": 64, "params": [2, 1]})"},
    {"change_frame", {2, 0.25}, false, R"({"cmd": 64, "params": [2, 250]})"},
    {"overlapx", {}, false, R"({"cmd": 12, "params": [0.0, 0.0, 0.0, 0.0, 0.0, 1]})"},
    {"overlap", {20}, false, R"({"cmd": 12, "params": [0.02]})"},
    {"override", {50}, false, R"({"cmd": 70, "params": [50, 200]})"},
    {"set_mdo", {1, 2, 3, 4, 500}, false, R"({"cmd": 26, "params": [1, 2, 3, 4, 0.5]})"},
    {"set_mdox", {1, 2, 3, 4, 500}, false, R"({"cmd": 26, "params": [1, 2, 3, 4, 500.0, 0, 1]})"},
    // unconverted parameters keep the caller's form
    {"ioctrl",
     {128, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF},
     false,
     R"({"cmd": 15, "params": [128, 0, 4294967295, 0, 4294967295]})"},
    {"ioctrl", {1, 2.0, 3, 4, 5}, false, R"({"cmd": 15, "params": [1, 2.0, 3, 4, 5]})"},
    {"settool",
     {2, 10, 20, 30, 90, 0, 0},
     false,
     R"({"cmd": 8, "params": [2, 0.01, 0.02, 0.03, 1.5707963267948966, 0.0, 0.0]})"},
    {"j2r",
     {90, 0, 0, 0, 0, 0, 1},
     false,
     R"({"cmd": 17, "params": [1.5707963267948966, 0.0, 0.0, 0.0, 0.0, 0.0, 1]})"},
    {"trmove",
     {10, 0, 0, 0, 0, 0, 50, 0.1, 0.1},
     false,
     R"({"cmd": 20, "params": [[0.01, 0.0, 0.0, 0.0, 0.0, 0.0], 0.05, 0.1, 0.1]})"},
    {"cprplanx",
     {0, 0, 0, 0, 0, 0, 180, 0, 0, 0, 10, 0.1, 0.1},
     false,
     R"({"cmd": 52, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 3.141592653589793, 0.0, 0.0, 0.0], 0.01, 0.1, 0.1]})"},
    // start point's auxiliary values come before posture and rbcoord as arguments only
    {"cprplanx_w_sp",
     {1000, 2000, 3000, 0, 0, 0,  11, 12, 13, 14, 7,   2,  100,
      200,  300,  0,    0, 0, 21, 22, 23, 24, 50, 0.1, 0.2},
     false,
     R"({"cmd": 53, "params": [[1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 7, 2, 11.0, 12.0, 13.0, 14.0], [0.1, 0.2, 0.3, 0.0, 0.0, 0.0, 21.0, 22.0, 23.0, 24.0], 0.05, 0.1, 0.2]})"},
    {"arcmove", with(with(kPose, kPose), {40, 0.4, 0.4, 1}), false,
     R"({"cmd": 59, "params": [[0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1], [0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1], 0.04, 0.4, 0.4, 1]})"},
    {"getmt",
     {1000, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2.5, 3, 4, 5, 6},
     false,
     R"({"cmd": 56, "params": [[1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 0], [1, 2.5, 3, 4, 5, 6]]})"},
    {"setvenv", {1, 2, 3}, false, R"({"cmd": 62, "params": [1, 2.0, 3.0]})"},
    {"slspeed", {5}, false, R"({"cmd": 23, "params": [5.0]})"},
};

TEST(Catalogue, RequestTexts) {
    // The operation name is added to a failure because several rows share one command number.
    for (const auto& c : kRequests)
        EXPECT_EQ(request(c.op, c.args, c.linear), c.expected) << c.op;
}

// Wrong counts and values with no valid spelling in the request must throw before any text is
// returned. A fraction is not among them: buildRequest cuts 5.9 to 5 for an integer parameter.
TEST(Catalogue, RejectsArgumentsThatCannotBeSent) {
    struct Case {
        const char* op;
        std::vector<Number> args;
    } cases[] = {
        {"ptpmove", {1, 2, 3}},                                 // too few
        {"svctrl", {1, 2}},                                     // too many
        {"overlapx", {0, 0, 0, 0, 0, 0, 0}},                    // more than with defaults
        {"slspeed", {kNan}},                                    // not finite
        {"svctrl", {std::numeric_limits<double>::infinity()}},  // not an integer
    };
    for (const auto& c : cases) {
        const Operation* op = findOperation(c.op);
        // The lookup must succeed first, since the next statement dereferences the pointer.
        ASSERT_NE(op, nullptr);
        EXPECT_THROW(buildRequest(*op, c.args, false), std::invalid_argument) << c.op;
    }
}

// The shortest digits that read back as the same double are written, so 0.1 + 0.2 needs seventeen
// of them. A whole number gains ".0", which keeps it a real for the receiver. Plain notation holds
// from 0.0001 up to below 1e16; 0.00001 turns into 1e-05 and 1e16 into 1e+16, with at least two
// exponent digits. Negative zero keeps its sign.
TEST(Catalogue, RealsAreWrittenInShortestFormWithAFractionOrExponent) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{5, "5.0"},
                 {0, "0.0"},
                 {-0.0, "-0.0"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {123.456, "123.456"},
                 {0.0001, "0.0001"},
                 {0.00001, "1e-05"},
                 {1.5e-7, "1.5e-07"},
                 {1234567890123456.0, "1234567890123456.0"},
                 {1e16, "1e+16"},
                 {123456789012345678.0, "1.2345678901234568e+17"},
                 {-2.5e100, "-2.5e+100"}};
    for (const auto& c : cases) {
        // A fresh string for each case, because appendReal adds to what is already there.
        std::string out;
        appendReal(out, c.v);
        EXPECT_EQ(out, c.text);
    }
}

// Reply conversions: compared element by element, keeping integer and real apart.
void expectResults(const Results& got, const nlohmann::json& want, const std::string& what) {
    // The kind is compared first, so an expected null, meaning no result, cannot be met by an
    // array. A failed assertion here leaves only this helper, and the caller's loop goes on to its
    // next case.
    ASSERT_EQ(got.json().type(), want.type()) << what << ": " << got.dump();
    if (!want.is_array())
        return;
    // Lengths must agree before the loop indexes both arrays.
    ASSERT_EQ(got.size(), want.size()) << what << ": " << got.dump();
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        if (w.is_number_float()) {
            // Checked before the value is read, because get<double>() would also accept an integer
            // and throws on a string or null.
            ASSERT_TRUE(g.is_number_float()) << what << " element " << i << ": " << got.dump();
            // Scaling and the angle conversion can round in the last digits, so reals get a small
            // tolerance.
            EXPECT_NEAR(g.get<double>(), w.get<double>(), 1e-9) << what << " element " << i;
        } else {
            EXPECT_EQ(g, w) << what << " element " << i;
            // The library treats 5 and 5.0 as equal, so the comparison above would miss an integer
            // that had turned into a real.
            EXPECT_EQ(g.is_number_float(), w.is_number_float()) << what << " element " << i;
        }
    }
}

// One reply as the controller might send it and the value the caller should receive, with linear
// as it is passed to convertReply.
struct ReplyCase {
    const char* op;
    bool linear;
    nlohmann::json reply;
    nlohmann::json expected;  // null: no result
};

const double kPi = 3.141592653589793;

TEST(Catalogue, ReplyConversionsAndLengthRule) {
    using J = nlohmann::json;
    // mark accepts the flag with 8 values, or with 12 of which the last four are dropped; a reply
    // of ten elements, or a refusal, gives no result. markx hands the refusal on unchanged.
    // Integer zeros among lengths and angles come back as 0.0, while the counter 4278190080.0
    // comes back as an integer. With linear set, jmark keeps 45.0 and its integer zeros, yet still
    // trims eight values to six. r2jx_mt leaves elements 7 and 8 alone between converted angles.
    // An mmark reply of only three elements passes through unconverted.
    const ReplyCase cases[] = {
        {"mark",
         false,
         {true, 0.1, 0.2, 0.3, kPi / 2, 0.0, kPi, 5, 1},
         {true, 100.0, 200.0, 300.0, 90.0, 0.0, 180.0, 5, 1}},
        {"mark",
         false,
         {true, 0.1, 0.2, 0.3, kPi / 2, 0, kPi, 5, 1, 1, 2, 3, 4},
         {true, 100.0, 200.0, 300.0, 90.0, 0.0, 180.0, 5, 1}},
        {"mark", false, {false, 3, 1}, J()},
        {"mark", false, {true, 1, 2, 3, 4, 5, 6, 7, 8, 9}, J()},
        {"markx",
         false,
         {true, 0.1, 0.2, 0.3, 0, 0, 0, 5, 1, 1, 2, 3, 4},
         {true, 100.0, 200.0, 300.0, 0.0, 0.0, 0.0, 5, 1, 1.0, 2.0, 3.0, 4.0}},
        {"markx", false, {false, 3, 1}, {false, 3, 1}},
        {"mark_mt",
         false,
         {true, 0.1, 0, 0, 0, 0, 0, 1, 1, 4278190080.0, 0, 0, 10, 20, 30, 40},
         {true, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4278190080, 0, 0}},
        {"markx_mt",
         false,
         {true, 0.1, 0, 0, 0, 0, 0, 1, 1, 5.0, 0, 0, 10, 20, 30, 40},
         {true, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 5, 0, 0, 10.0, 20.0, 30.0, 40.0}},
        {"jmark", false, {true, kPi, 0, 0, 0, 0, kPi / 2}, {true, 180.0, 0.0, 0.0, 0.0, 0.0, 90.0}},
        {"jmark", true, {true, 45.0, 0, 0, 0, 0, 1.5, 7, 8}, {true, 45.0, 0, 0, 0, 0, 1.5}},
        {"jmarkx",
         false,
         {true, 0, 0, 0, 0, 0, 0, kPi, kPi},
         {true, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 180.0, 180.0}},
        {"pmark", false, {true, 1, 2, 3, 4, 5, 6, 7, 8}, {true, 1, 2, 3, 4, 5, 6}},
        {"r2jx_mt",
         false,
         {true, kPi, kPi, kPi, kPi, kPi, kPi, kPi, kPi, kPi, kPi},
         {true, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, kPi, kPi, 180.0, 180.0}},
        {"mmark",
         false,
         {true, kPi, kPi, kPi, kPi, kPi, kPi, kPi, kPi},
         {true, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0}},
        {"mmark", false, {true, kPi, kPi}, {true, kPi, kPi}},
        // an element of an unexpected kind is left as it came
        {"mark",
         false,
         {true, "x", nullptr, 0.3, 0, 0, 0, 5, 1},
         {true, "x", nullptr, 300.0, 0.0, 0.0, 0.0, 5, 1}},
        {"syssts", false, {true, 0}, {true, 0}},
    };
    for (const auto& c : cases) {
        const Operation* op = findOperation(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        // The whole reply goes into the label because several cases share an operation name.
        expectResults(convertReply(*op, Results(c.reply), c.linear), c.expected,
                      std::string(c.op) + " " + c.reply.dump());
    }
}

}  // namespace
}  // namespace pendant
