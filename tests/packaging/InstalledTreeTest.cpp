// The pendant started from an installation tree (PENDANT_INSTALLED_ROOT: the root holding
// exeFiles, _uiFiles, image and Font, laid out by cmake --install or unpacked from the
// package) in the desktop form against the virtual controller.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "base/Settings.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

using test::VirtualController;

// Paths as seen on the controller. The tests fill each with known content before the pendant
// starts and compare it afterwards; TP_version is treated apart because it holds a version number.
const char* const kControllerTools[] = {
    "/opt/m470/tools/TP_version",
    "/opt/m470/lib/libm470shm.so",
    "/opt/m470/tools/preprocessor.py",
    "/opt/m470/tools/read_position.py",
    "/opt/m470/tools/socket_checker.py",
    "/opt/m470/tools/socket_checker.sh",
    "/usr/lib/python2.7/site-packages/m470sys.py",
    "/usr/lib/python2.7/site-packages/verkateach.py",
    "/opt/m470/tools/mode_checker.py",
    "/etc/init.d/S99-mode_checker",
};

// A missing file reads as empty, which lets the loops below poll Infolog before the pendant has
// created it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first. A failed ASSERT leaves only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

TEST(InstalledTree, StartsToTheMainWindowAndLeavesTheControllerToolsAlone) {
    // An unset variable gives an empty string here, so the next line stops the test instead of
    // searching from the file system root.
    const QString root = QString::fromUtf8(std::getenv("PENDANT_INSTALLED_ROOT"));
    ASSERT_FALSE(root.isEmpty());
    const QString work = root + "/exeFiles";
    ASSERT_TRUE(QFileInfo(work + "/pendant").isExecutable()) << work.toStdString();
    for (const char* d : {"_uiFiles", "image", "Font", "translations"})
        EXPECT_TRUE(QFileInfo(root + "/" + d).isDir()) << d;
    // The tool folders must be absent from the installation; with them present the pendant would
    // have files to copy.
    for (const char* d : {"opt_m470_tools", "opt_m470_lib", "usr_lib_python2.7_sitepackage",
                          "etc_init.d", "Update_files"})
        EXPECT_FALSE(QFileInfo::exists(work + "/" + d)) << d << " is installed";

    VirtualController vc;
    // Each file's content contains its own path, so both an overwritten file and one swapped with
    // another show up in the comparison.
    for (const char* f : kControllerTools)
        writeAll(vc.controllerPath(f), f == QLatin1String("/opt/m470/tools/TP_version")
                                           ? QByteArray("1.0.4.4")
                                           : QByteArray("the controller's own ") + QByteArray(f));

    QTemporaryDir tmp;
    Settings s = vc.settings();
    s.deviceForm = DeviceForm::Desktop;
    QFile ping(tmp.path() + "/ping");
    ASSERT_TRUE(ping.open(QIODevice::WriteOnly));
    ping.write(("#!/bin/sh\n[ -e '" + tmp.path() + "/linkdown' ] && exit 1\nsleep 0.05\nexit 0\n")
                   .toUtf8());
    ping.close();
    // A newly created file is not executable, so the owner's execute right has to be added.
    ping.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    s.pingProgram = (tmp.path() + "/ping").toStdString();
    Settings::write(s, (tmp.path() + "/pendant.ini").toStdString());

    // A log left from an earlier run could already hold the awaited line and end the wait at once.
    QFile::remove(work + "/Infolog");
    QProcess p;
    p.setWorkingDirectory(work);
    // Errors join the normal output, so the readAll() in the failure message shows both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(work + "/pendant",
            {"--config", tmp.path() + "/pendant.ini", "--terminate-after", "0.2"});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The link watcher starts after the main window is up.
    QElapsedTimer t;
    t.start();
    QString log;
    // Ends when the line appears, the process stops or 90 seconds pass. The odd spelling is part
    // of the text searched for and has to stay equal to what the pendant logs.
    while (!(log = QString::fromUtf8(readAll(work + "/Infolog")))
                .contains("change the Permisision of 'socket_checker.sh'") &&
           p.state() != QProcess::NotRunning && t.elapsed() < 90000)
        QThread::msleep(50);
    // Remembered instead of asserted at once, so that the process is brought to an end first, also
    // in a failed run.
    const bool reached = log.contains("change the Permisision of 'socket_checker.sh'");
    // Opening the file for writing creates it, and the temporary closes it again at once; its
    // existence is all the script looks at.
    QFile(tmp.path() + "/linkdown").open(QIODevice::WriteOnly);
    // A pendant that does not leave by itself within a minute is killed, and the exit code check
    // below then fails too.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    ASSERT_TRUE(reached) << log.toStdString() << p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 3);  // the link was lost: the unit starts it again
    // `log` is the last copy read in the loop, so these checks cover the start up to the awaited
    // line and nothing after it.
    EXPECT_TRUE(log.contains("no controller tool files are bundled")) << log.toStdString();
    EXPECT_FALSE(log.contains("Exception : ")) << log.toStdString();
    for (const char* f : kControllerTools)
        EXPECT_EQ(readAll(vc.controllerPath(f)),
                  f == QLatin1String("/opt/m470/tools/TP_version")
                      ? QByteArray("1.0.4.4")
                      : QByteArray("the controller's own ") + QByteArray(f))
            << f;
    // Unchanged contents would not reveal a copy of identical files, so the journal of ssh
    // commands must also show no scp and no mention of the version file.
    for (const QJsonValue& e : vc.journal("ssh")) {
        const QString text = QString::fromUtf8(QJsonDocument(e.toObject()).toJson());
        EXPECT_FALSE(text.contains("scp") || text.contains("TP_version")) << text.toStdString();
    }
}

// A staged build tree (its working folder holds the development stand-ins of the tool
// files) copies them only to a controller its settings mark as the virtual one.
TEST(StagedTree, GivesTheStandInsOnlyToTheVirtualController) {
    const QString stage = QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR"));
    ASSERT_TRUE(QFileInfo(stage + "/exeFiles/opt_m470_tools/preprocessor.py").isFile());
    // Each pass gets a new controller and a new folder, so files copied in one cannot influence
    // the other.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked as the virtual controller" : "not marked");
        VirtualController vc;
        for (const char* f : kControllerTools)
            writeAll(vc.controllerPath(f), f == QLatin1String("/opt/m470/tools/TP_version")
                                               ? QByteArray("1.0.4.4")
                                               : QByteArray("the controller's own ") + f);
        // The staged tree in a folder of its own, so that its log is this run's.
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/tree", work = root + "/exeFiles";
        QDir().mkpath(work);
        // The first argument is the existing folder, the second the link. These go beside
        // exeFiles, as in an installed tree.
        for (const char* d : {"_uiFiles", "image", "Font", "translations"})
            QFile::link(stage + "/" + d, root + "/" + d);
        for (const char* d :
             {"opt_m470_tools", "opt_m470_lib", "usr_lib_python2.7_sitepackage", "etc_init.d"})
            QFile::link(stage + "/exeFiles/" + d, work + "/" + d);
        // Copied rather than linked, so that changes made during the run do not reach the stage.
        QFile::copy(stage + "/exeFiles/org", work + "/org");
        Settings s = vc.settings();
        // The one setting that differs between the two passes.
        s.virtualController = marked;
        QFile ping(tmp.path() + "/ping");
        ASSERT_TRUE(ping.open(QIODevice::WriteOnly));
        ping.write(
            ("#!/bin/sh\n[ -e '" + tmp.path() + "/linkdown' ] && exit 1\nsleep 0.05\n").toUtf8());
        ping.close();
        ping.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        s.pingProgram = (tmp.path() + "/ping").toStdString();
        Settings::write(s, (tmp.path() + "/pendant.ini").toStdString());

        QProcess p;
        p.setWorkingDirectory(work);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The program comes from the stage, but its working folder is the linked tree, where the
        // log is read.
        p.start(stage + "/exeFiles/pendant",
                {"--config", tmp.path() + "/pendant.ini", "--terminate-after", "0.2"});
        ASSERT_TRUE(p.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        QString log;
        while (!(log = QString::fromUtf8(readAll(work + "/Infolog")))
                    .contains("change the Permisision of 'socket_checker.sh'") &&
               p.state() != QProcess::NotRunning && t.elapsed() < 90000)
            QThread::msleep(50);
        QFile(tmp.path() + "/linkdown").open(QIODevice::WriteOnly);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
        }
        ASSERT_TRUE(log.contains("change the Permisision of 'socket_checker.sh'"))
            << log.toStdString() << p.readAll().toStdString();
        EXPECT_EQ(log.contains("are development stand-ins"), !marked) << log.toStdString();
        const QByteArray standIn = readAll(stage + "/exeFiles/opt_m470_tools/preprocessor.py");
        EXPECT_EQ(readAll(vc.controllerPath("/opt/m470/tools/preprocessor.py")) == standIn, marked);
        EXPECT_EQ(readAll(vc.controllerPath("/opt/m470/tools/TP_version")),
                  marked ? QByteArray("1.0.4.5") : QByteArray("1.0.4.4"));
        // Checked only for the unmarked controller, since the marked one has had files replaced.
        if (!marked) {
            for (const char* f : kControllerTools) {
                if (f != QLatin1String("/opt/m470/tools/TP_version")) {
                    EXPECT_EQ(readAll(vc.controllerPath(f)),
                              QByteArray("the controller's own ") + f)
                        << f;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pendant
