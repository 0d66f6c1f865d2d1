#include "device/Devices.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "device/PendantDevices.h"

namespace pendant {

namespace {

// Hardware functions do nothing; the clock is the computer's.
class DesktopDevices : public Devices {
  public:
    explicit DesktopDevices(ControllerShellFactory shell) : shell_(std::move(shell)) {}

    DeviceForm form() const override { return DeviceForm::Desktop; }
    void init() override { robotClockSet(); }
    void servoOn() override {}
    void servoOff() override {}
    void servoToggle() override {}
    void vibrationOn() override {}
    void vibrationOff() override {}
    void buzzerSound() override {}
    void deviceToggle() override {}
    void rtcWrite(int, int, int, int, int, int) override {}
    std::string rtcRead() override {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return clockText(t);
    }
    void robotClockSet() override {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        robotClockSetTo(t);
    }
    void robotClockSetTo(const std::tm& t) override {
        if (!shell_)
            throw DeviceError("no SSH connection to the controller for its clock");
        auto shell = shell_();
        const std::string date = robotDateText(t, true), time = robotTimeText(t, true);
        LOG_INFO("Window [{}-{}]", date, time);
        setControllerClock(*shell, date, time);
    }
    // No temperature sensor and no board CPU figure here; the memory is the process's own.
    // The pause of the pendant form's CPU sample keeps the poller at the board's rhythm, so
    // that figures taken on a desktop predict the board's.
    PendantFigures information() override {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(PendantDevices::kCpuSampleSeconds));
        return {kNoFigure, kNoFigure, kNoFigure,
                figureText(PendantDevices::residentBytes() / 1073741824.0)};
    }
    bool servoLampOn() const override { return false; }
    bool vibrationIsOn() const override { return false; }
    std::vector<std::string> soundFiles() const override { return {}; }

  private:
    ControllerShellFactory shell_;
};

// Guards gPaths, gShell and each store to gDevices; devices() loads the pointer without it first,
// so calls after the first stay lock-free.
std::mutex gSetupMutex;
DevicePaths gPaths;
ControllerShellFactory gShell;
// Never destroyed: detached workers may still be inside a call when the process ends.
std::atomic<Devices*> gDevices{nullptr};

}  // namespace

std::unique_ptr<Devices> makeDevices(DeviceForm form, DevicePaths paths,
                                     ControllerShellFactory shell) {
    if (form == DeviceForm::Pendant)
        return std::make_unique<PendantDevices>(std::move(paths), std::move(shell));
    return std::make_unique<DesktopDevices>(std::move(shell));
}

// The second load under the lock is needed because another thread may have built the object while
// this one waited. Construction runs with gSetupMutex held, so a constructor that called devices()
// or a setter here would deadlock. If construction throws, the pointer stays null and the next
// call tries again.
Devices& devices() {
    Devices* d = gDevices.load();
    if (d)
        return *d;
    std::lock_guard<std::mutex> lock(gSetupMutex);
    d = gDevices.load();
    if (!d) {
        d = makeDevices(settings().deviceForm, gPaths, gShell).release();
        gDevices.store(d);
    }
    return *d;
}

// Has no effect on devices already built, since the paths are handed over at construction.
void setDevicePaths(const DevicePaths& paths) {
    std::lock_guard<std::mutex> lock(gSetupMutex);
    gPaths = paths;
}

void setControllerShellFactory(ControllerShellFactory factory) {
    std::lock_guard<std::mutex> lock(gSetupMutex);
    gShell = std::move(factory);
}

// References already obtained from devices() keep pointing at the replaced object. Installing null
// makes the next devices() call build from the settings again.
void installDevices(std::unique_ptr<Devices> d) {
    std::lock_guard<std::mutex> lock(gSetupMutex);
    // The one replaced stays alive on purpose (see gDevices).
    gDevices.store(d.release());
}

void Device_init() {
    devices().init();
}
void Servo_ON() {
    devices().servoOn();
}
void Servo_OFF() {
    devices().servoOff();
}
void Servo_Toggle() {
    devices().servoToggle();
}
void Vibration_ON() {
    devices().vibrationOn();
}
void Vibration_OFF() {
    devices().vibrationOff();
}
void Buzzer_Sound() {
    devices().buzzerSound();
}
void Device_Toggle() {
    devices().deviceToggle();
}
void RTC1307_TimeWrite(int year, int month, int day, int hour, int minute, int second) {
    devices().rtcWrite(year, month, day, hour, minute, second);
}
std::string RTC1307_TimeRead() {
    return devices().rtcRead();
}
void RobotRTC_Set() {
    devices().robotClockSet();
}
void RobotRTC_SetTo(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    devices().robotClockSetTo(t);
}
PendantFigures TP_information() {
    return devices().information();
}

// A tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as 2024-01.
std::string clockText(const std::tm& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::string robotDateText(const std::tm& t, bool padded) {
    char buf[64];
    std::snprintf(buf, sizeof buf, padded ? "%04d.%02d.%02d" : "%d.%d.%d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string robotTimeText(const std::tm& t, bool padded) {
    char buf[64];
    std::snprintf(buf, sizeof buf, padded ? "%02d:%02d:%02d" : "%d:%d:%d", t.tm_hour, t.tm_min,
                  t.tm_sec);
    return buf;
}

// setControllerClock() picks these by index, so their order is fixed: set the system clock, copy
// it to the hardware clock, print the result.
std::vector<std::string> robotClockCommands(const std::string& date, const std::string& time) {
    return {"date -s" + date + "-" + time, "/sbin/hwclock -w", "date +%Y-%m-%d-%T"};
}

void setControllerClock(ControllerShell& shell, const std::string& date, const std::string& time) {
    // In order and each to its end: the hardware clock must take the time just set.
    const auto cmds = robotClockCommands(date, time);
    // A throw from run() skips the commands after it, so a failed set never reaches the hardware
    // clock.
    shell.run(cmds[0]);
    shell.run(cmds[1]);
    const std::string now = shell.run(cmds[2]);
    LOG_INFO("Robot {}", now);
}

// NaN and infinities become "0.0".
std::string figureText(double value) {
    if (!std::isfinite(value))
        return "0.0";
    double r = std::round(value * 100.0) / 100.0;
    // -0.001 rounds to -0.0, which compares equal to 0.0 and is replaced by the positive zero.
    if (r == 0.0)
        r = 0.0;  // no "-0.0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    // Stops at the digit after the point: "73.00" becomes "73.0", "0.50" becomes "0.5", and
    // "48.31" is left alone.
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
}

// "48312" gives 48.312, rounded to 48.31. Empty text makes stod throw, which is turned into
// DeviceError.
double thermalDegrees(const std::string& firstLine) {
    std::size_t used = 0;
    double milli = 0;
    try {
        milli = std::stod(firstLine, &used);
    } catch (const std::exception&) {
        throw DeviceError("thermal file holds no number: \"" + firstLine + "\"");
    }
    // stod stops quietly at the first character it cannot use, so the rest is checked here:
    // trailing white space passes, "48312x" throws.
    for (std::size_t i = used; i < firstLine.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(firstLine[i])))
            throw DeviceError("thermal file holds no number: \"" + firstLine + "\"");
    return std::round(milli / 1000.0 * 100.0) / 100.0;
}

}  // namespace pendant
