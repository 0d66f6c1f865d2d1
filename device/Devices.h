#pragma once

// The pendant's hardware: servo lamp, vibration motor, buzzer, the DS1307 clock, the
// controller's clock and the pendant's own figures. Free functions callable from any
// thread; they work on one process-wide `Devices` chosen by `settings().deviceForm`.

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Settings.h"

namespace pendant {

inline constexpr unsigned SERVO_LAMP_PIN = 22;  // BCM number, high = lamp on
inline constexpr unsigned VIBRATION_PIN = 10;   // BCM number, high = motor on
inline constexpr double TEMPERATURE_WARNING = 73.0;

class DeviceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the pendant form finds its hardware. Tests point these at files of their own.
struct DevicePaths {
    std::string gpioChip = "/dev/gpiochip0";
    std::string rtc = "/dev/rtc0";
    std::string thermal = "/sys/class/thermal/thermal_zone0/temp";
    std::string soundFolder = ".";  // holds the "...Buzzer_Sound.mp3" files
};

// A root session on the controller host, used to set its clock. run() returns the first
// line the command prints and throws on an SSH failure.
class ControllerShell {
  public:
    virtual ~ControllerShell() = default;
    virtual std::string run(const std::string& command) = 0;
};
using ControllerShellFactory = std::function<std::unique_ptr<ControllerShell>()>;

// Pendant figures as texts: temperature, CPU figure, CPU figure again, memory (GiB).
// kNoFigure stands for a figure the device form has no source for.
using PendantFigures = std::array<std::string, 4>;
inline const std::string kNoFigure = "-";

class Devices {
  public:
    virtual ~Devices() = default;
    virtual DeviceForm form() const = 0;
    virtual void init() = 0;
    virtual void servoOn() = 0;
    virtual void servoOff() = 0;
    virtual void servoToggle() = 0;
    virtual void vibrationOn() = 0;
    virtual void vibrationOff() = 0;
    virtual void buzzerSound() = 0;
    virtual void deviceToggle() = 0;
    virtual void rtcWrite(int year, int month, int day, int hour, int minute, int second) = 0;
    virtual std::string rtcRead() = 0;
    virtual void robotClockSet() = 0;
    // Sets the controller's clock to `t` (its date and time fields), in this form's command
    // texts; robotClockSet is this with the pendant's own clock.
    virtual void robotClockSetTo(const std::tm& t) = 0;
    virtual PendantFigures information() = 0;
    // What the pins were last set to (also when the board's pins are missing).
    virtual bool servoLampOn() const = 0;
    virtual bool vibrationIsOn() const = 0;
    // The buzzer files collected by init(), in folder listing order.
    virtual std::vector<std::string> soundFiles() const = 0;
};

std::unique_ptr<Devices> makeDevices(DeviceForm form, DevicePaths paths = {},
                                     ControllerShellFactory shell = {});

// The process-wide devices. Settings, paths and the shell factory are taken at the first
// use; set them before that (the entry does, tests may install their own).
Devices& devices();
void setDevicePaths(const DevicePaths& paths);
void setControllerShellFactory(ControllerShellFactory factory);
void installDevices(std::unique_ptr<Devices> d);  // before any thread uses them

void Device_init();
void Servo_ON();
void Servo_OFF();
void Servo_Toggle();
void Vibration_ON();
void Vibration_OFF();
void Buzzer_Sound();
void Device_Toggle();
void RTC1307_TimeWrite(int year, int month, int day, int hour, int minute, int second);
std::string RTC1307_TimeRead();
void RobotRTC_Set();
// The controller's clock to the given date and time (the settings page's fields).
void RobotRTC_SetTo(int year, int month, int day, int hour, int minute, int second);
PendantFigures TP_information();

// Texts of the clock commands.
std::string clockText(const std::tm& t);                   // 2024-01-05 09:03:07
std::string robotDateText(const std::tm& t, bool padded);  // 2024.1.5 or 2024.01.05
std::string robotTimeText(const std::tm& t, bool padded);  // 9:3:7 or 09:03:07
std::vector<std::string> robotClockCommands(const std::string& date, const std::string& time);
// Sets the controller's clock: the three commands in order; logs "Robot %s".
void setControllerClock(ControllerShell& shell, const std::string& date, const std::string& time);

// A figure as the pendant has always shown it: rounded to 2 decimals, shortest form with
// at least one decimal (48.31, 73.0, 0.05).
std::string figureText(double value);
// Millidegrees text of the thermal file to degrees rounded to 2 decimals; throws on junk.
double thermalDegrees(const std::string& firstLine);

}  // namespace pendant
