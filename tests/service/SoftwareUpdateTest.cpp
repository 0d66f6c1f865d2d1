/*
 * Runs the software update on small packages built for the test, with a script in place of the
 * installer, and compares what the view was told. SetUp() builds one package under the pendant's
 * name and one under another; config() passes the arguments that make the script exit with a given
 * status or hang. The version check is a callback with fixed log lines, so no controller is
 * needed. The events are read as soon as runSoftwareUpdate() returns, so it must have reported
 * everything by then.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "service/SoftwareUpdate.h"
#include "tests/service/UpdateTestSupport.h"

namespace pendant {
namespace {

using test::RecordingUpdateView;

class SoftwareUpdateTest : public ::testing::Test {
  protected:
    // The pendant's package lies in a folder with a space in its name, so the tests that install
    // it also cover the passing of such a path. makePackage() returns an empty path on failure,
    // which ends the test here.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/USB STICK");
        own = test::makePackage(dir.path() + "/USB STICK", "update", kPackageName);
        other = test::makePackage(dir.path(), "other", "someone-else");
        ASSERT_FALSE(own.isEmpty());
        ASSERT_FALSE(other.isEmpty());
    }
    // If a list is given, it gains one entry per version check. The callback keeps the bare
    // pointer, so the list must outlive the returned configuration.
    UpdateConfig config(QStringList args, std::vector<QString>* checked = nullptr) {
        UpdateConfig c;
        c.installer = test::standInInstaller();
        c.installerArgs = std::move(args);
        c.timeoutMs = 2000;
        c.versionCheck = [checked](const std::function<void(const QString&)>& log) {
            if (checked)
                checked->push_back("checked");
            log("Checking Version : 1.0.4.4");
            log("Updating Version : 1.0.4.5");
        };
        return c;
    }
    QTemporaryDir dir;
    QString own, other;
};

// A foreign package, a missing file and a file that is no package all count as not the pendant's;
// none of them is an error for the caller.
TEST_F(SoftwareUpdateTest, PackageNameIsReadWithThePackageTool) {
    EXPECT_EQ(packageName(own), kPackageName);
    EXPECT_TRUE(isPendantPackage(own));
    EXPECT_FALSE(isPendantPackage(other));
    EXPECT_FALSE(isPendantPackage(dir.path() + "/missing.deb"));
    EXPECT_FALSE(isPendantPackage(test::standInInstaller()));  // not a package at all
}

TEST_F(SoftwareUpdateTest, OutcomesOfTheInstaller) {
    const QString stored = "[" + QString(own).replace(" ", "\\ ") + "]";
    struct Case {
        const char* name;
        QStringList args;
        QStringList expected;
    };
    // The events shared by the failures below: the history entry comes first, and the busy state
    // ends before the box opens.
    const QStringList failHead{"history:update " + stored + " Fail", "status:Update Failed!",
                               "leaveBusy"};
    // On success the busy state ends before the version check, and the shutdown comes last. On
    // failure the box repeats the installer's output; status 1 adds the hint about the file
    // version, while 2 and 3 get the plain "Error!" box.
    const std::vector<Case> cases = {
        {"0",
         {"--exit", "0"},
         {"history:update " + stored + " Success", "status:Update Success!", "leaveBusy",
          "status: ", "log:Checking Version : 1.0.4.4", "log:Updating Version : 1.0.4.5",
          "popup:Success!|Teaching Pendant has been updated\nProgram will be shutdown\n"
          "(Controller must be rebooted after update)",
          "shutdown:Teaching Pendant has been updated: the program has ended for its new "
          "version.\n(Controller must be rebooted after update)"}},
        {"1: the installer's words say why",
         {"--exit", "1"},
         failHead + QStringList{"popup:File error!|Please check your update file version!\n"
                                "stand-in installer: failing with status 1 for " +
                                own}},
        {"2",
         {"--exit", "2"},
         failHead +
             QStringList{"popup:Error!|stand-in installer: failing with status 2 for " + own}},
        {"3",
         {"--exit", "3"},
         failHead +
             QStringList{"popup:Error!|stand-in installer: failing with status 3 for " + own}},
    };
    for (const Case& c : cases) {
        std::vector<QString> checked;
        RecordingUpdateView view;
        runSoftwareUpdate(own, view, config(c.args, &checked));
        EXPECT_EQ(view.events(), c.expected) << c.name;
        // The version check may run only once the installer has ended with 0.
        EXPECT_EQ(checked.size(), std::string(c.name) == "0" ? 1u : 0u) << c.name;
    }
}

TEST_F(SoftwareUpdateTest, RefusedBeforeTheInstallerRuns) {
    // No file chosen.
    RecordingUpdateView none;
    // Without a file there is nothing to enter in the history, unlike in the cases below.
    runSoftwareUpdate("", none, config({"--exit", "0"}));
    EXPECT_EQ(none.events(), (QStringList{"status:Update Failed!", "leaveBusy",
                                          "popup:File error!|Please set your update file!"}));
    // Another program's package, or no package at all: not installed (the stand-in would
    // succeed), and the box says which.
    const QString script = test::standInInstaller();
    struct Case {
        QString file, text;
    } cases[] = {
        {other,
         "This is a package of \"someone-else\", not of the teaching pendant "
         "(\"pendant\"):\n" +
             other},
        {script, "This file is no software package:\n" + script},
    };
    for (const Case& c : cases) {
        RecordingUpdateView view;
        runSoftwareUpdate(c.file, view, config({"--exit", "0"}));
        // The path is expected as it stands, without escaped spaces, so this holds only where the
        // temporary and the source folder have none in their names.
        EXPECT_EQ(view.events(),
                  (QStringList{"history:update [" + c.file + "] Fail", "status:Update Failed!",
                               "leaveBusy", "popup:File error!|" + c.text}));
    }
}

TEST_F(SoftwareUpdateTest, AHangingInstallerIsEndedAndReported) {
    RecordingUpdateView view;
    UpdateConfig c = config({"--hang"});
    // Far shorter than the 2 s of config(), as this test has to wait it out.
    c.timeoutMs = 300;
    runSoftwareUpdate(own, view, c);
    const QStringList e = view.events();
    // The same order as for other failures: history, status, leaveBusy, popup. The fixed size
    // makes the indexes below valid.
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[1], "status:Update Failed!");
    EXPECT_TRUE(e[3].startsWith("popup:Error!|The installer did not end within"))
        << e[3].toStdString();
}

TEST_F(SoftwareUpdateTest, AFailedVersionCheckStillEndsInTheShutdown) {
    RecordingUpdateView view;
    UpdateConfig c = config({"--exit", "0"});
    // The package is already installed when this throws, so the error ends up as a log line with
    // its text and the shutdown still follows.
    c.versionCheck = [](const std::function<void(const QString&)>&) {
        throw std::runtime_error("ssh refused");
    };
    runSoftwareUpdate(own, view, c);
    const QStringList e = view.events();
    ASSERT_GE(e.size(), 2);
    EXPECT_TRUE(e.contains("log:Fail to Check Version.. ssh refused"));
    EXPECT_TRUE(e.last().startsWith("shutdown:Teaching Pendant has been updated"));
}

TEST(UpdateConfigTest, InstallerSettingIsSplitIntoProgramAndArguments) {
    // Default settings: the first word of the installer command becomes the program and the others
    // its arguments. The time limit is 600000 ms, ten minutes.
    Settings s;
    const UpdateConfig d = UpdateConfig::fromSettings(s);
    EXPECT_EQ(d.installer, "sudo");
    EXPECT_EQ(d.installerArgs, (QStringList{"-n", "/usr/libexec/pendant/install-update"}));
    EXPECT_EQ(d.timeoutMs, 600000);
}

}  // namespace
}  // namespace pendant
