#pragma once

// The jog engine's tables, free of threads and widgets: the offset vector of a button, the
// model's jog increments, the command of one continuous-jog segment and of one step move.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controller/Results.h"

namespace pendant {

// Models with auxiliary axes (the "x" commands, 10-value Cartesian and 8-value joint vectors).
bool jogAuxModel(const std::string& model);
// RQMY, RQMN and RQMNU: Aux1 (and on RQMNU Aux2) ride on the wrist's Ry and Rx slots.
bool jogWristAuxModel(const std::string& model);
bool jogHalfSpeedModel(const std::string& model);  // PNB, PWB

struct JogIncrements {
    double xyz = 0;
    double rot = 0;
    double jnt = 0;
};
// The model table of increments; none for the models that keep what is set.
std::optional<JogIncrements> modelIncrements(const std::string& model);
// Values of a jog-setting file: each one finite and above 0.
bool validIncrements(const JogIncrements& v);

// The vector slot of an axis name ("X".."Rx", "Aux1".."Aux4", "J1".."J8") on a model, or -1.
int jogSlot(const std::string& model, const std::string& axis);
// kind "linear" (10 values) or "joint" (8 values); one slot is sign times the increment.
std::vector<double> make_jog_value(const std::string& model, const std::string& kind, int sign,
                                   const std::string& axis, const JogIncrements& inc);

// One command on the channel: the catalogue operation's name and its arguments in pendant
// units and order.
struct JogCommand {
    std::string name;
    std::vector<Number> args;
};

// The readings taken at the press: the start of every segment.
struct JogStart {
    std::array<double, 6> pose{};  // X, Y, Z, Rz, Ry, Rx
    int posture = 0;
    int flag = 1;
    std::array<double, 4> aux{};
    std::array<double, 8> joints{};
};

struct JogSpeeds {
    double jog_cp_spd = 20.0;
    double jog_cp_spd_rot = 0.02;
    double jnt_spd = 2.0;
};

struct JogCase {
    std::string model;
    bool aux = false;   // auxiliary-axis model
    bool tool = false;  // a tool is selected
    int mode = 1;       // MODE_CPMOVE or MODE_JNTMOVE
};

// Segment k (1 for the first) of a continuous jog with offset vector d (10 Cartesian or 8
// joint values), acceleration and deceleration 0.0.
JogCommand jogSegment(const JogCase& c, const std::vector<double>& d, int k, const JogStart& s,
                      const JogSpeeds& v, bool lowSpeed);

struct StepSizes {
    double pitch_cp = 0.1;
    double pitch_aux = 0.1;
    double pitch_jnt = 0.1;
    double pitch_cp_spd = 40;
    double pitch_cp_spd_rot = 0.002;
    double pitch_jnt_spd = 10;
};

// The step vector of a press: every slot the offset uses gets the step with its sign.
std::vector<double> stepVector(const JogCase& c, const std::vector<double>& offset,
                               const StepSizes& p);
// The one command of a step move; nearSingular false scales the Cartesian speeds by 0.4.
JogCommand stepCommand(const JogCase& c, const std::vector<double>& s, const JogStart& start,
                       const StepSizes& p, bool nearSingular);

}  // namespace pendant
