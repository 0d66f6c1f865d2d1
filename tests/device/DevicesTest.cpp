/*
 * Exercises the devices built by makeDevices in their Pendant and Desktop forms on a machine
 * without the pendant's hardware, and the helpers that turn figures and times into text. The board
 * is made absent by pointing its paths into a temporary folder, and a fake shell stands in for the
 * controller session. Results are read from return values, from the commands the shell recorded
 * and from captured log lines. A LogCapture has to exist before the call whose lines are checked,
 * so it is created just ahead of it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "base/Log.h"
#include "device/Devices.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;

// SDL picks its audio driver once per process: the dummy one lets the mixer open here.
const bool kDummyAudio = ::setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;

// Records commands in a list owned by the test, which must outlive the shell. The devices own the
// shell itself, so the test could not look inside it afterwards.
class FakeShell : public ControllerShell {
  public:
    explicit FakeShell(std::vector<std::string>* seen) : seen_(seen) {}
    std::string run(const std::string& command) override {
        seen_->push_back(command);
        // The same answer is given to any command. Its text is what the init test later looks for
        // after "Robot" in the log.
        return "2024-01-05-09:03:07";
    }

  private:
    std::vector<std::string>* seen_;
};

// A folder of its own for each object, deleted with its content at the end. The process number
// keeps parallel test runs apart, and the counter keeps objects within one run apart.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("pendant-device-" + std::to_string(::getpid()) + "-" + std::to_string(count()++));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& count() {
        static int c = 0;
        return c;
    }
    std::string file(const std::string& name, const std::string& content) const {
        // The stream is a temporary that closes at the end of this statement, so the content is
        // written before the path is returned. An existing file of that name is replaced.
        std::ofstream(path / name) << content;
        return (path / name).string();
    }
};

// Board paths that do not exist on a build machine.
DevicePaths missingBoard(const TempDir& d) {
    DevicePaths p;
    p.gpioChip = (d.path / "gpiochip0").string();
    p.rtc = (d.path / "rtc0").string();
    p.thermal = (d.path / "temp").string();
    // Unlike the other three paths, this folder exists. It has no sound files unless a test puts
    // some in.
    p.soundFolder = d.path.string();
    return p;
}

TEST(DeviceTexts, Figures) {
    // Figures are rounded to two decimals, and a final zero is dropped as long as one decimal
    // remains: 12.345678 gives "12.35" and 73 gives "73.0". A value that rounds to zero loses its
    // minus sign.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{48.312, "48.31"}, {73.0, "73.0"}, {72.99, "72.99"}, {0.05, "0.05"},
                 {48.3, "48.3"},    {0.0, "0.0"},   {-0.001, "0.0"},  {12.345678, "12.35"}};
    for (const auto& c : cases)
        EXPECT_EQ(figureText(c.value), c.text) << c.value;
}

TEST(DeviceTexts, ThermalFile) {
    // The file holds thousandths of a degree: 48312 is 48.312, rounded to 48.31. A newline at the
    // end is accepted, but empty text or letters after the digits throw.
    EXPECT_DOUBLE_EQ(thermalDegrees("48312"), 48.31);
    EXPECT_DOUBLE_EQ(thermalDegrees("73000\n"), 73.0);
    EXPECT_DOUBLE_EQ(thermalDegrees("72990"), 72.99);
    EXPECT_EQ(figureText(thermalDegrees("73000")), "73.0");
    for (const char* junk : {"", "hot", "48312x", "  "})
        EXPECT_THROW(thermalDegrees(junk), DeviceError) << junk;
}

TEST(DeviceTexts, ClockTexts) {
    std::tm t{};
    // A std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    t.tm_year = 124, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 3, t.tm_sec = 7;
    EXPECT_EQ(clockText(t), "2024-01-05 09:03:07");
    // The flag chooses zero padding: without it the date is "2024.1.5", with it "2024.01.05".
    EXPECT_EQ(robotDateText(t, false), "2024.1.5");
    EXPECT_EQ(robotTimeText(t, false), "9:3:7");
    EXPECT_EQ(robotDateText(t, true), "2024.01.05");
    EXPECT_EQ(robotTimeText(t, true), "09:03:07");

    std::tm e{};
    e.tm_year = 124, e.tm_mon = 11, e.tm_mday = 31, e.tm_hour = 23, e.tm_min = 59, e.tm_sec = 59;
    // The order matters: the system clock is set first, then copied to the hardware clock, then
    // read back.
    EXPECT_EQ(robotClockCommands(robotDateText(e, false), robotTimeText(e, false)),
              (std::vector<std::string>{"date -s2024.12.31-23:59:59", "/sbin/hwclock -w",
                                        "date +%Y-%m-%d-%T"}));
}

// The board form on a machine without the board: lamp and motor are remembered, the alarm
// still pulses the motor, the clock is read from the system and the controller clock set.
TEST(PendantForm, DegradesWithoutBoard) {
    TempDir dir;
    std::vector<std::string> commands;
    auto d = makeDevices(DeviceForm::Pendant, missingBoard(dir),
                         [&] { return std::make_unique<FakeShell>(&commands); });
    LogCapture log;
    d->init();
    EXPECT_TRUE(log.has("GPIO chip"));
    EXPECT_FALSE(d->servoLampOn());
    EXPECT_FALSE(d->vibrationIsOn());
    EXPECT_TRUE(d->soundFiles().empty());
    // The assertion stops the test here if commands are missing, because the next check indexes
    // the list.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(std::regex_match(
        commands[0], std::regex(R"(date -s\d{4}\.\d{1,2}\.\d{1,2}-\d{1,2}:\d{1,2}:\d{1,2})")))
        << commands[0];
    EXPECT_TRUE(log.has("Linux ["));
    EXPECT_TRUE(log.has("Robot 2024-01-05-09:03:07"));

    d->servoToggle();
    EXPECT_TRUE(d->servoLampOn());
    d->servoToggle();
    EXPECT_FALSE(d->servoLampOn());

    LogCapture alarm;
    d->deviceToggle();
    // The exact order is checked: the motor goes on between two buzzer calls and is off again
    // before the toggle writes its own line.
    EXPECT_EQ(alarm.lines(),
              (std::vector<std::string>{"Buzzer_Sound", "Vibration_ON", "Buzzer_Sound",
                                        "Vibration_OFF", "Device_Toggle"}));
    EXPECT_FALSE(d->vibrationIsOn());

    EXPECT_TRUE(
        std::regex_match(d->rtcRead(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST(PendantForm, ClockWriteWithoutChipFails) {
    TempDir dir;
    auto paths = missingBoard(dir);
    auto d = makeDevices(DeviceForm::Pendant, paths);
    EXPECT_THROW(d->rtcWrite(2024, 1, 5, 9, 3, 7), DeviceError);
    // A file that is not a clock device answers the ioctl with an error.
    paths.rtc = dir.file("rtc-file", "x");
    // This time the path can be opened, so the failure comes from the later step and must still
    // arrive as a DeviceError.
    auto f = makeDevices(DeviceForm::Pendant, paths);
    EXPECT_THROW(f->rtcWrite(2024, 1, 5, 9, 3, 7), DeviceError);
    // Without a controller session the clock cannot be set.
    EXPECT_THROW(f->robotClockSet(), DeviceError);
}

TEST(PendantForm, ShellFailureReachesCaller) {
    TempDir dir;
    auto d = makeDevices(DeviceForm::Pendant, missingBoard(dir),
                         []() -> std::unique_ptr<ControllerShell> {
                             // The return type is written out because a body that only throws
                             // would otherwise give the lambda the type void.
                             throw std::runtime_error("ssh: connection refused");
                         });
    EXPECT_THROW(d->robotClockSet(), std::runtime_error);
}

TEST(PendantForm, Figures) {
    TempDir dir;
    auto paths = missingBoard(dir);
    // With no thermal file the temperature reads "0", so a missing sensor does not stop the other
    // figures.
    auto missing = makeDevices(DeviceForm::Pendant, paths)->information();
    EXPECT_EQ(missing[0], "0");

    struct Case {
        const char* file;
        const char* text;
    } cases[] = {{"48312\n", "48.31"}, {"73000\n", "73.0"}, {"72990", "72.99"}, {"junk", "0"}};
    for (const auto& c : cases) {
        // Each round rewrites the same file and builds new devices. For "junk" the figure falls
        // back to "0", although thermalDegrees itself throws on text that is no number.
        paths.thermal = dir.file("temp", c.file);
        const auto f = makeDevices(DeviceForm::Pendant, paths)->information();
        EXPECT_EQ(f[0], c.text);
        EXPECT_EQ(f[1], f[2]);
        // std::stod throws on text without a number, so this also checks that the figure can be
        // read as one.
        EXPECT_GE(std::stod(f[1]), 0.0);
        EXPECT_GT(std::stod(f[3]), 0.0 - 1e-9);
    }
}

TEST(PendantForm, SoundFilesCollectedAndBadOnesSkipped) {
    ASSERT_TRUE(kDummyAudio);
    TempDir dir;
    // The files are picked by how their names end: the two ending in "Buzzer_Sound.mp3" count,
    // while the .bak copy and other.mp3 do not.
    dir.file("aBuzzer_Sound.mp3", "not a sound");
    dir.file("bBuzzer_Sound.mp3", "not a sound either");
    dir.file("Buzzer_Sound.mp3.bak", "");
    dir.file("other.mp3", "");
    std::vector<std::string> commands;
    auto d = makeDevices(DeviceForm::Pendant, missingBoard(dir),
                         [&] { return std::make_unique<FakeShell>(&commands); });
    LogCapture log;
    d->init();
    auto files = d->soundFiles();
    // A folder is read in no fixed order, so the list is sorted before its entries are compared by
    // position.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename(), "aBuzzer_Sound.mp3");
    EXPECT_EQ(fs::path(files[1]).filename(), "bBuzzer_Sound.mp3");
    d->buzzerSound();
    EXPECT_TRUE(log.has("cannot load"));
    // Either the mixer is there and both files fail to load, or the sound is reported off.
    EXPECT_TRUE(log.has("cannot load") || log.has("not available")) << log.lines().size();
    EXPECT_EQ(log.lines().back(), "Buzzer_Sound");
}

// This form sets the controller's clock at init, but its lamp stays off after servoOn and no
// "Servo_ON" is logged. Three figures are "-", and the fourth is a real value.
TEST(DesktopForm, ClockOnlyAndZeroFigures) {
    std::vector<std::string> commands;
    auto d = makeDevices(DeviceForm::Desktop, {},
                         [&] { return std::make_unique<FakeShell>(&commands); });
    LogCapture log;
    d->init();
    d->servoOn();
    d->deviceToggle();
    EXPECT_FALSE(d->servoLampOn());
    ASSERT_EQ(commands.size(), 3u);
    // Two digits are required in each part here, where the Pendant form also allows one.
    EXPECT_TRUE(std::regex_match(commands[0],
                                 std::regex(R"(date -s\d{4}\.\d{2}\.\d{2}-\d{2}:\d{2}:\d{2})")))
        << commands[0];
    EXPECT_EQ(commands[1], "/sbin/hwclock -w");
    EXPECT_TRUE(log.has("Window ["));
    EXPECT_FALSE(log.has("Servo_ON"));
    const PendantFigures f = d->information();
    EXPECT_EQ(f[0], "-");
    EXPECT_EQ(f[1], "-");
    EXPECT_EQ(f[2], "-");
    EXPECT_GT(std::stod(f[3]), 0.0);  // the process's real memory
    EXPECT_TRUE(
        std::regex_match(d->rtcRead(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

// The controller's clock set to a given date and time, in each form's command text.
TEST(BothForms, ControllerClockSetToAGivenTime) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 1;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 3;
    t.tm_sec = 7;
    TempDir dir;
    // One time goes through both forms: February is month 1 in std::tm and comes out as "2" for
    // Pendant and "02" for Desktop.
    for (const auto& [form, command] :
         {std::pair{DeviceForm::Pendant, "date -s2024.2.5-9:3:7"},
          std::pair{DeviceForm::Desktop, "date -s2024.02.05-09:03:07"}}) {
        std::vector<std::string> commands;
        auto d = makeDevices(form, missingBoard(dir),
                             [&] { return std::make_unique<FakeShell>(&commands); });
        d->robotClockSetTo(t);
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[0], command);
    }
}

}  // namespace
}  // namespace pendant
