// The settings page's update with the built package (PENDANT_PACKAGE), an installer that
// unpacks it into a temporary root, and the version check against the virtual controller
// on the tool files the unpacked package carries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "service/SoftwareUpdate.h"
#include "service/VersionUpdate.h"
#include "tests/service/UpdateTestSupport.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

// Standard error is merged into standard output so that a failure shows the tool's own words. A
// program that cannot start, exits with another status than 0 or is still running after 120 s
// gives false and a non-fatal failure; ending the test is left to the caller's ASSERT_TRUE.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << program.toStdString() << ": " << p.readAll().toStdString();
    return ok;
}

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of needing a check of its own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PackageUpdate, InstallsThePackageAndOnlyTheToolFilesItCarries) {
    // An unset variable gives a null string, for which the existence check below fails and ends
    // the test.
    const QString deb = QString::fromUtf8(std::getenv("PENDANT_PACKAGE"));
    ASSERT_TRUE(QFileInfo::exists(deb)) << deb.toStdString();
    QTemporaryDir tmp;
    const QString t = tmp.path();

    // The same package with tool files in its Update_files, as a build given the
    // controller's tool folder makes it.
    ASSERT_TRUE(run("dpkg-deb", {"-R", deb, t + "/tree"}));
    const QString update = t + "/tree/home/pi/VP/exeFiles/Update_files/";
    // Each pair is the folder below Update_files and the file's name in it.
    const char* const tools[][2] = {
        {"opt_m470_tools", "preprocessor.py"},
        {"opt_m470_tools", "read_position.py"},
        {"opt_m470_tools", "socket_checker.py"},
        {"opt_m470_tools", "socket_checker.sh"},
        {"opt_m470_tools", "mode_checker.py"},
        {"opt_m470_lib", "libm470shm.so"},
        {"usr_lib_python2.7_sitepackage", "m470sys.py"},
        {"usr_lib_python2.7_sitepackage", "verkateach.py"},
        {"etc_init.d", "S99-mode_checker"},
    };
    for (const auto& [dir, name] : tools) {
        QDir().mkpath(update + dir);
        QFile f(update + dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The "real " prefix is what the checks at the end look for on the controller, to tell a
        // copied file from one that was there before.
        f.write(QByteArray("real ") + name);
    }
    // The list of sums was made for the package without these files, so it goes before the tree is
    // packed again.
    QFile::remove(t + "/tree/DEBIAN/md5sums");
    // Entries are recorded as owned by root, although the test need not run as root.
    ASSERT_TRUE(run("dpkg-deb", {"--root-owner-group", "-b", t + "/tree", t + "/with-tools.deb"}));

    struct Case {
        QString package;
        bool tools;
    } cases[] = {{deb, false}, {t + "/with-tools.deb", true}};
    // Each pass has a virtual controller and an unpacking root of its own, so files left by the
    // first cannot satisfy the second.
    for (const Case& c : cases) {
        test::VirtualController vc;
        const QString tpVersion = vc.controllerPath("/opt/m470/tools/TP_version");
        QDir().mkpath(QFileInfo(tpVersion).path());
        QFile v(tpVersion);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("1.0.4.4");
        // Closing writes the buffered version out before the check reads the file.
        v.close();

        const QString root = t + (c.tools ? "/root-tools" : "/root");
        QFile installer(t + "/install.sh");
        installer.remove();
        ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
        // The script takes the package as its first argument and only unpacks it: -x runs no
        // maintainer scripts and leaves the package database alone. Through exec, dpkg-deb's exit
        // status becomes the installer's.
        installer.write(("#!/bin/sh\nexec dpkg-deb -x \"$1\" '" + root + "'\n").toUtf8());
        installer.close();
        installer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner);

        UpdateConfig config;
        config.installer = t + "/install.sh";
        config.versionCheck = [&](const std::function<void(const QString&)>& log) {
            VersionPaths p = VersionPaths::pendant();
            // These are absolute paths on the pendant; with the root in front they name the
            // unpacked files instead of this machine's own.
            for (std::string* s :
                 {&p.versionFile, &p.toolsDir, &p.libDir, &p.sitePackagesDir, &p.initDir})
                *s = root.toStdString() + *s;
            VersionUpdate u(vc.settings(), p);
            u.checkAndInstall([&log](const std::string& l) { log(QString::fromStdString(l)); });
        };
        test::RecordingUpdateView view;
        runSoftwareUpdate(c.package, view, config);

        const QStringList events = view.events();
        EXPECT_TRUE(events.contains("status:Update Success!")) << events.join('\n').toStdString();
        // The emptiness test comes first because last() must not be called on an empty list.
        EXPECT_TRUE(!events.isEmpty() && events.last().startsWith("shutdown:"));
        EXPECT_TRUE(QFileInfo(root + "/home/pi/VP/exeFiles/pendant").isExecutable());
        if (c.tools) {
            EXPECT_TRUE(events.contains("log:Checking Version : 1.0.4.4"))
                << events.join('\n').toStdString();
            EXPECT_TRUE(events.contains("log:Updating Version : 1.0.4.5"));
            EXPECT_EQ(readAll(tpVersion), "1.0.4.5");
            EXPECT_EQ(readAll(vc.controllerPath("/opt/m470/tools/preprocessor.py")),
                      "real preprocessor.py");
            EXPECT_EQ(readAll(vc.controllerPath("/etc/init.d/S99-mode_checker")),
                      "real S99-mode_checker");
        } else {
            EXPECT_TRUE(events.contains("log:No controller tool files bundled"))
                << events.join('\n').toStdString();
            EXPECT_EQ(readAll(tpVersion), "1.0.4.4");
            // The controller may have a preprocessor.py from the start; only content beginning
            // with "real" would mean that one was copied.
            EXPECT_FALSE(
                QFileInfo::exists(vc.controllerPath("/opt/m470/tools/preprocessor.py")) &&
                readAll(vc.controllerPath("/opt/m470/tools/preprocessor.py")).startsWith("real"));
        }
    }
}

}  // namespace
}  // namespace pendant
