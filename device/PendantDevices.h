#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "device/Devices.h"

struct gpiod_chip;
struct gpiod_line;

namespace pendant {

// The board's hardware. Parts that are missing (no GPIO chip, no sound device, no clock
// chip) are reported once in the log and then left out, so the pendant still runs: the
// lamp and motor states are remembered, the buzzer stays silent and the clock falls back
// to the system clock for reading. Writing the clock without its chip is an error.
class PendantDevices : public Devices {
  public:
    PendantDevices(DevicePaths paths, ControllerShellFactory shell);
    ~PendantDevices() override;

    DeviceForm form() const override { return DeviceForm::Pendant; }
    void init() override;
    void servoOn() override;
    void servoOff() override;
    void servoToggle() override;
    void vibrationOn() override;
    void vibrationOff() override;
    void buzzerSound() override;
    void deviceToggle() override;
    void rtcWrite(int year, int month, int day, int hour, int minute, int second) override;
    std::string rtcRead() override;
    void robotClockSet() override;
    void robotClockSetTo(const std::tm& t) override;
    PendantFigures information() override;
    bool servoLampOn() const override { return lamp_.load(); }
    bool vibrationIsOn() const override { return motor_.load(); }
    std::vector<std::string> soundFiles() const override;

    // Reads the DS1307 through the kernel driver; throws DeviceError when it cannot.
    std::tm readClockChip();
    // How long information() samples the CPU use.
    static constexpr double kCpuSampleSeconds = 0.1;
    // CPU use of this process in percent over `sampleSeconds`.
    static double processCpuPercent(double sampleSeconds);
    // Resident memory of this process in bytes.
    static double residentBytes();

  private:
    // The clock chip's time, or the system clock's after one warning; clockMutex_ held.
    std::tm clockOrSystem();
    void openPins();
    void writePin(unsigned pin, bool high);
    void openSound();
    void playFile(const std::string& path);

    const DevicePaths paths_;
    const ControllerShellFactory shell_;

    std::mutex pinMutex_;
    bool pinsTried_ = false;
    gpiod_chip* chip_ = nullptr;
    gpiod_line* lampLine_ = nullptr;
    gpiod_line* motorLine_ = nullptr;
    std::atomic<bool> lamp_{false};
    std::atomic<bool> motor_{false};

    mutable std::mutex soundMutex_;
    bool soundTried_ = false;
    bool soundReady_ = false;
    std::vector<std::string> soundFiles_;

    std::mutex clockMutex_;
    std::atomic<bool> clockWarned_{false};
    std::atomic<bool> thermalWarned_{false};
};

}  // namespace pendant
