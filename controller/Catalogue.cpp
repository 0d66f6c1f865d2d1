/*
 * Holds the table of controller commands and converts between the caller's units (mm, degrees) and
 * those on the wire (m, radians). The table is built once, on first use, and findOperation() looks
 * up an entry by name. buildRequest() then walks the entry's layout string, taking one argument
 * per letter, and writes the request text. convertReply() uses the same entry's reply form to
 * scale the answer back and to check its length. Both take linearJoints, which must be the same
 * for a request and its reply, or joint values come back in the wrong unit.
 */
#include "controller/Catalogue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>

namespace pendant {

namespace {

constexpr double kPi = 3.141592653589793;
// Requests multiply by this factor and replies by its inverse below, so an angle survives the
// round trip apart from rounding.
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

using Names = std::vector<std::string>;

// Joins the lists in the order given. That order is also the order of the caller's arguments, so
// swapping two parts changes a command's signature.
Names cat(std::initializer_list<Names> parts) {
    Names out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Counts from 1: numbered("p", 3) gives p1, p2, p3.
Names numbered(const std::string& stem, int n, const std::string& suffix = "") {
    Names out;
    for (int i = 1; i <= n; ++i)
        out.push_back(stem + std::to_string(i) + suffix);
    return out;
}

// Keeps the names of two poses in one command distinct: "x" becomes "x1" and "x2", and "aux1"
// becomes "aux11" and "aux12".
Names suffixed(const Names& names, const std::string& suffix) {
    Names out;
    for (const auto& n : names)
        out.push_back(n + suffix);
    return out;
}

// Rotations run rz, ry, rx, not rx first. The lists below are built from this one during static
// initialisation, which goes from top to bottom within a file, so it has to stay above them.
const Names kCart{"x", "y", "z", "rz", "ry", "rx"};
const Names kPose = cat({kCart, {"posture", "rbcoord"}});
const Names kAux = numbered("aux", 4);
const Names kTail{"spd", "acct", "dacct"};
const Names kMt{"counter", "ikopt"};
const Names kRel{"dx", "dy", "dz", "drz", "dry", "drx"};
const Names kRelAux = numbered("daux", 4);

// One letter for each name in kPose, in the same order. The two must be changed together.
const std::string kPoseL = "mmmdddii";
const std::string kAuxL = "rrrr";
const std::string kTailL = "rrr";
// The letter m divides by 1000, so a spd of 250 is sent as 0.25.
const std::string kTailSpdL = "mrr";  // linear speed in m/s

// Lengths count element 0, which comes ahead of the pose. A reply of s elements is kept, one of l
// elements is cut to s, and other lengths are rejected; mark, with 9 and 13, drops the last four.
ReplyForm poseReply(int s, int l) {
    ReplyForm f;
    f.pose = true;
    f.shortLength = s;
    f.longLength = l;
    return f;
}
// Four auxiliary values in a row, starting at element first. No length rule is set, so these
// replies are never cut or rejected for their size.
ReplyForm poseAuxReply(int first) {
    ReplyForm f;
    f.pose = true;
    f.auxFirst = first;
    f.auxLast = first + 3;
    return f;
}
// The counter flag makes convertReply() turn element 9 into an integer.
ReplyForm poseMtReply(int s, int l) {
    ReplyForm f = poseReply(s, l);
    f.counter = true;
    return f;
}
// The auxiliary values start three elements later than in the form without a counter, at 12
// instead of 9.
ReplyForm poseMtAuxReply() {
    ReplyForm f = poseAuxReply(12);
    f.counter = true;
    return f;
}
// The positions listed are those to convert from radians. With s left at 0 there is no length
// rule.
ReplyForm jointReply(std::vector<int> joints, int s = 0, int l = 0) {
    ReplyForm f;
    f.joints = std::move(joints);
    f.shortLength = s;
    f.longLength = l;
    return f;
}
// Checks and cuts the length but scales nothing.
ReplyForm lengthRule(int s, int l) {
    ReplyForm f;
    f.shortLength = s;
    f.longLength = l;
    return f;
}

// Builds the table. Layout letters: m divides by 1000, d turns degrees into radians, j does so
// unless joints are linear, r is a real, i an integer, u keeps the argument's own type, t
// multiplies by 1000 and sends an integer. c and C are a counter, o and O the option after it.
// Brackets nest the parameters and use up no argument. Nothing here checks that a layout has as
// many letters as there are names, so a new entry must be counted by hand.
std::vector<Operation> makeCatalogue() {
    std::vector<Operation> ops;
    // The returned reference is meant for setting further fields at once. It points into the
    // vector, so the next add() can invalidate it.
    auto add = [&ops](std::string name, int id, Names args, std::string layout,
                      ReplyForm reply = {}) -> Operation& {
        Operation op;
        op.name = std::move(name);
        op.id = id;
        op.args = std::move(args);
        op.layout = std::move(layout);
        op.reply = std::move(reply);
        ops.push_back(std::move(op));
        return ops.back();
    };
    // Short form for commands with a single integer argument.
    auto one = [&add](std::string name, int id, std::string arg) -> Operation& {
        return add(std::move(name), id, {std::move(arg)}, "i");
    };
    // A motion command with a six-axis and an "x" form over the same id.
    auto pair = [&add](const std::string& name, const std::string& xname, int id, const Names& a6,
                       const std::string& l6, const Names& a8, const std::string& l8) {
        add(name, id, a6, l6);
        add(xname, id, a8, l8);
    };
    // On the wire a pose is an array of its own inside params, with or without auxiliary values.
    const std::string bp = "[" + kPoseL + "]";
    const std::string bpa = "[" + kPoseL + kAuxL + "]";
    const Names pose1 = suffixed(kPose, "1"), pose2 = suffixed(kPose, "2");
    const Names poseAux1 = suffixed(cat({kPose, kAux}), "1");
    const Names poseAux2 = suffixed(cat({kPose, kAux}), "2");

    add("nop", 1, {}, "").printRequest = true;
    one("svctrl", 2, "sw");
    pair("plsmove", "plsmovex", 3, cat({numbered("p", 6), kTail}), "[iiiiii]" + kTailL,
         cat({numbered("p", 8), kTail}), "[iiiiiiii]" + kTailL);
    pair("mtrmove", "mtrmovex", 4, cat({numbered("m", 6), kTail}), "[dddddd]" + kTailL,
         cat({numbered("m", 8), kTail}), "[dddddddd]" + kTailL);
    pair("jntmove", "jntmovex", 5, cat({numbered("j", 6), kTail}), "[jjjjjj]" + kTailL,
         cat({numbered("j", 8), kTail}), "[jjjjjjjj]" + kTailL);
    pair("ptpmove", "ptpmovex", 6, cat({kPose, kTail}), bp + kTailL, cat({kPose, kAux, kTail}),
         bpa + kTailL);
    pair("cpmove", "cpmovex", 7, cat({kPose, kTail}), bp + kTailSpdL, cat({kPose, kAux, kTail}),
         bpa + kTailSpdL);
    add("settool", 8, {"tid", "offx", "offy", "offz", "offrz", "offry", "offrx"}, "immmddd");
    one("changetool", 9, "tid");
    one("asyncm", 10, "sw");
    one("passm", 11, "sw");
    add("overlap", 12, {"distance"}, "m");
    // Defaults belong to the last arguments. Only rb is required here: overlapx(50) sends 0.05,
    // four zeros and 1.
    add("overlapx", 12, {"rb", "aux1", "aux2", "aux3", "aux4", "rbcoord"}, "mrrrri").defaults = {
        0.0, 0.0, 0.0, 0.0, 0.0, 1};
    add("mark", 13, {}, "", poseReply(9, 13));
    add("markx", 13, {}, "", poseAuxReply(9));
    // Element 0 plus six joints makes 7. A reply with 9 elements loses its last two, while jmarkx
    // below keeps all eight joints.
    add("jmark", 14, {}, "", jointReply({1, 2, 3, 4, 5, 6}, 7, 9));
    add("jmarkx", 14, {}, "", jointReply({1, 2, 3, 4, 5, 6, 7, 8}));
    add("ioctrl", 15, {"wordno", "dataL", "maskL", "dataH", "maskH"}, "uuuuu");
    add("zone", 16, {"pulse"}, "u");
    add("j2r", 17, cat({numbered("j", 6), {"rbcoord"}}), "jjjjjju", poseReply(9, 13));
    add("j2rx", 17, cat({numbered("j", 8), {"rbcoord"}}), "jjjjjjjju", poseAuxReply(9));
    // In contrast to the move commands the pose is sent flat, without brackets, and with u, so a
    // posture given as a real stays a real.
    add("r2j", 18, kPose, "mmmddduu", jointReply({1, 2, 3, 4, 5, 6}, 7, 9));
    add("r2jx", 18, cat({kPose, kAux}), "mmmddduurrrr", jointReply({1, 2, 3, 4, 5, 6, 7, 8}));
    one("syssts", 19, "typ");
    pair("trmove", "trmovex", 20, cat({kCart, kTail}), "[mmmddd]" + kTailSpdL,
         cat({kCart, kAux, kTail}), "[mmmdddrrrr]" + kTailSpdL);
    add("abortm", 21, {}, "");
    add("joinm", 22, {}, "");
    add("slspeed", 23, {"spd"}, "r");
    add("acq_permission", 24, {}, "");
    add("rel_permission", 25, {}, "");
    // Both forms share id 26 and differ only in the number of parameters. The longer one fills in
    // ref = 0 and rbcoord = 1 when they are left out.
    add("set_mdo", 26, {"mdoid", "portno", "value", "kind", "distance"}, "iiiim");
    add("set_mdox", 26, {"mdoid", "portno", "value", "kind", "distance", "ref", "rbcoord"},
        "iiiirii")
        .defaults = {0, 1};
    one("enable_mdo", 27, "bitfield").printRequest = true;
    one("disable_mdo", 28, "bitfield");
    // Element 0 and six values, or eight of which the last two are cut. The values pass unscaled.
    add("pmark", 29, {"sw"}, "i", lengthRule(7, 9));
    add("pmarkx", 29, {"sw"}, "i");
    add("version", 30, {}, "");
    one("encrst", 31, "bitfield");
    add("saveparams", 32, {}, "");
    add("calcplsoffset", 33, {"typ", "bitfield"}, "ii");
    one("set_log_level", 34, "level");
    one("fsctrl", 35, "cmd");
    pair("ptpplan", "ptpplanx", 36, cat({kPose, kTail}), bp + kTailL, cat({kPose, kAux, kTail}),
         bpa + kTailL);
    pair("cpplan", "cpplanx", 37, cat({kPose, kTail}), bp + kTailSpdL, cat({kPose, kAux, kTail}),
         bpa + kTailSpdL);
    pair("ptpplan_w_sp", "ptpplanx_w_sp", 38, cat({pose1, pose2, kTail}), bp + bp + kTailL,
         cat({poseAux1, poseAux2, kTail}), bpa + bpa + kTailL);
    pair("cpplan_w_sp", "cpplanx_w_sp", 39, cat({pose1, pose2, kTail}), bp + bp + kTailSpdL,
         cat({poseAux1, poseAux2, kTail}), bpa + bpa + kTailSpdL);
    add("sysctrl", 40, {"ctrlid", "arg"}, "ii");
    add("optcpmove", 41, cat({kPose, kTail}), bp + kTailL);
    add("optcpplan", 42, cat({kPose, kTail}), bp + kTailL);
    // ptpmovex_mt passes counter and option through as given: no rule on it.
    pair("ptpmove_mt", "ptpmovex_mt", 43, cat({kPose, kMt, kTail}), "[" + kPoseL + "cO]" + kTailL,
         cat({kPose, kMt, kAux, kTail}), "[" + kPoseL + "iu" + kAuxL + "]" + kTailL);
    add("mark_mt", 44, {}, "", poseMtReply(12, 16));
    add("markx_mt", 44, {}, "", poseMtAuxReply());
    add("j2r_mt", 45, cat({numbered("j", 6), {"rbcoord"}}), "jjjjjju", poseMtReply(12, 16));
    add("j2rx_mt", 45, cat({numbered("j", 8), {"rbcoord"}}), "jjjjjjjju", poseMtAuxReply());
    // The capital letters C and O send counter and option in the type given, where c and o force
    // integers.
    add("r2j_mt", 46, cat({kPose, kMt}), "mmmddduuCO", jointReply({1, 2, 3, 4, 5, 6}, 9, 11));
    // Elements 7 and 8 are not in the list and so stay unscaled; the last two joint angles follow
    // at 9 and 10.
    add("r2jx_mt", 46, cat({kPose, kMt, kAux}), "mmmddduuCO" + kAuxL,
        jointReply({1, 2, 3, 4, 5, 6, 9, 10}));
    // The counter must come before the option, because buildRequest() decides what to send for the
    // option from the counter it has just read.
    const std::string mt = "[" + kPoseL + "co]";
    const std::string mta = "[" + kPoseL + "co" + kAuxL + "]";
    pair("ptpplan_mt", "ptpplanx_mt", 47, cat({kPose, kMt, kTail}), mt + kTailL,
         cat({kPose, kMt, kAux, kTail}), mta + kTailL);
    const Names mt1 = suffixed(cat({kPose, kMt}), "1"), mt2 = suffixed(cat({kPose, kMt}), "2");
    const Names mta1 = suffixed(cat({kPose, kMt, kAux}), "1");
    const Names mta2 = suffixed(cat({kPose, kMt, kAux}), "2");
    pair("ptpplan_w_sp_mt", "ptpplanx_w_sp_mt", 48, cat({mt1, mt2, kTail}), mt + mt + kTailL,
         cat({mta1, mta2, kTail}), mta + mta + kTailL);
    pair("jntrmove", "jntrmovex", 49, cat({numbered("j", 6), kTail}), "[jjjjjj]" + kTailL,
         cat({numbered("j", 8), kTail}), "[jjjjjjjj]" + kTailL);
    // Applies to the two entries that pair() has just appended, jntrmove and jntrmovex. An add()
    // placed between would move the flag to the wrong command.
    ops[ops.size() - 1].resendOnEmpty = ops[ops.size() - 2].resendOnEmpty = true;
    pair("jntrmove_wo_chk", "jntrmovex_wo_chk", 50, cat({numbered("j", 6), kTail}),
         "[jjjjjj]" + kTailL, cat({numbered("j", 8), kTail}), "[jjjjjjjj]" + kTailL);
    pair("cprmove", "cprmovex", 51, cat({kRel, kTail}), "[mmmddd]" + kTailSpdL,
         cat({kRel, kRelAux, kTail}), "[mmmdddrrrr]" + kTailSpdL);
    pair("cprplan", "cprplanx", 52, cat({kRel, kTail}), "[mmmddd]" + kTailSpdL,
         cat({kRel, kRelAux, kTail}), "[mmmddddddd]" + kTailSpdL);
    add("cprplan_w_sp", 53, cat({kPose, kRel, kTail}), bp + "[mmmddd]" + kTailSpdL);
    // The start point's auxiliary values come before posture and rbcoord among the
    // arguments but after them in the message.
    add("cprplanx_w_sp", 53, cat({kCart, kAux, {"posture", "rbcoord"}, kRel, kRelAux, kTail}),
        bpa + "[mmmdddrrrr]" + kTailSpdL)
        .order = {0,  1,  2,  3,  4,  5,  10, 11, 6,  7,  8,  9, 12,
                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    add("suspendm", 54, {"tmout"}, "r");
    add("resumem", 55, {}, "");
    // Two arrays in params: nine pose values including multiturn, converted, and then the six str_
    // values as given.
    add("getmt", 56,
        {"bx", "by", "bz", "brz", "bry", "brx", "posture", "rbcoord", "multiturn", "str_x", "str_y",
         "str_z", "str_rz", "str_ry", "str_rx"},
        "[mmmdddiii][uuuuuu]");
    one("relbrk", 57, "bitfield");
    one("clpbrk", 58, "bitfield");
    pair("arcmove", "arcmovex", 59, cat({pose1, pose2, kTail, {"ori"}}), bp + bp + "mrri",
         cat({poseAux1, poseAux2, kTail, {"ori"}}), bpa + bpa + "mrri");
    pair("cirmove", "cirmovex", 60, cat({pose1, pose2, kTail, {"ori"}}), bp + bp + "mrri",
         cat({poseAux1, poseAux2, kTail, {"ori"}}), bpa + bpa + "mrri");
    // Here the length of the reply tells how many motors there are, so no positions are listed.
    ReplyForm motor;
    motor.motorByLength = true;
    add("mmark", 61, {}, "", motor);
    add("setvenv", 62, {"venv_type", "ts", "te"}, "irr");
    add("set_frame", 63, {"id", "srctype", "srcno"}, "iii");
    // The letter t multiplies by 1000, so the default of 0.001 goes out as the integer 1.
    add("change_frame", 64, {"id", "transient_time"}, "it").defaults = {0.001};
    add("set_conveyor", 65,
        {"id", "flowx", "flowy", "flowz", "resolution", "port", "polarity", "tap"}, "irrrriii");
    add("update_conveyor_org", 66, {"id", "org"}, "ii");
    add("enable_capture", 67, {"id", "sw"}, "ii");
    add("read_capture_info", 68, {"id", "clear"}, "ii");
    add("read_encoder", 69, {"id", "relative"}, "ii");
    // Only accel has a default: override(50) sends 50 and 200.
    add("override", 70, {"override", "accel"}, "ii").defaults = {200};
    one("set_parameter", 71, "bitfield").printTxOk = true;
    return ops;
}

// to_chars ignores the locale, so no grouping characters can get into the JSON. The longest 64-bit
// value takes 20 characters with its sign and fits the buffer.
void appendInteger(std::string& out, long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Keeps the caller's type visible on the wire: integer 1 is sent as 1, real 1 as 1.0.
void appendNumber(std::string& out, const Number& n) {
    if (n.isReal())
        appendReal(out, n.real());
    else
        appendInteger(out, n.integer());
}

// Tests bits 24 to 31 together: 0xFF000005 passes, 0x7F000005 does not. Negative counters such as
// -1 pass as well, as their upper bits are set.
bool allTopBitsSet(long long counter) {
    return (counter & 0xFF000000LL) == 0xFF000000LL;
}

}  // namespace

// Writes the shortest digits that read back as the same double, in the style of Python's repr:
// 1500 becomes 1500.0, 0.00025 stays 0.00025 and 1e16 becomes 1e+16. Outside the exponent form
// there is always a decimal point, so the receiver can tell a real from an integer.
void appendReal(std::string& out, double v) {
    // JSON has no notation for NaN or infinity. The exception leaves buildRequest() as well, so no
    // partial request is returned.
    if (!std::isfinite(v))
        throw std::invalid_argument("parameter is not a finite number");
    char buf[40];
    // Without a precision argument to_chars gives the shortest text that restores the value. The
    // scientific form is chosen because it separates digits and exponent cleanly.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    std::string_view mant = s.substr(0, e);
    int exp = std::atoi(std::string(s.substr(e + 1)).c_str());
    bool neg = !mant.empty() && mant[0] == '-';
    if (neg)
        mant.remove_prefix(1);
    // Only the digits, without point or sign: 1.2345e+03 leaves "12345" and exponent 3.
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits.push_back(c);
    if (neg)
        out.push_back('-');
    // Plain notation for exponents from -4 to 15, exponent notation beyond.
    if (exp >= -4 && exp < 16) {
        if (exp < 0) {
            out.append("0.");
            // Zeros between the point and the first digit: exponent -4 needs three of them,
            // exponent -1 none.
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out.append(digits);
        } else {
            std::size_t intLen = static_cast<std::size_t>(exp) + 1;
            // The digits end at or before the point, so zeros fill the gap: "15" with exponent 3
            // becomes 1500 and then 1500.0.
            if (digits.size() <= intLen) {
                out.append(digits);
                out.append(intLen - digits.size(), '0');
                out.append(".0");
            } else {
                // The point falls inside the digits: "12345" with exponent 3 is split after four,
                // giving 1234.5.
                out.append(digits, 0, intLen);
                out.push_back('.');
                out.append(digits, intLen, std::string::npos);
            }
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('e');
        out.push_back(exp < 0 ? '-' : '+');
        int a = exp < 0 ? -exp : exp;
        // The exponent has at least two digits, as in 1e-07.
        if (a < 10)
            out.push_back('0');
        appendInteger(out, a);
    }
}

// Built on the first call, which C++ makes thread-safe, and constant afterwards. Pointers to its
// entries therefore stay valid while the program runs.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops = makeCatalogue();
    return ops;
}

// Returns null for an unknown name. The index keys are views of the names stored in the static
// table, which works only because that table never changes or moves. If a name occurred twice,
// emplace() would keep the first entry.
const Operation* findOperation(std::string_view name) {
    static const auto index = [] {
        std::unordered_map<std::string_view, const Operation*> m;
        for (const auto& op : operations())
            m.emplace(op.name, &op);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Checks the argument count, fills in defaults and writes the text in one pass over the layout.
// For overlap with 50 the result is {"cmd": 12, "params": [0.05]}. Throws invalid_argument for a
// wrong count or a real that is not finite.
std::string buildRequest(const Operation& op, const std::vector<Number>& given, bool linearJoints) {
    if (given.size() < op.required() || given.size() > op.args.size())
        throw std::invalid_argument(op.name + " takes " +
                                    (op.defaults.empty() ? std::to_string(op.args.size())
                                                         : std::to_string(op.required()) + " to " +
                                                               std::to_string(op.args.size())) +
                                    " arguments, " + std::to_string(given.size()) + " given");
    std::vector<Number> args = given;
    // The first default belongs to argument number required(). With three arguments given to
    // overlapx, which requires one, filling starts at defaults[2].
    for (std::size_t i = args.size(); i < op.args.size(); ++i)
        args.push_back(op.defaults[i - op.required()]);

    std::string out = "{\"cmd\": ";
    appendInteger(out, op.id);
    out.append(", \"params\": [");
    bool first = true;  // no separator needed before the next element
    // Counts value letters only, so brackets do not shift the arguments.
    std::size_t k = 0;
    long long counter = 0;
    for (char c : op.layout) {
        // A closing bracket takes no comma before it, but whatever follows it does.
        if (c == ']') {
            out.push_back(']');
            first = false;
            continue;
        }
        if (!first)
            out.append(", ");
        // The comma before a nested array has been written by now; its first element must not get
        // another.
        if (c == '[') {
            out.push_back('[');
            first = true;
            continue;
        }
        first = false;
        const Number& a = args[op.order.empty() ? k : static_cast<std::size_t>(op.order[k])];
        ++k;
        switch (c) {
            case 'm':
                appendReal(out, a.real() / 1000.0);
                break;
            case 'd':
                appendReal(out, a.real() * kDegToRad);
                break;
            case 'r':
                appendReal(out, a.real());
                break;
            case 'i':
                appendInteger(out, a.integer());
                break;
            case 'u':
                appendNumber(out, a);
                break;
            case 'j':
                // Linear joints are sent unconverted. This has to match the flag given to
                // convertReply().
                appendReal(out, linearJoints ? a.real() : a.real() * kDegToRad);
                break;
            case 't':
                appendInteger(out, Number(a.real() * 1000.0).integer());
                break;
            case 'c':
                // Remembered for the option letter that follows.
                counter = a.integer();
                appendInteger(out, counter);
                break;
            case 'C':
                counter = a.integer();
                appendNumber(out, a);
                break;
            case 'o':
            case 'O':
                // With the top bits of the counter set, the option is sent as 0 whatever the
                // caller passed.
                if (allTopBitsSet(counter))
                    out.push_back('0');
                else if (c == 'o')
                    appendInteger(out, a.integer());
                else
                    appendNumber(out, a);
                break;
            default:
                // Reached only through an unknown letter in the table, not through the caller's
                // arguments.
                throw std::logic_error("bad layout of " + op.name);
        }
    }
    out.append("]}");
    return out;
}

// Scales the values of a successful reply in place and then applies the length rule. Works on its
// own copy of the reply; j refers to the data inside r, so changes through j are in the result
// that is returned.
Results convertReply(const Operation& op, Results r, bool linearJoints) {
    const ReplyForm& f = op.reply;
    auto& j = r.json();
    // A failed reply is not scaled, but the length rule below still applies to it.
    if (r.ok()) {
        // Skips positions beyond the end and elements that are not numbers, so a short reply does
        // no harm here. Scaled elements become reals even if they arrived as integers.
        auto scale = [&j](std::size_t i, double factor) {
            if (i < j.size() && j[i].is_number())
                j[i] = j[i].get<double>() * factor;
        };
        // Elements 1 to 3 go from m to mm and 4 to 6 from radians to degrees. Posture and rbcoord
        // behind them stay as they are.
        if (f.pose) {
            for (std::size_t i = 1; i <= 3; ++i)
                scale(i, 1000.0);
            for (std::size_t i = 4; i <= 6; ++i)
                scale(i, kRadToDeg);
        }
        // The value is read before the element is overwritten, and an element that is not a number
        // is left alone.
        if (f.counter && j.size() > 9) {
            long long v = r.integer(9, 0);
            if (j[9].is_number())
                j[9] = v;
        }
        // The factor 1.0 keeps the value and only turns integers into reals, so auxiliary values
        // have one type. An auxLast of 0 means that the form has none.
        for (int i = f.auxFirst; f.auxLast > 0 && i <= f.auxLast; ++i)
            scale(static_cast<std::size_t>(i), 1.0);
        if (!linearJoints) {
            for (int i : f.joints)
                scale(static_cast<std::size_t>(i), kRadToDeg);
            // Six or eight motors plus element 0. With any other length the values are left
            // unscaled.
            if (f.motorByLength && (j.size() == 7 || j.size() == 9))
                for (std::size_t i = 1; i < j.size(); ++i)
                    scale(i, kRadToDeg);
        }
    }
    // With lengths 9 and 13, a reply of 9 passes, one of 13 keeps its first 9 elements, and one of
    // 10 is replaced by Results::none(). A shortLength of 0 accepts any length.
    if (f.shortLength > 0) {
        std::size_t n = r.size();
        if (n == static_cast<std::size_t>(f.shortLength))
            return r;
        if (n == static_cast<std::size_t>(f.longLength)) {
            j.erase(j.begin() + f.shortLength, j.end());
            return r;
        }
        return Results::none();
    }
    return r;
}

}  // namespace pendant
