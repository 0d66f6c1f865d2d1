/*
 * Turns texts and controller readings into numbers and decides whether a reading has arrived at
 * its target. Field texts pass through a strict parser, and the arrival rules round first and
 * compare afterwards, so noise below the rounding step mostly doesn't matter. readPosition gathers
 * pose and joints into one Reading, which atHome tests against the joint list that homeMove picks
 * for the model. The functions keep no state between calls; only readPosition talks to the robot.
 */
#include "motion/TargetRules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controller/Robot.h"

namespace pendant {

namespace {

constexpr double kTolerance = 0.02;
// Rounded values are compared with a margin far below the last decimal, so that 0.02 off is
// inside whatever the binary form of the sum.
constexpr double kEps = 1e-9;

bool within(double v, double lo, double hi) {
    return v >= lo - kEps && v <= hi + kEps;
}

}  // namespace

std::optional<double> fieldNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b == e)
        return std::nullopt;
    const std::string t = text.substr(b, e - b);
    // Filters characters before strtod, which would otherwise accept "inf", "nan" and hexadecimal
    // text such as "0x10".
    bool digit = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    // strtod leaves errno alone on success, so an old ERANGE would make a good number look out of
    // range.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Characters in the wrong order pass the filter but stop strtod early: "1-2" is read as 1 with
    // "-2" left over, and is refused.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> fieldInteger(const std::string& text) {
    const auto v = fieldNumber(text);
    // Up to 1e15 a double holds whole numbers exactly and the cast can't overflow. "5e2" gives
    // 500.
    if (!v || std::floor(*v) != *v || std::fabs(*v) > 1e15)
        return std::nullopt;
    return static_cast<long long>(*v);
}

std::optional<long long> counterValue(const std::string& text) {
    // The length covers the prefix plus six to eight digits. Spaces aren't trimmed, unlike in
    // fieldNumber. Eight digits give at most 4294967295, so v can't overflow.
    if (text.size() < 8 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    long long v = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

std::string fmt3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.3f", v);
    return buf;
}

// Pads to six digits, the fewest counterValue accepts: 16 becomes "0x000010" and reads back as 16.
// A negative value prints sixteen digits, which counterValue refuses.
std::string counterText(long long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%06llX", static_cast<unsigned long long>(value));
    return buf;
}

double roundTo(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Gives the nearest multiple of 90, working on the size rounded up to a whole degree and restoring
// the sign at the end. For 45.2, a is 46 and r is 46, so the result is 90; exactly 45 gives 0.
double align_val(double v) {
    const double s = v < 0 ? -1.0 : 1.0;
    const double a = std::ceil(std::fabs(v));
    const double r = std::fmod(a, 90.0);
    double b = a - r;
    if (r > 45)
        b += 90;
    return s * b;
}

bool positionMatch(double reading, double reference) {
    // Compares rounded values, not distance: 99.96 and 100.04 both become 100.0 and match, while
    // 100.04 and 100.06 don't.
    return std::fabs(roundTo(reading, 1) - roundTo(reference, 1)) < kEps;
}

bool angleMatch(double reading, double reference) {
    const double r = roundTo(reference, 2);
    // Tries the reading one turn either way, since -180 and 180 are the same direction. For
    // reading 179.99 and reference -180, the -360 shift gives -180.01, which is inside the
    // tolerance.
    for (double w : {0.0, -360.0, 360.0})
        if (within(roundTo(reading + w, 2), r - kTolerance, r + kTolerance))
            return true;
    return false;
}

bool jointMatch(double reading, double reference, bool roundReference) {
    // Rounding moves the band: for reference 10.004 a reading of 9.98 matches with it, but not
    // without, where the lower limit is 9.984.
    const double r = roundReference ? roundTo(reference, 2) : reference;
    return within(roundTo(reading, 2), r - kTolerance, r + kTolerance);
}

bool homeMatch(double reading) {
    return within(roundTo(reading, 2), -kTolerance, kTolerance);
}

bool handAligned(double ry, double rx) {
    // Each angle is compared with its own nearest multiple of 90: 89.96 rounds to 90.0 and passes,
    // 89.9 doesn't.
    return std::fabs(roundTo(ry, 1) - roundTo(align_val(ry), 1)) < kEps &&
           std::fabs(roundTo(rx, 1) - roundTo(align_val(rx), 1)) < kEps;
}

bool auxModel(const std::string& model) {
    return model == "KTEW" || model == "RQMY" || model == "RQMN" || model == "RQMNU";
}

bool slowRampModel(const std::string& model) {
    // Not the same group as auxModel: RQMYU is only here, KTEW only there.
    return model == "RQMY" || model == "RQMN" || model == "RQMNU" || model == "RQMYU";
}

double rampFor(const std::string& model) {
    return slowRampModel(model) ? 1.0 : 0.4;
}

std::optional<Reading> readPosition(Robot& rb, bool aux) {
    Results pose = aux ? rb.markx_mt() : rb.mark_mt();
    Reading r;
    // Must be recorded before the fallback overwrites pose, because it later decides the layout.
    r.withCounter = pose.ok();
    if (!pose.ok())
        pose = aux ? rb.markx() : rb.mark();
    const Results joints = aux ? rb.jmarkx() : rb.jmark();
    if (!pose.ok() || !joints.ok() || pose.size() < 9 || joints.size() < 7)
        return std::nullopt;
    for (size_t i = 0; i < 6; ++i)
        r.pose[i] = pose.real(1 + i);
    r.posture = static_cast<int>(pose.integer(7));
    r.flag = static_cast<int>(pose.integer(8, 1));
    if (r.withCounter)
        r.counter = pose.integer(9);
    // The auxiliary values start further along when the reading carries a counter, which sits at
    // 9.
    const size_t auxAt = r.withCounter ? 12 : 9;
    if (aux)
        for (size_t i = 0; i < 4; ++i)
            r.aux[i] = pose.real(auxAt + i);
    for (size_t i = 0; i < 8; ++i)
        r.joints[i] = joints.real(1 + i);
    return r;
}

HomeMove homeMove(const std::string& model, const std::array<double, 8>& j, double speed) {
    HomeMove h;
    // Starts from the joints as read, so those not listed in zero are commanded to stay where they
    // are.
    std::array<double, 8> t = j;
    std::vector<int> zero;
    bool eight = true;
    if (model == "RQMY")
        zero = {0, 1, 3};
    else if (model == "RQMN")
        zero = {0, 1, 3, 4};
    else if (model == "RQMNU")
        zero = {0, 1, 3, 4, 5};
    else if (model == "KTEW")
        zero = {0, 1, 2, 3, 4, 5};
    else if (model == "RQMYU") {
        zero = {0, 1, 3, 4, 5};
        eight = false;
        // Here fewer joints are checked than are sent to zero: indices 4 and 5 move but don't
        // decide arrival.
        h.checked = {0, 1, 3};
    } else {
        zero = {0, 1, 2, 3, 4, 5};
        eight = false;
    }
    for (int i : zero)
        t[i] = 0.0;
    if (h.checked.empty())
        h.checked = zero;
    h.command.name = eight ? "jntmovex" : "jntmove";
    // Joint targets come first, then speed and two ramps: eleven arguments for jntmovex, nine for
    // jntmove. The ramps are kMoveRamp for all models; rampFor isn't used.
    for (int i = 0; i < (eight ? 8 : 6); ++i)
        h.command.args.emplace_back(t[i]);
    for (double v : {speed, kMoveRamp, kMoveRamp})
        h.command.args.emplace_back(v);
    return h;
}

bool atHome(const std::string& model, const Reading& r) {
    // Only the checked list is used and the command is dropped, so speed 0 has no effect. On RQMY,
    // the joint at index 2 may stand at any angle.
    for (int i : homeMove(model, r.joints, 0).checked)
        if (!homeMatch(r.joints[i]))
            return false;
    return true;
}

}  // namespace pendant
