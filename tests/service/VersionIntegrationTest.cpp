// The controller tool version check and installation against the virtual controller.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "service/VersionUpdate.h"
#include "tests/controller/host/HostTestFiles.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

const char* const kToolFiles[][2] = {
    {"lib", "libm470shm.so"},       {"tools", "preprocessor.py"},   {"tools", "read_position.py"},
    {"tools", "socket_checker.py"}, {"tools", "socket_checker.sh"}, {"site", "m470sys.py"},
    {"site", "verkateach.py"},      {"tools", "mode_checker.py"},   {"init", "S99-mode_checker"},
};

// Each test gets its own virtual controller and its own set of pendant files, so versions and
// copies do not carry over between tests.
class VersionTest : public ::testing::Test {
  protected:
    test::VirtualController vc;
    QTemporaryDir tmp;
    VersionPaths paths;

    void SetUp() override {
        const std::string base = tmp.path().toStdString() + "/";
        // The dist folder is not created here, unlike the tool folders; VersionUpdate has to make
        // it for its version file.
        paths = {base + "dist/TP_version", base + "tools/", base + "lib/", base + "site/",
                 base + "init/"};
        for (const auto& [dir, name] : kToolFiles) {
            fs::create_directories(base + dir);
            // The CR LF line end gives the dos2unix steps of the installation something to
            // convert.
            writeFile(base + dir + "/" + name, std::string("pendant copy of ") + name + "\r\n");
            test::setMtime(base + dir + "/" + name, 1600000000);
        }
    }
    // Turns a path on the controller into the file on this machine that holds its content.
    std::string controller(const std::string& path) const {
        return vc.controllerPath(QString::fromStdString(path)).toStdString();
    }
};

TEST_F(VersionTest, CheckCases) {
    struct Case {
        const char* name;
        const char* controllerFile;  // nullptr: missing
        bool match;
        const char* line;
    } cases[] = {
        {"missing", nullptr, false, "1.0.0.0"},           {"three parts", "1.0.4", false, "1.0.4"},
        {"other build", "1.0.4.4", false, "1.0.4.4"},     {"same", "1.0.4.5", true, "1.0.4.5"},
        {"same, line end", "1.0.4.5\n", true, "1.0.4.5"},
    };
    for (const auto& c : cases) {
        const std::string file = controller("/opt/m470/tools/TP_version");
        if (c.controllerFile == nullptr)
            fs::remove(file);
        else
            writeFile(file, c.controllerFile);
        VersionUpdate vu(vc.settings(), paths);
        const VersionCheck r = vu.version_check();
        EXPECT_EQ(r.match, c.match) << c.name;
        EXPECT_EQ(r.controllerVersion, c.line) << c.name;
        EXPECT_EQ(r.pendantVersion, "1.0.4.5") << c.name;
        EXPECT_EQ(readFile(paths.versionFile), c.match ? c.controllerFile : "1.0.4.5") << c.name;
        if (c.controllerFile == nullptr) {
            EXPECT_EQ(readFile(file), "1.0.0.0") << c.name;
        }
        EXPECT_TRUE(vu.disconnect());
    }

    // Two parts are too few: this is an error, not a difference that leads to an installation.
    writeFile(controller("/opt/m470/tools/TP_version"), "1.0");
    VersionUpdate vu(vc.settings(), paths);
    EXPECT_THROW(vu.version_check(), VersionError);
}

TEST_F(VersionTest, InstallationCopiesLibrariesOnlyForOlderControllerSoftware) {
    struct Case {
        const char* version;
        bool libraries;
    } cases[] = {{"v1.4.9\n", true}, {"v1.5.0\n", false}};
    for (const auto& c : cases) {
        writeFile(controller("/opt/m470/version"), c.version);
        writeFile(controller("/opt/m470/tools/TP_version"), "1.0.4");
        // Both are removed first, so their presence afterwards proves a copy in this pass.
        fs::remove(controller("/opt/m470/lib/libm470shm.so"));
        fs::remove(controller("/usr/lib/python2.7/site-packages/m470sys.py"));

        VersionUpdate vu(vc.settings(), paths);
        // version_update() follows a check on the same object, which has also prepared the local
        // version file that is copied last.
        ASSERT_FALSE(vu.version_check().match);
        // Drops the commands of the check, so that the journal holds those of the installation
        // alone.
        vc.clearJournal();
        vu.version_update();
        vu.disconnect();

        EXPECT_EQ(readFile(controller("/opt/m470/tools/TP_version")), "1.0.4.5") << c.version;
        EXPECT_EQ(test::exists(controller("/opt/m470/lib/libm470shm.so")), c.libraries);
        EXPECT_EQ(test::exists(controller("/usr/lib/python2.7/site-packages/m470sys.py")),
                  c.libraries);
        for (const char* f : {"/usr/lib/python2.7/site-packages/verkateach.py",
                              "/etc/init.d/S99-mode_checker", "/opt/m470/tools/mode_checker.py"})
            EXPECT_TRUE(test::exists(controller(f))) << f;

        // The exact sequence, with the controller's software version read first, as it decides on
        // the two library copies.
        std::vector<std::string> expected = {"cat /opt/m470/version"};
        if (c.libraries)
            expected.push_back("scp -p -t '/opt/m470/lib/libm470shm.so'");
        for (const char* f :
             {"preprocessor.py", "read_position.py", "socket_checker.py", "socket_checker.sh"})
            expected.push_back(std::string("scp -p -t '/opt/m470/tools/") + f + "'");
        if (c.libraries)
            expected.push_back("scp -p -t '/usr/lib/python2.7/site-packages/m470sys.py'");
        expected.push_back("scp -p -t '/usr/lib/python2.7/site-packages/verkateach.py'");
        expected.push_back("scp -p -t '/opt/m470/tools/mode_checker.py'");
        expected.push_back("scp -p -t '/etc/init.d/S99-mode_checker'");
        expected.push_back("scp -p -t '/opt/m470/tools/TP_version'");  // after every tool
        expected.push_back("dos2unix /opt/m470/tools/TP_version");
        // Expected in both cases, even where the library was not copied. As a binary it gets no
        // dos2unix, which could damage it.
        expected.push_back("chmod 755 /opt/m470/lib/libm470shm.so");
        for (const char* f :
             {"/opt/m470/tools/preprocessor.py", "/opt/m470/tools/read_position.py",
              "/opt/m470/tools/socket_checker.py", "/opt/m470/tools/socket_checker.sh",
              "/usr/lib/python2.7/site-packages/m470sys.py",
              "/usr/lib/python2.7/site-packages/verkateach.py", "/opt/m470/tools/mode_checker.py",
              "/etc/init.d/S99-mode_checker"}) {
            // These steps cover m470sys.py in both cases too, and each file is made executable
            // before its line ends are converted.
            expected.push_back(std::string("chmod 755 ") + f);
            expected.push_back(std::string("dos2unix ") + f);
        }
        EXPECT_EQ(test::sshCommands(vc), expected) << c.version;
    }
}

// A tool that cannot be copied ends the installation with the controller's version file as it
// was, so the next start-up sees the difference and installs again.
TEST_F(VersionTest, FailedCopyLeavesTheOldVersion) {
    writeFile(controller("/opt/m470/tools/TP_version"), "1.0.4.4");
    // One copy fails in the middle and one is the last before TP_version; in both the version file
    // must not have been sent.
    for (const char* failing : {"scp -p -t '/opt/m470/tools/read_position.py'",
                                "scp -p -t '/etc/init.d/S99-mode_checker'"}) {
        VersionUpdate vu(vc.settings(), paths);
        ASSERT_FALSE(vu.version_check().match);
        // The fault is tied to this one command, so the copies before it succeed.
        vc.injectFault("ssh_fail", {{"command", failing}, {"stderr", "scp: disk full"}});
        try {
            vu.version_update();
            // Reached only if version_update() returns normally, which would hide the failed copy.
            ADD_FAILURE() << failing;
        } catch (const HostError& e) {
            // At once, with the controller's words (not after the SSH time-out).
            EXPECT_NE(std::string(e.what()).find("ended the copy: scp: disk full"),
                      std::string::npos)
                << e.what();
        }
        vu.disconnect();
        EXPECT_EQ(readFile(controller("/opt/m470/tools/TP_version")), "1.0.4.4") << failing;
        // A new object repeats the check as the next start-up would and must still find a
        // difference.
        VersionUpdate again(vc.settings(), paths);
        EXPECT_FALSE(again.version_check().match) << failing;
        again.disconnect();
    }
}

// The development stand-ins reach only the virtual controller, as its own settings mark it;
// pointed at any other controller nothing is copied, nor even the version file.
TEST_F(VersionTest, StandInsReachOnlyTheVirtualController) {
    const char* source = std::getenv("PENDANT_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string standIn =
        readFile(std::string(source) + "/packaging/controller-tools/stand-in");
    ASSERT_NE(standIn.find(VersionUpdate::kStandInMarker), std::string::npos);
    struct Case {
        const char* name;
        bool virtualController;
        const char* address;  // both reach the virtual controller here
        int standIns;         // of the nine files
        bool copied;
    } cases[] = {
        {"the demo's settings", true, "127.0.0.1", 9, true},
        {"not marked as the virtual controller", false, "127.0.0.1", 9, false},
        {"marked, but not on a loopback address", true, "localhost", 9, false},
        {"one stand-in among real files", false, "127.0.0.1", 1, false},
        {"real files", false, "127.0.0.1", 0, true},
    };
    for (const Case& c : cases) {
        int n = 0;
        for (const auto& [dir, name] : kToolFiles)
            writeFile(tmp.path().toStdString() + "/" + dir + "/" + name,
                      n++ < c.standIns ? standIn : std::string("real ") + name);
        writeFile(controller("/opt/m470/tools/TP_version"), "1.0.4.4");
        // Removed so that its presence after the run shows whether tools were copied.
        fs::remove(controller("/opt/m470/tools/preprocessor.py"));
        Settings s = vc.settings();
        s.virtualController = c.virtualController;
        s.controllerAddress = c.address;
        VersionUpdate vu(s, paths);
        std::vector<std::string> shown;
        vu.checkAndInstall([&shown](const std::string& l) { shown.push_back(l); });
        EXPECT_EQ(readFile(controller("/opt/m470/tools/TP_version")),
                  c.copied ? "1.0.4.5" : "1.0.4.4")
            << c.name;
        EXPECT_EQ(fs::exists(controller("/opt/m470/tools/preprocessor.py")), c.copied) << c.name;
        // Compares two truths: the refusal must be the only line shown exactly when nothing was
        // copied, and must not stand alone when the files were.
        EXPECT_EQ(
            shown.size() == 1 && shown[0] == "Stand-in tool files are not for this controller",
            !c.copied)
            << c.name;
    }
}

}  // namespace
}  // namespace pendant
