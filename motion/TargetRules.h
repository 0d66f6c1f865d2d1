#pragma once

// The move-to and path-check rules that need neither threads nor widgets: field texts to
// numbers, the number formats of the target table, the arrival rules, `align_val`, the model
// groups and the home table, and one fresh position reading.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controller/Results.h"

namespace pendant {

class Robot;

// A field text as a finite number: digits, one sign, one point and an exponent only; empty
// text, "nan", "inf", commas, trailing text and values out of range ("1e400") give none.
std::optional<double> fieldNumber(const std::string& text);
// A whole number in the same strict form ("5", "-1"); "5.0" is accepted, "5.5" is not.
std::optional<long long> fieldInteger(const std::string& text);
// The crossover counter text "0x" followed by six to eight hex digits, as its integer.
std::optional<long long> counterValue(const std::string& text);

std::string fmt3(double v);                // "%0.3f"
std::string counterText(long long value);  // "0x" + "%06X"
double roundTo(double v, int decimals);

double align_val(double v);

// Arrival rules; references are the targets, readings the fresh position.
bool positionMatch(double reading, double reference);  // one of x, y, z
bool angleMatch(double reading, double reference);     // rz, ry, rx, aux1..aux4 (wraps ±360)
bool jointMatch(double reading, double reference, bool roundReference = true);
bool homeMatch(double reading);
bool handAligned(double ry, double rx);

// Models with auxiliary axes (the "x" commands).
bool auxModel(const std::string& model);
// RQMY, RQMN, RQMNU, RQMYU: acceleration and deceleration 1.0 for the path check and the
// hand alignment (0.4 elsewhere).
bool slowRampModel(const std::string& model);
double rampFor(const std::string& model);

inline constexpr long long kIkAll = 0x11111111;
inline constexpr long long kIkArm = 0x11000000;
inline constexpr long long kIkFree = 0xFF000000;
inline constexpr double kMoveRamp = 0.4;

// One command on the channel: the catalogue operation's name and its arguments in pendant
// units and order.
struct MoveCommand {
    std::string name;
    std::vector<Number> args;
};

// A fresh `get_position`. `counter` is only meaningful when `withCounter` (the _mt reading
// succeeded; the plain fallback has none).
struct Reading {
    std::array<double, 6> pose{};
    int posture = 0;
    int flag = 1;
    long long counter = 0;
    bool withCounter = false;
    std::array<double, 4> aux{};
    std::array<double, 8> joints{};
};
// None when a reading was refused or the channel failed.
std::optional<Reading> readPosition(Robot& rb, bool aux);

// The home move of a model from the joints read at the press, and the joints (0-based)
// that `check_arrived_home` checks at 0.
struct HomeMove {
    MoveCommand command;
    std::vector<int> checked;
};
HomeMove homeMove(const std::string& model, const std::array<double, 8>& joints, double speed);
bool atHome(const std::string& model, const Reading& r);

}  // namespace pendant
