#include "device/PendantDevices.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gpiod.h>
#include <linux/rtc.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/Log.h"

namespace pendant {

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

std::string errnoText() {
    return std::strerror(errno);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Closes a file descriptor on every path out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

PendantDevices::PendantDevices(DevicePaths paths, ControllerShellFactory shell)
    : paths_(std::move(paths)), shell_(std::move(shell)) {}

// The lines belong to the chip, so they are released before it is closed; a null handle is one
// that was never opened.
PendantDevices::~PendantDevices() {
    std::lock_guard<std::mutex> lock(pinMutex_);
    if (lampLine_)
        gpiod_line_release(lampLine_);
    if (motorLine_)
        gpiod_line_release(motorLine_);
    if (chip_)
        gpiod_chip_close(chip_);
}

// An exception from robotClockSet() leaves through here: pins and sound are then set up and the
// lamp is off, but the half-second vibration pulse is not given.
void PendantDevices::init() {
    {
        std::lock_guard<std::mutex> lock(pinMutex_);
        openPins();
    }
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        openSound();
        // A second init() would otherwise list each file twice and play it twice.
        soundFiles_.clear();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(paths_.soundFolder, ec)) {
            if (entry.is_regular_file(ec) &&
                endsWith(entry.path().filename().string(), "Buzzer_Sound.mp3"))
                soundFiles_.push_back(entry.path().string());
        }
        if (ec)
            LOG_WARNING("buzzer files: cannot list {}: {}", paths_.soundFolder, ec.message());
    }
    servoOff();
    robotClockSet();
    vibrationOn();
    sleepSeconds(0.5);
    vibrationOff();
}

// The caller holds pinMutex_. The flag is set before the attempt, so a chip that failed is not
// tried again and its warning appears once.
void PendantDevices::openPins() {
    if (pinsTried_)
        return;
    pinsTried_ = true;
    chip_ = gpiod_chip_open(paths_.gpioChip.c_str());
    if (!chip_) {
        LOG_WARNING("GPIO chip {} not available ({}): servo lamp and vibration motor are off-line",
                    paths_.gpioChip, errnoText());
        return;
    }
    auto request = [this](unsigned pin) -> gpiod_line* {
        gpiod_line* line = gpiod_chip_get_line(chip_, pin);
        if (!line || gpiod_line_request_output(line, "pendant", 0) != 0) {
            LOG_WARNING("GPIO line {} of {} not available ({})", pin, paths_.gpioChip, errnoText());
            return nullptr;
        }
        return line;
    };
    lampLine_ = request(SERVO_LAMP_PIN);
    motorLine_ = request(VIBRATION_PIN);
}

// The wanted level is stored even when the line is missing or the set fails, so servoLampOn() and
// vibrationIsOn() give the last request, not a measured level.
void PendantDevices::writePin(unsigned pin, bool high) {
    std::lock_guard<std::mutex> lock(pinMutex_);
    openPins();
    gpiod_line* line = pin == SERVO_LAMP_PIN ? lampLine_ : motorLine_;
    if (line && gpiod_line_set_value(line, high ? 1 : 0) != 0)
        LOG_WARNING("GPIO line {}: cannot set ({})", pin, errnoText());
    (pin == SERVO_LAMP_PIN ? lamp_ : motor_).store(high);
}

void PendantDevices::servoOn() {
    LOG_INFO("Servo_ON");
    writePin(SERVO_LAMP_PIN, true);
}

void PendantDevices::servoOff() {
    LOG_INFO("Servo_OFF");
    writePin(SERVO_LAMP_PIN, false);
}

// Prefers the level read from the line and falls back on the remembered one when there is no line
// or the read gives a negative error value. The inner block drops pinMutex_ before servoOn() or
// servoOff(), since writePin() locks it again and a std::mutex locked twice by one thread can
// hang.
void PendantDevices::servoToggle() {
    bool high = lamp_.load();
    {
        std::lock_guard<std::mutex> lock(pinMutex_);
        openPins();
        if (lampLine_) {
            const int v = gpiod_line_get_value(lampLine_);
            if (v >= 0)
                high = v == 1;
        }
    }
    if (high)
        servoOff();
    else
        servoOn();
}

void PendantDevices::vibrationOn() {
    LOG_INFO("Vibration_ON");
    writePin(VIBRATION_PIN, true);
}

void PendantDevices::vibrationOff() {
    LOG_INFO("Vibration_OFF");
    writePin(VIBRATION_PIN, false);
}

void PendantDevices::openSound() {
    if (soundTried_)
        return;
    soundTried_ = true;
    // The audio subsystem brings SDL's event loop, whose SIGINT and SIGTERM handlers would
    // take the program's own: they only queue an event that nothing reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_WARNING("sound not available ({}): the buzzer is silent", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        LOG_WARNING("sound mixer not available ({}): the buzzer is silent", Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    soundReady_ = true;
}

std::vector<std::string> PendantDevices::soundFiles() const {
    std::lock_guard<std::mutex> lock(soundMutex_);
    return soundFiles_;
}

// Blocks until the sound ends or 30 seconds have passed; the caller holds soundMutex_ all that
// time.
void PendantDevices::playFile(const std::string& path) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        LOG_WARNING("Buzzer_Sound: cannot load {}: {}", path, Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music, 1) == 0) {
        // A sound that somehow never reports its end must not hold the alarm forever.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // After a timeout the music is still playing and has to stop before it is freed.
        Mix_HaltMusic();
    } else {
        LOG_WARNING("Buzzer_Sound: cannot play {}: {}", path, Mix_GetError());
    }
    Mix_FreeMusic(music);
}

void PendantDevices::buzzerSound() {
    {
        // One sound at a time: the mixer has one music channel, shared by every caller.
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (soundReady_) {
            for (const auto& f : soundFiles_) {
                playFile(f);
                sleepSeconds(0.1);
            }
        }
    }
    LOG_INFO("Buzzer_Sound");
}

// The motor runs through the second round of sounds and 0.2 s more, so with a silent buzzer it
// still gives a short pulse.
void PendantDevices::deviceToggle() {
    buzzerSound();
    vibrationOn();
    buzzerSound();
    sleepSeconds(0.2);
    vibrationOff();
    sleepSeconds(0.2);
    LOG_INFO("Device_Toggle");
}

std::tm PendantDevices::readClockChip() {
    Fd f{::open(paths_.rtc.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0)
        throw DeviceError("clock " + paths_.rtc + ": " + errnoText());
    rtc_time rt{};
    if (::ioctl(f.fd, RTC_RD_TIME, &rt) != 0)
        throw DeviceError("clock " + paths_.rtc + ": cannot read: " + errnoText());
    // Both structures count years from 1900 and months from 0, so the fields are copied unchanged;
    // weekday, day of the year and daylight saving stay 0.
    std::tm t{};
    t.tm_year = rt.tm_year;
    t.tm_mon = rt.tm_mon;
    t.tm_mday = rt.tm_mday;
    t.tm_hour = rt.tm_hour;
    t.tm_min = rt.tm_min;
    t.tm_sec = rt.tm_sec;
    return t;
}

std::tm PendantDevices::clockOrSystem() {
    try {
        return readClockChip();
    } catch (const DeviceError& e) {
        if (!clockWarned_.exchange(true))
            LOG_WARNING("{}; the system clock is used instead", e.what());
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return t;
    }
}

std::string PendantDevices::rtcRead() {
    std::lock_guard<std::mutex> lock(clockMutex_);
    return clockText(clockOrSystem());
}

// Unlike a read, a write has no fallback and throws DeviceError. March 2024 goes to the driver as
// tm_year 124 and tm_mon 2.
void PendantDevices::rtcWrite(int year, int month, int day, int hour, int minute, int second) {
    std::string readBack;
    {
        std::lock_guard<std::mutex> lock(clockMutex_);
        Fd f{::open(paths_.rtc.c_str(), O_RDONLY | O_CLOEXEC)};
        if (f.fd < 0)
            throw DeviceError("clock " + paths_.rtc + ": " + errnoText());
        rtc_time rt{};
        rt.tm_year = year - 1900;
        rt.tm_mon = month - 1;
        rt.tm_mday = day;
        rt.tm_hour = hour;
        rt.tm_min = minute;
        rt.tm_sec = second;
        rt.tm_wday = 0;
        rt.tm_isdst = 0;
        if (::ioctl(f.fd, RTC_SET_TIME, &rt) != 0)
            throw DeviceError("clock " + paths_.rtc + ": cannot set: " + errnoText());
        readBack = clockText(readClockChip());
    }
    LOG_INFO("RTC1307_TimeWrite {}", readBack);
}

void PendantDevices::robotClockSet() {
    std::tm t{};
    {
        std::lock_guard<std::mutex> lock(clockMutex_);
        t = clockOrSystem();
    }
    robotClockSetTo(t);
}

void PendantDevices::robotClockSetTo(const std::tm& t) {
    if (!shell_)
        throw DeviceError("no SSH connection to the controller for its clock");
    auto shell = shell_();
    const std::string date = robotDateText(t, false), time = robotTimeText(t, false);
    LOG_INFO("Linux [{}-{}]", date, time);
    setControllerClock(*shell, date, time);
}

// Blocks for the sample time. 5 ticks at 100 per second over 0.1 s give 5 / 100 / 0.1 * 100 = 50
// percent; several busy threads can push the result above 100.
double PendantDevices::processCpuPercent(double sampleSeconds) {
    auto ticks = []() -> double {
        std::ifstream in("/proc/self/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Fields after the command name, which may itself hold blanks and parentheses.
        const auto close = all.rfind(')');
        if (close == std::string::npos)
            return 0;
        // Skips the parenthesis and the blank after it, so the first value read is field 3, and
        // fields 14 and 15 are the user and system time in ticks.
        std::istringstream rest(all.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; rest >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15) {
                stime = std::stod(field);
                break;
            }
        }
        return utime + stime;
    };
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ticks();
    sleepSeconds(sampleSeconds);
    const double c1 = ticks();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (wall <= 0 || hz <= 0)
        return 0;
    return (c1 - c0) / hz / wall * 100.0;
}

// The second number in statm counts pages: 2560 pages of 4096 bytes are 10485760 bytes. A file
// that cannot be read gives 0.
double PendantDevices::residentBytes() {
    std::ifstream in("/proc/self/statm");
    double size = 0, resident = 0;
    in >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Takes at least kCpuSampleSeconds because of the CPU sample. A DeviceError from the temperature
// leaves "0" in place and does not stop the other figures.
PendantFigures PendantDevices::information() {
    std::string temperature = "0";
    {
        std::ifstream in(paths_.thermal);
        std::string line;
        try {
            if (!in || !std::getline(in, line))
                throw DeviceError("thermal file " + paths_.thermal + " cannot be read");
            temperature = figureText(thermalDegrees(line));
        } catch (const DeviceError& e) {
            if (!thermalWarned_.exchange(true))
                LOG_WARNING("{}", e.what());
        }
    }
    const std::string cpu = figureText(processCpuPercent(kCpuSampleSeconds));
    const std::string memory = figureText(residentBytes() / 1073741824.0);
    return {temperature, cpu, cpu, memory};
}

}  // namespace pendant
