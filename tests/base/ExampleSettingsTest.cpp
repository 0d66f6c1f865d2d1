// The commented example settings file of the package documents every key at its default.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/Settings.h"

namespace pendant {
namespace {

std::string slurp(const std::string& path) {
    // An unreadable path gives an empty string rather than an error, which is why the example's
    // text is checked for being empty right after it is read.
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::set<std::string> keys(const std::string& text) {
    std::set<std::string> r;
    // Only section and key go into the set, so values, order and repeated keys do not matter to
    // the comparison.
    for (const IniEntry& e : readIni(text, "settings"))
        r.insert(e.section + "/" + e.key);
    return r;
}

TEST(ExampleSettings, DocumentsEveryKeyAtItsDefault) {
    const char* source = std::getenv("PENDANT_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string example = std::string(source) + "/packaging/pendant.ini.example";
    const std::string text = slurp(example);
    ASSERT_FALSE(text.empty());

    QTemporaryDir dir;
    const std::string written = dir.filePath("defaults.ini").toStdString();
    Settings defaults;
    defaults.deviceForm = DeviceForm::Pendant;
    Settings::write(defaults, written);
    // A key missing from the example fails here, and so does a key that only the example has.
    EXPECT_EQ(keys(text), keys(slurp(written)));

    // Each key has its comment: a comment line right before it or before its group.
    std::istringstream in(text);
    bool commented = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '[') {
            // A key line leaves the flag as it is, so adjacent keys share one comment until a
            // blank line or a section header.
            commented = false;
        } else if (line[0] == ';') {
            commented = true;
        } else {
            EXPECT_TRUE(commented) << "no comment before " << line;
        }
    }

    // Loading judges the file's mode, so a private copy is set to 0600 instead of relying on the
    // mode in the source tree.
    const std::string copy = dir.filePath("example.ini").toStdString();
    QFile::copy(QString::fromStdString(example), QString::fromStdString(copy));
    ::chmod(copy.c_str(), 0600);
    const Settings s = Settings::load(copy);
    // front() is evaluated only when the expectation fails, so an empty list is not asked for it.
    EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    EXPECT_EQ(s.controllerAddress, defaults.controllerAddress);
    EXPECT_EQ(s.pendantAddress, defaults.pendantAddress);
    EXPECT_EQ(s.deviceForm, DeviceForm::Pendant);
    EXPECT_EQ(s.installer, defaults.installer);
    EXPECT_EQ(s.updateMedia, defaults.updateMedia);
    EXPECT_EQ(s.asCompany, defaults.asCompany);
    EXPECT_EQ(s.virtualController, defaults.virtualController);
    EXPECT_EQ(s.logFileBytes, defaults.logFileBytes);
    EXPECT_EQ(s.logCopies, defaults.logCopies);
    EXPECT_DOUBLE_EQ(s.timeouts.reply, defaults.timeouts.reply);
    EXPECT_DOUBLE_EQ(s.timeouts.installer, defaults.timeouts.installer);
}

}  // namespace
}  // namespace pendant
