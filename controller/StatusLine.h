#pragma once

// The controller's status line (printed by its position script) and the rules that turn
// its fields into what the pendant shows.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "controller/ModelTable.h"

namespace pendant {

inline constexpr int kStatusLineFields = 49;

class StatusLineError : public std::runtime_error {
  public:
    // `fault` names the fault without the value that caused it ("field 3: not a number"),
    // so that a fault that lasts with changing values is one fault.
    StatusLineError(const std::string& what, std::string fault)
        : std::runtime_error(what), fault_(std::move(fault)) {}
    explicit StatusLineError(const std::string& what) : StatusLineError(what, what) {}
    const std::string& fault() const { return fault_; }

  private:
    std::string fault_;
};

// The largest magnitude a real of the status line may have: a million mm or degrees is
// no position of any robot the pendant serves.
inline constexpr double kStatusLineMaxReal = 1e6;

struct StatusLine {
    std::array<double, 6> pose{};  // X, Y, Z (mm), RZ, RY, RX (degrees)
    long long posture = 0;
    long long crossover = 0;                // multi-turn counter
    std::array<double, 8> joints{};         // J1..J8
    std::array<long long, 3> checkFlags{};  // singular point, speed limit, joint angle limit
    long long servoWord = 0;                // bit 0 servo on, bit 1 emergency stop
    long long statusWord = 0;               // bits 4-7 system status, bits 8-15 error code
    long long armIo = 0;
    std::string model, serial, mcsVersion, mcsBuild;
    std::array<long long, 5> registers{};  // IN_RL, IN_RH, IN_X1, IN_X2, OUT_RL
    long long digitalIo = 0;
    std::string teachModeFile;
    long long externalIn = 0, externalOut = 0;
    std::array<long long, 8> assignedOutputs{};
    std::array<double, 4> aux{};
    long long coordinate = 0;
    long long numAxes = 0;

    bool servoOn() const { return (servoWord & 1) != 0; }
    int emergencyStop() const { return (servoWord >> 1) & 1; }
    int systemStatus() const { return static_cast<int>((statusWord >> 4) & 0xF); }
    int errorCode() const { return static_cast<int>((statusWord >> 8) & 0xFF); }
};

// Splits at commas (a trailing line end is dropped) and converts each field. Throws
// StatusLineError naming the field for too few fields, a field that is not a decimal number
// (reals: no "nan", "inf" or hexadecimal form) or a number outside its field's range: reals
// within kStatusLineMaxReal; the servo word 0 to 3, the status word 0 to 0xFFFF, the
// registers 0 to 255 (8-bit images), the I/O words 32 bits (signed or not), the axis count
// 0 to 8, every other integer a signed 32-bit value.
StatusLine parseStatusLine(std::string_view line);

struct McsVersion {
    std::string text;  // v1.5.0-3 gives v150
    int number = 0;    // 150
};
// Throws StatusLineError when the version has no number after its first character.
McsVersion mcsVersion(const std::string& field);
// The version text alone (up to the first "-", without dots); never throws.
std::string mcsVersionText(const std::string& field);
// Versions that keep their shared-memory layout in SHMDEF.json.
bool needsShmdefTest(int number);

// "%0.3f"
std::string positionText(double v);
// "0x" and six upper-case hex digits.
std::string crossoverText(long long counter);
// What auxiliary axis `index` (0..3) shows: axis 2 of RQMNU arrives in milliradians.
double auxShown(const std::string& code, int index, double value);

// The position record as the teach data working set keeps it: X, Y, Z, RZ, RY, RX, posture,
// crossover counter, J1..J8, auxiliary 1..4, coordinate system number.
using PositionRecord = std::array<double, 21>;
PositionRecord positionRecord(const StatusLine& s);

// The digital I/O word: HUV keeps it in its external output word.
long long digitalIoWord(const std::string& code, const StatusLine& s);

struct Registers {
    int I_ID10 = 0, I_ENABLE = 0, I_SVON21 = 0, I_EMS21 = 0, I_CPU_MODE21 = 0;
    int I_JOG_REMOTE = 0, I_JOG_TEACH = 0, I_DOOR21 = 0, I_MODE21 = 0;
    int O_HS_EN21 = 0, O_SVEN = 0, O_READY = 0;
    // bit 3 IN_X2.0, bit 2 IN_X1.0, bits 1-0 IN_RL.1-0
    int hardwareVersion = 0;
};
Registers decodeRegisters(const StatusLine& s);

}  // namespace pendant
