/*
 * Pins the rules by which version output decides an overwrite, and the paths each device form
 * uses. Everything runs on fixed strings, with no controller or file behind it.
 */
#include <gtest/gtest.h>

#include "service/VersionUpdate.h"

namespace pendant {
namespace {

// The number is the first line's digits joined, not a version order: v1.10.0 gives 1100 and
// overwrites, v1.5.0 gives 150 and does not. Unreadable output makes softwareNumber throw, while
// overwritesLibraries still answers true.
TEST(VersionUpdate, ControllerSoftwareNumberDecidesOverwrite) {
    struct Case {
        const char* output;
        int number;  // -1: unreadable
        bool overwrite;
    } cases[] = {
        {"v1.4.9\n", 149, true},    {"v1.5.0\n", 150, false},    {"v1.5.0", 150, false},
        {"v9.9.9\r\n", 999, false}, {"v1.0.0.0\n", 1000, true},  {"v1.10.0\n", 1100, true},
        {"v1.50.0\n", 1500, false}, {"v0.9\nv1.5.0\n", 9, true}, {"", -1, true},
        {"v1.5.0-3\n", -1, true},   {"version\n", -1, true},
    };
    for (const auto& c : cases) {
        if (c.number >= 0)
            EXPECT_EQ(VersionUpdate::softwareNumber(c.output), c.number) << c.output;
        else
            EXPECT_THROW(VersionUpdate::softwareNumber(c.output), VersionError) << c.output;
        EXPECT_EQ(VersionUpdate::overwritesLibraries(c.output), c.overwrite) << c.output;
    }
}

TEST(VersionUpdate, PathsOfBothForms) {
    const VersionPaths p = VersionPaths::forForm(DeviceForm::Pendant);
    EXPECT_EQ(p.versionFile, "/home/pi/VP/exeFiles/dist/TP_version");
    EXPECT_EQ(p.toolsDir, "/home/pi/VP/exeFiles/Update_files/opt_m470_tools/");
    EXPECT_EQ(p.sitePackagesDir,
              "/home/pi/VP/exeFiles/Update_files/usr_lib_python2.7_sitepackage/");
    // Desktop paths are relative, so they depend on the working folder.
    const VersionPaths d = VersionPaths::forForm(DeviceForm::Desktop);
    EXPECT_EQ(d.versionFile, "home_pi_VP_exeFiles_dist/TP_version");
    EXPECT_EQ(d.initDir, "etc_init.d/");
}

}  // namespace
}  // namespace pendant
