#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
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

// The pendant program in an installation tree of its own (links to the staged forms,
// images and fonts), run against a virtual controller in the desktop form. Its ping
// program is a stand-in that fails once the test takes the link down.
class PendantRun {
  public:
    explicit PendantRun(const VirtualController& vc) {
        const QString stage = QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR"));
        const QString r = root_.path();
        QDir(r).mkpath("exeFiles");
        for (const char* d : {"_uiFiles", "image", "Font"})
            QFile::link(stage + "/" + d, r + "/" + d);
        QFile::copy(stage + "/exeFiles/org", r + "/exeFiles/org");  // as installed
        program_ = stage + "/exeFiles/pendant";
        // The template teach file is an installation file of the working folder.
        QFile::copy(stage + "/exeFiles/org", r + "/exeFiles/org");
        QFile ping(r + "/ping");
        ping.open(QIODevice::WriteOnly);
        ping.write(
            ("#!/bin/sh\n[ -e '" + r + "/linkdown' ] && exit 1\nsleep 0.05\nexit 0\n").toUtf8());
        ping.close();
        ping.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        Settings s = vc.settings();
        s.deviceForm = DeviceForm::Desktop;
        s.pingProgram = (r + "/ping").toStdString();
        Settings::write(s, (r + "/pendant.ini").toStdString());
    }

    void start() {
        QFile::remove(root_.path() + "/linkdown");
        QFile::remove(log());
        process_.setWorkingDirectory(root_.path() + "/exeFiles");
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program_,
                       {"--config", root_.path() + "/pendant.ini", "--terminate-after", "0.2"});
        ASSERT_TRUE(process_.waitForStarted(10000));
    }
    void linkDown() { QFile(root_.path() + "/linkdown").open(QIODevice::WriteOnly); }
    QString log() const { return root_.path() + "/exeFiles/Infolog"; }
    QString settingsFile() const { return root_.path() + "/pendant.ini"; }
    QString logText() const {
        QFile f(log());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    bool waitForLog(const QString& text, int seconds) {
        QElapsedTimer t;
        t.start();
        while (!logText().contains(text)) {
            if (process_.state() == QProcess::NotRunning || t.elapsed() > seconds * 1000)
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    bool finish(int seconds) {
        if (process_.waitForFinished(seconds * 1000))
            return true;
        process_.kill();
        process_.waitForFinished(5000);
        return false;
    }
    QProcess& process() { return process_; }

  private:
    QTemporaryDir root_;
    QString program_;
    QProcess process_;
};

TEST(Program, StartsAndEndsByLinkLossManyTimes) {
    VirtualController vc;
    PendantRun run(vc);
    // How long the link stays up once the link watcher pings: the poller, the alarm watcher
    // and the main window are at different points of their work each time.
    const int upMillis[] = {0, 150, 700, 1500, 3000};
    for (int ms : upMillis) {
        vc.clearJournal();
        run.start();
        ASSERT_TRUE(run.waitForLog("change the Permisision of 'socket_checker.sh'", 90))
            << run.logText().toStdString() << run.process().readAll().toStdString();
        QThread::msleep(ms);
        const QJsonArray sent = vc.journal(QStringLiteral("command"));
        const qint64 down =
            sent.isEmpty() ? 0 : static_cast<qint64>(sent.last().toObject()["seq"].toDouble());
        run.linkDown();
        ASSERT_TRUE(run.finish(60)) << "pendant did not end, link up " << ms << " ms";
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit) << ms;
        EXPECT_EQ(run.process().exitCode(), 0) << ms;
        const QString log = run.logText();
        EXPECT_TRUE(log.contains("ssh disconnected well.")) << ms;
        EXPECT_TRUE(log.contains("socket_checker disconnected well.")) << ms;
        // The link watcher cleared the channel: nothing is sent on the dead link.
        EXPECT_FALSE(log.contains("robot permission released well.")) << ms;
        EXPECT_FALSE(log.contains("Exception : ")) << ms;
        EXPECT_TRUE(log.contains("pendant ends")) << ms;
        // A normal end is no fault: a warning here would hide the real ones. (The alarm and
        // I/O watchers seeing the channel the link watcher retired are their own.)
        for (const QString& line : log.split('\n'))
            EXPECT_TRUE(!line.contains("[WARNING]") || line.contains("main-Alarm_Checker") ||
                        line.contains("I/O watcher: no command channel"))
                << ms << ": " << line.toStdString();
        EXPECT_FALSE(log.contains("Socket Checker Error")) << ms;
        // No rel_permission once the link is down (the jog controller's set-up sends some
        // before).
        int released = 0;
        for (const auto& e : vc.journal(QStringLiteral("command"), down))
            released += e.toObject()["cmd"].toInt() == 25;
        EXPECT_EQ(released, 0) << ms;
    }
}

TEST(Program, RefusesToStartWithASettingsFileOthersMayWrite) {
    VirtualController vc;
    PendantRun run(vc);
    const QString ini = run.settingsFile();
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    run.start();
    ASSERT_TRUE(run.finish(30));
    EXPECT_EQ(run.process().exitCode(), 2);
    const QString out = QString::fromUtf8(run.process().readAll());
    EXPECT_TRUE(out.contains("chmod 600 " + ini)) << out.toStdString();
    EXPECT_TRUE(vc.journal().isEmpty());  // nothing reached the controller
}

TEST(Program, RefusedVersionProbeEndsOnTheTerminateWindow) {
    VirtualController vc;
    vc.injectFault("refuse", {{"count", -1}, {"cmd", 30}});
    PendantRun run(vc);
    run.start();
    ASSERT_TRUE(run.finish(60));
    EXPECT_EQ(run.process().exitCode(), 0);
    EXPECT_TRUE(run.logText().contains("Exception : Error! Unable to open rblib."))
        << run.logText().toStdString();
}

// SSH logins refused: the controller clock cannot be set at start-up, which ends it.
TEST(Program, RefusedSshLoginEndsOnTheTerminateWindow) {
    VirtualController vc;
    vc.injectFault("ssh_auth", {{"count", -1}});
    PendantRun run(vc);
    run.start();
    ASSERT_TRUE(run.finish(90));
    EXPECT_EQ(run.process().exitCode(), 0);
    const QString log = run.logText();
    EXPECT_TRUE(log.contains("Exception : ")) << log.toStdString();
    EXPECT_TRUE(log.contains("ssh disconnected well."));
    EXPECT_TRUE(log.contains("pendant ends"));
}

}  // namespace
}  // namespace pendant
