/*
 * Turns a jog button into robot commands by pure calculation, with no state kept between calls.
 * make_jog_value builds the offset vector of a button; jogSegment turns it into the k-th command
 * of a hold, while stepVector and stepCommand turn it into the single command of a step move.
 * Outside joint mode, both paths choose between joint, tool-frame and pose commands by which slots
 * are not zero, testing rotation before auxiliary and plain linear motion, so a slot's position
 * decides the kind of command.
 */
#include "motion/JogSegments.h"

#include <cmath>

#include "motion/MotionState.h"

namespace pendant {

namespace {

bool any(const std::vector<double>& d, size_t from, size_t to) {
    for (size_t i = from; i < to && i < d.size(); ++i)
        if (d[i] != 0.0)
            return true;
    return false;
}

double at(const std::vector<double>& d, size_t i) {
    return i < d.size() ? d[i] : 0.0;
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

void add(std::vector<Number>& out, double v) {
    out.emplace_back(v);
}

// P + k·d with the posture and flag; the aux form adds A + k·(d's Aux slots).
JogCommand poseCommand(bool aux, const std::vector<double>& d, double k, const JogStart& s,
                       int flag, bool rounded, double spd, double acc) {
    JogCommand c{aux ? "cpmovex" : "cpmove", {}};
    for (size_t i = 0; i < 6; ++i) {
        const double v = s.pose[i] + k * at(d, i);
        add(c.args, rounded ? round2(v) : v);
    }
    c.args.emplace_back(s.posture);
    c.args.emplace_back(flag);
    if (aux)
        for (size_t i = 0; i < 4; ++i) {
            const double v = s.aux[i] + k * at(d, 6 + i);
            add(c.args, rounded ? round2(v) : v);
        }
    add(c.args, spd);
    add(c.args, acc);
    add(c.args, acc);
    return c;
}

// J + k·d over 6 joints, or J1..J8 + k·(first 8 values of d).
JogCommand jointCommand(bool eight, const std::vector<double>& d, double k, const JogStart& s,
                        double spd, double acc) {
    JogCommand c{eight ? "jntmovex" : "jntmove", {}};
    for (size_t i = 0; i < (eight ? 8u : 6u); ++i)
        add(c.args, s.joints[i] + k * at(d, i));
    add(c.args, spd);
    add(c.args, acc);
    add(c.args, acc);
    return c;
}

// Relative move in the tool frame: d once.
JogCommand toolCommand(bool aux, const std::vector<double>& d, double spd, double acc) {
    JogCommand c{aux ? "trmovex" : "trmove", {}};
    for (size_t i = 0; i < (aux ? 10u : 6u); ++i)
        add(c.args, at(d, i));
    add(c.args, spd);
    add(c.args, acc);
    add(c.args, acc);
    return c;
}

}  // namespace

bool jogAuxModel(const std::string& m) {
    return m == "KTEW" || m == "RQMY" || m == "RQMN" || m == "RQMNU";
}

bool jogWristAuxModel(const std::string& m) {
    return m == "RQMY" || m == "RQMN" || m == "RQMNU";
}

bool jogHalfSpeedModel(const std::string& m) {
    return m == "PNB" || m == "PWB";
}

std::optional<JogIncrements> modelIncrements(const std::string& m) {
    if (m == "KTE" || m == "KTG" || m == "KTEW" || m == "RQMN" || m == "RQMNU")
        return JogIncrements{4, 1, 0.5};
    if (m == "PNB" || m == "PWB")
        return JogIncrements{4, 1, 0.4};
    if (m == "RQMY" || m == "RQMYU")
        return JogIncrements{4, 1, 2};
    return std::nullopt;
}

bool validIncrements(const JogIncrements& v) {
    for (double x : {v.xyz, v.rot, v.jnt})
        if (!std::isfinite(x) || x <= 0.0)
            return false;
    return true;
}

// Aux names share slots with the wrist on some models: Aux2 is slot 5 on RQMNU but 7 on RQMY, and
// Aux1 is 4 on both. The result is a raw index that the caller must check against its vector
// length; J1 and X both give 0.
int jogSlot(const std::string& model, const std::string& axis) {
    static const char* const cart[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    for (int i = 0; i < 6; ++i)
        if (axis == cart[i])
            return i;
    if (axis == "Aux1")
        return jogWristAuxModel(model) ? 4 : 6;
    if (axis == "Aux2")
        return model == "RQMNU" ? 5 : 7;
    if (axis == "Aux3")
        return 8;
    if (axis == "Aux4")
        return 9;
    if (axis.size() == 2 && axis[0] == 'J' && axis[1] >= '1' && axis[1] <= '8')
        return axis[1] - '1';
    return -1;
}

std::vector<double> make_jog_value(const std::string& model, const std::string& kind, int sign,
                                   const std::string& axis, const JogIncrements& inc) {
    const bool joint = kind == "joint";
    std::vector<double> d(joint ? 8 : 10, 0.0);
    const int slot = jogSlot(model, axis);
    // An unknown axis, or one beyond the vector such as Aux3 (slot 8) with the 8-value joint kind,
    // yields all zeros, which means no offset.
    if (slot < 0 || slot >= static_cast<int>(d.size()))
        return d;
    // The rotation increment also serves the Aux axes of the linear kind; only X, Y and Z take
    // xyz.
    double step = inc.rot;
    if (joint)
        step = inc.jnt;
    else if (axis == "X" || axis == "Y" || axis == "Z")
        step = inc.xyz;
    d[slot] = sign * step;
    return d;
}

JogCommand jogSegment(const JogCase& c, const std::vector<double>& d, int k, const JogStart& s,
                      const JogSpeeds& v, bool lowSpeed) {
    // Pose and joint segments are counted from the press readings, not from the previous segment:
    // X 100 with an offset of 4 gives 112 at k = 3. Rounding or a lagging robot therefore adds no
    // drift. Tool commands are relative and ignore k.
    const double kk = k;
    const bool half = jogHalfSpeedModel(c.model);
    if (c.mode == MODE_JNTMOVE)
        return jointCommand(c.aux, d, kk, s, v.jnt_spd * (lowSpeed ? 0.4 : 1.0), 0.0);
    const bool rotation = any(d, 3, 6);
    const bool auxiliary = any(d, 6, 10);
    // Linear speed of the Cartesian rows: reduced in low-speed mode, halved on PNB and PWB.
    auto linear = [&](double base) { return base * (lowSpeed ? 0.4 : (half ? 0.5 : 1.0)); };
    // The low-speed factor replaces the halving and is not multiplied with it: a base of 20 gives
    // 8 on PNB in low speed and 10 otherwise.
    if (rotation) {
        // On these models slots 4 and 5 turn single joints, J5 and J6, unless a tool is selected;
        // the 10-value offset is then read as joints and only its first eight slots count.
        if (!c.tool && jogWristAuxModel(c.model) && (at(d, 4) != 0.0 || at(d, 5) != 0.0))
            return jointCommand(true, d, kk, s, v.jnt_spd * (lowSpeed ? 0.4 : 1.0), 0.0);
        if (c.tool)
            return toolCommand(c.aux && !half, d, linear(v.jog_cp_spd_rot), 0.0);
        return poseCommand(c.aux && !half, d, kk, s, s.flag, false, linear(v.jog_cp_spd_rot), 0.0);
    }
    if (auxiliary)
        return jointCommand(true, d, kk, s, v.jnt_spd, 0.0);
    if (c.tool)
        return toolCommand(c.aux && !half, d, linear(v.jog_cp_spd), 0.0);
    return poseCommand(c.aux && !half, d, kk, s, s.flag, false, linear(v.jog_cp_spd), 0.0);
}

std::vector<double> stepVector(const JogCase& c, const std::vector<double>& offset,
                               const StepSizes& p) {
    const size_t n = c.aux ? offset.size() : std::min<size_t>(6, offset.size());
    std::vector<double> s(offset.size(), 0.0);
    for (size_t i = 0; i < n; ++i) {
        // A zero slot stays zero, so the offset gives only the axis and direction; its size is
        // dropped. An offset of -4 on X with pitch_cp 0.1 becomes -0.1.
        if (offset[i] == 0.0)
            continue;
        const double sign = offset[i] > 0 ? 1.0 : -1.0;
        double step = p.pitch_cp;
        if (c.mode == MODE_JNTMOVE)
            step = p.pitch_jnt;
        else if (i >= 6 || (jogWristAuxModel(c.model) && (i == 4 || i == 5)))
            step = p.pitch_aux;
        s[i] = sign * step;
    }
    return s;
}

JogCommand stepCommand(const JogCase& c, const std::vector<double>& s, const JogStart& start,
                       const StepSizes& p, bool nearSingular) {
    const bool slow =
        c.model == "RQMY" || c.model == "RQMN" || c.model == "RQMNU" || c.model == "RQMYU";
    const double acc = slow ? 1.0 : 0.2;
    // The flag follows the alarm convention, true meaning the alarm is absent: true keeps the full
    // speed, false turns a pitch_cp_spd of 40 into 16.
    const double f = nearSingular ? 1.0 : 0.4;
    // Joint moves add the rounded step to the reading, pose moves round the sum instead, and tool
    // moves send the step as it is.
    std::vector<double> rs(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        rs[i] = round2(s[i]);
    if (c.mode == MODE_JNTMOVE)
        return jointCommand(c.aux, rs, 1.0, start, p.pitch_jnt_spd, acc);
    const bool rotation = any(s, 3, 6);
    const bool auxiliary = any(s, 6, 10);
    if (rotation) {
        if (!c.tool && jogWristAuxModel(c.model) && (at(s, 4) != 0.0 || at(s, 5) != 0.0))
            return jointCommand(true, rs, 1.0, start, p.pitch_jnt_spd, acc);
        if (c.tool)
            return toolCommand(c.aux, s, p.pitch_cp_spd_rot * f, acc);
        return poseCommand(c.aux, s, 1.0, start, c.aux ? start.flag : 1, true,
                           p.pitch_cp_spd_rot * f, acc);
    }
    if (auxiliary && c.aux)
        return jointCommand(true, rs, 1.0, start, p.pitch_jnt_spd, 0.2);
    if (c.tool)
        return toolCommand(c.aux, s, p.pitch_cp_spd * f, acc);
    return poseCommand(c.aux, s, 1.0, start, c.aux ? start.flag : 1, true, p.pitch_cp_spd * f, acc);
}

}  // namespace pendant
