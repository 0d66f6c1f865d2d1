/*
 * Turns one comma-separated line of text into a StatusLine and derives the shown values from it.
 * parseStatusLine cuts the line into views and picks fields by fixed position; numeric ones go
 * through real, integer or word32, which check form and range and report failures through bad. The
 * functions after it keep no state: each takes the parsed struct or a single value and formats
 * text, fills the position record or cuts out register bits. The views point into the caller's
 * text, so text fields are copied into the result.
 */
#include "controller/StatusLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pendant {

namespace {

std::string trimmed(std::string_view f) {
    std::size_t b = 0, e = f.size();
    while (b < e && std::isspace(static_cast<unsigned char>(f[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(f[e - 1])))
        --e;
    return std::string(f.substr(b, e - b));
}

// The value goes only into what(), cut to 64 characters so that a garbled line cannot flood the
// message. The index counts from 0, as in parseStatusLine.
[[noreturn]] void bad(int index, std::string_view field, const std::string& kind) {
    const std::string fault = "status line field " + std::to_string(index) + " is not " + kind;
    throw StatusLineError(fault + ": \"" + std::string(field.substr(0, 64)) + "\"", fault);
}

// Digits with an optional sign, point and exponent: what strtod would take beyond that
// ("nan", "inf", "0x1p3") is no reading.
bool decimalText(const std::string& t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
            ++digits;
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
    // stop here.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (i == start)
            return false;
    }
    return i == t.size();
}

double real(const std::vector<std::string_view>& f, int i) {
    // decimalText refuses an empty text, so t[0] exists once it has passed. from_chars takes no
    // leading plus, which is why the parse starts one character later for "+1.5".
    const std::string t = trimmed(f[i]);
    if (!decimalText(t))
        bad(i, f[i], "a decimal number");
    // from_chars, not strtod: the reading must not depend on the process's locale.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(first, t.data() + t.size(), v);
    // "1e999" has a valid form and fails only here. The limit itself passes: 1000000 is accepted,
    // 1000000.5 is not.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v) ||
        std::fabs(v) > kStatusLineMaxReal)
        bad(i, f[i], "a number within +-1000000");
    return v;
}

constexpr long long kInt32Min = -2147483648LL, kInt32Max = 2147483647LL;
constexpr long long kUint32Max = 4294967295LL;

// Parses in 64 bits so that a number too large for its field is seen as out of range instead of
// wrapping round.
long long integer(const std::vector<std::string_view>& f, int i, long long lo = kInt32Min,
                  long long hi = kInt32Max) {
    const std::string t = trimmed(f[i]);
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    long long v = 0;
    const auto r = std::from_chars(first, t.data() + t.size(), v, 10);
    // Once a plus has been skipped, from_chars would still accept a minus, so "+-5" is refused
    // here, as is a lone "+". "3.0" fails because parsing stops at the point. A number too long
    // for 64 bits passes this test, since its digits are all consumed, and gets the range message
    // below.
    if (t.empty() || (first != t.data() && (first == t.data() + t.size() || *first == '-')) ||
        r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size())
        bad(i, f[i], "an integer");
    if (r.ec != std::errc() || v < lo || v > hi)
        bad(i, f[i], "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// The same 32 bits may arrive signed or unsigned, so -1 and 4294967295 both pass. They are stored
// as they came and differ as long long, though their low 32 bits are equal.
long long word32(const std::vector<std::string_view>& f, int i) {
    return integer(f, i, kInt32Min, kUint32Max);
}

}  // namespace

StatusLine parseStatusLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    std::vector<std::string_view> f;
    // Adjacent commas give an empty field, which keeps later positions right. A line without a
    // comma, even an empty one, gives one field.
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        f.push_back(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // Only too few fields are an error; fields after the first 49 are ignored.
    if (f.size() < static_cast<std::size_t>(kStatusLineFields))
        throw StatusLineError("status line has " + std::to_string(f.size()) + " fields, at least " +
                              std::to_string(kStatusLineFields) + " expected");
    // Fields are converted in ascending order, so the error names the first bad one in the line.
    StatusLine s;
    for (int i = 0; i < 6; ++i)
        s.pose[i] = real(f, i);
    s.posture = integer(f, 6);
    s.crossover = integer(f, 7);
    for (int i = 0; i < 6; ++i)
        s.joints[i] = real(f, 8 + i);
    for (int i = 0; i < 3; ++i)
        s.checkFlags[i] = integer(f, 14 + i);
    s.servoWord = integer(f, 17, 0, 3);
    s.statusWord = integer(f, 18, 0, 0xFFFF);
    s.armIo = word32(f, 19);
    // Text fields are copied untrimmed, so blanks around them stay.
    s.model = std::string(f[20]);
    s.serial = std::string(f[21]);
    s.mcsVersion = std::string(f[22]);
    s.mcsBuild = std::string(f[23]);
    for (int i = 0; i < 5; ++i)
        s.registers[i] = integer(f, 24 + i, 0, 255);
    s.digitalIo = word32(f, 29);
    s.teachModeFile = std::string(f[30]);
    s.externalIn = word32(f, 31);
    s.externalOut = word32(f, 32);
    for (int i = 0; i < 8; ++i)
        s.assignedOutputs[i] = integer(f, 33 + i);
    // J7 and J8 do not follow J1 to J6 in the line; they come after the assigned outputs.
    s.joints[6] = real(f, 41);
    s.joints[7] = real(f, 42);
    for (int i = 0; i < 4; ++i)
        s.aux[i] = real(f, 43 + i);
    s.coordinate = integer(f, 47);
    s.numAxes = integer(f, 48, 0, 8);
    return s;
}

std::string mcsVersionText(const std::string& field) {
    std::string text;
    for (char c : field.substr(0, field.find('-')))
        if (c != '.')
            text += c;
    return text;
}

// The first character is dropped whatever it is, so the field must start with a one-character
// prefix.
McsVersion mcsVersion(const std::string& field) {
    McsVersion v;
    v.text = mcsVersionText(field);
    const std::string digits = v.text.size() > 1 ? v.text.substr(1) : std::string();
    // Nine digits at most keep std::stoi from overflowing: 999999999 still fits an int.
    bool ok = !digits.empty() && digits.size() <= 9;
    for (char c : digits)
        ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok)
        throw StatusLineError("controller software version \"" + field + "\" has no number");
    v.number = std::stoi(digits);
    return v;
}

// 150 to 999 and everything from 1500 up qualify; 149 and 1000 to 1499 do not.
bool needsShmdefTest(int n) {
    return (n >= 150 && n < 1000) || n >= 1500;
}

std::string positionText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.3f", v);
    return buf;
}

// The minus sign takes one of the six places, so 1 gives "0x000001" and -1 gives "0x-00001".
// Adding 1 before negating and again afterwards avoids overflow for the smallest long long.
std::string crossoverText(long long counter) {
    char buf[40];
    if (counter < 0)
        std::snprintf(buf, sizeof buf, "0x-%05llX",
                      static_cast<unsigned long long>(-(counter + 1)) + 1);
    else
        std::snprintf(buf, sizeof buf, "0x%06llX", static_cast<unsigned long long>(counter));
    return buf;
}

double auxShown(const std::string& code, int index, double value) {
    // Index 1 is the second axis. Dividing by 1000 gives radians, then degrees: 1000 becomes about
    // 57.296.
    if (code == "RQMNU" && index == 1)
        return value / 1000.0 * 180.0 / M_PI;
    return value;
}

PositionRecord positionRecord(const StatusLine& s) {
    PositionRecord r{};
    for (int i = 0; i < 6; ++i)
        r[i] = s.pose[i];
    r[6] = static_cast<double>(s.posture);
    r[7] = static_cast<double>(s.crossover);
    // Here the joints are contiguous: J7 and J8 land in slots 14 and 15, before the auxiliary
    // axes.
    for (int i = 0; i < 8; ++i)
        r[8 + i] = s.joints[i];
    for (int i = 0; i < 4; ++i)
        r[16 + i] = s.aux[i];
    r[20] = static_cast<double>(s.coordinate);
    return r;
}

long long digitalIoWord(const std::string& code, const StatusLine& s) {
    return code == "HUV" ? s.externalOut : s.digitalIo;
}

Registers decodeRegisters(const StatusLine& s) {
    const auto rl = s.registers[0], rh = s.registers[1], x1 = s.registers[2], x2 = s.registers[3],
               out = s.registers[4];
    // Shifts the wanted field down to bit 0 and masks it to count bits. For x2 = 0xC4, bits(x2, 6,
    // 2) is 3 and bits(x2, 2, 1) is 1.
    auto bits = [](long long reg, int low, int count) {
        return static_cast<int>((reg >> low) & ((1 << count) - 1));
    };
    Registers r;
    r.I_ID10 = bits(rl, 0, 2);
    r.I_ENABLE = bits(rh, 0, 1);
    r.I_SVON21 = bits(rh, 1, 2);
    r.I_EMS21 = bits(rh, 3, 2);
    r.I_CPU_MODE21 = bits(rh, 5, 2);
    r.I_JOG_REMOTE = bits(x2, 2, 1);
    r.I_JOG_TEACH = bits(x2, 3, 1);
    r.I_DOOR21 = bits(x2, 4, 2);
    r.I_MODE21 = bits(x2, 6, 2);
    r.O_HS_EN21 = bits(out, 0, 2);
    r.O_SVEN = bits(out, 2, 1);
    r.O_READY = bits(out, 3, 1);
    // Shifts bind tighter than "|", so no brackets are needed. With x2 = 1, x1 = 0 and rl = 2 the
    // result is 8 + 0 + 2 = 10.
    r.hardwareVersion = bits(x2, 0, 1) << 3 | bits(x1, 0, 1) << 2 | bits(rl, 0, 2);
    return r;
}

}  // namespace pendant
