#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "app/ExitStatus.h"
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
    explicit PendantRun(const VirtualController& vc,
                        const std::function<void(Settings&)>& adjust = {}) {
        const QString stage = QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR"));
        const QString r = root_.path();
        QDir(r).mkpath("exeFiles");
        for (const char* d : {"_uiFiles", "image", "Font", "translations"})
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
        if (adjust)
            adjust(s);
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
    void signal(int sig) { ::kill(static_cast<pid_t>(process_.processId()), sig); }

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
        // The link watcher pings once the main window is up (its script was armed before).
        ASSERT_TRUE(run.waitForLog("link watcher: pinging", 90))
            << run.logText().toStdString() << run.process().readAll().toStdString();
        QThread::msleep(ms);
        const QJsonArray sent = vc.journal(QStringLiteral("command"));
        const qint64 down =
            sent.isEmpty() ? 0 : static_cast<qint64>(sent.last().toObject()["seq"].toDouble());
        run.linkDown();
        ASSERT_TRUE(run.finish(60)) << "pendant did not end, link up " << ms << " ms";
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit) << ms;
        EXPECT_EQ(run.process().exitCode(), kExitLinkLost) << ms;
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
        // One root login for the tool check, the controller's clock and the link script.
        int rootLogins = 0;
        for (const auto& v : vc.journal(QStringLiteral("ssh"))) {
            const QJsonObject e = v.toObject();
            rootLogins += e["event"].toString() == "auth" &&
                          e["user"].toString().toStdString() == vc.settings().root.name;
        }
        EXPECT_EQ(rootLogins, 1) << ms;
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
    EXPECT_EQ(run.process().exitCode(), kExitFailure);
    EXPECT_TRUE(run.logText().contains("Exception : Error! Unable to open rblib."))
        << run.logText().toStdString();
}

// The link script silent beyond its time-out at start: the program waits for it on the
// start-up window instead of ending, then runs.
TEST(Program, WaitsForASilentLinkScript) {
    VirtualController vc;
    vc.injectFault("ssh_delay", {{"command", "/opt/m470/tools/socket_checker.sh"}, {"seconds", 3}});
    PendantRun run(vc, [](Settings& s) { s.timeouts.linkFirstLine = 1; });
    run.start();
    ASSERT_TRUE(run.waitForLog("link watcher: pinging", 90)) << run.logText().toStdString();
    const QString log = run.logText();
    EXPECT_TRUE(log.contains("socket_checker.sh has printed nothing for 1 s")) << log.toStdString();
    EXPECT_TRUE(log.contains("the link script answered"));
    EXPECT_FALSE(log.contains("Exception : "));
    run.linkDown();
    ASSERT_TRUE(run.finish(60));
    EXPECT_EQ(run.process().exitCode(), kExitLinkLost);
}

// SSH logins refused: the controller clock cannot be set at start-up, which ends it.
TEST(Program, RefusedSshLoginEndsOnTheTerminateWindow) {
    VirtualController vc;
    vc.injectFault("ssh_auth", {{"count", -1}});
    PendantRun run(vc);
    run.start();
    ASSERT_TRUE(run.finish(90));
    EXPECT_EQ(run.process().exitCode(), kExitFailure);
    const QString log = run.logText();
    EXPECT_TRUE(log.contains("Exception : ")) << log.toStdString();
    EXPECT_TRUE(log.contains("ssh disconnected well."));
    EXPECT_TRUE(log.contains("pendant ends"));
}

// "hostname -I" up to its first blank: the address the pendant form's check finds.
std::string hostAddress() {
    QProcess p;
    p.start("hostname", {"-I"});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).section(' ', 0, 0).trimmed().toStdString();
}

// SIGTERM (systemctl stop, restart, package removal) and SIGINT end the program through its
// exit path in both device forms and at every stage. systemd kills it after its
// TimeoutStopSec (5 s); the time it took is printed for the record.
TEST(Program, ASignalEndsItThroughTheExitPath) {
    struct Case {
        const char* name;
        DeviceForm form;
        int signal;
        enum Stage { MainWindow, StartupWindow, AddressWait } stage;
    } cases[] = {
        {"desktop, main window, SIGTERM", DeviceForm::Desktop, SIGTERM, Case::MainWindow},
        {"desktop, main window, SIGINT", DeviceForm::Desktop, SIGINT, Case::MainWindow},
        {"pendant, main window, SIGTERM", DeviceForm::Pendant, SIGTERM, Case::MainWindow},
        {"desktop, controller not answering, SIGTERM", DeviceForm::Desktop, SIGTERM,
         Case::StartupWindow},
        {"pendant, waiting for its address, SIGTERM", DeviceForm::Pendant, SIGTERM,
         Case::AddressWait},
    };
    const std::string address = hostAddress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.form == DeviceForm::Pendant && c.stage == Case::MainWindow && address.empty()) {
            std::printf("skipped (this machine has no address for the check): %s\n", c.name);
            continue;
        }
        VirtualController vc;
        PendantRun run(vc, [&](Settings& s) {
            s.deviceForm = c.form;
            if (c.form == DeviceForm::Pendant) {
                // Never reached: only compared with what "hostname -I" says.
                s.pendantAddress = c.stage == Case::AddressWait ? "192.0.2.1" : address;
                s.pingProgram = "ping";
            }
        });
        if (c.stage == Case::StartupWindow)
            vc.stop();
        run.start();
        const char* reached = c.stage == Case::MainWindow
                                  ? "change the Permisision of 'socket_checker.sh'"
                              : c.stage == Case::StartupWindow ? "did not open"
                                                               : "address check: the pendant has ";
        ASSERT_TRUE(run.waitForLog(reached, 90))
            << run.logText().toStdString() << run.process().readAll().toStdString();
        const auto sent = std::chrono::steady_clock::now();
        run.signal(c.signal);
        ASSERT_TRUE(run.finish(5)) << "still running after the unit's stop time-out";
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        std::printf("%s: ended %.3f s after the signal\n", c.name, took);
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process().exitCode(), kExitNormal);
        const QString log = run.logText();
        const QString name = c.signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_TRUE(log.contains("pendant: " + name + " received, ending")) << log.toStdString();
        EXPECT_TRUE(log.contains("pendant ends: stopped by " + name + " (exit status 0)"))
            << log.toStdString();
        EXPECT_FALSE(log.contains("Exception : ")) << log.toStdString();
        if (c.stage == Case::MainWindow) {
            // The permission goes back on the channel, then both sessions close.
            const int released = log.indexOf("robot permission released well.");
            EXPECT_GT(released, log.indexOf(name + " received")) << log.toStdString();
            EXPECT_GT(log.indexOf("ssh disconnected well."), released);
            EXPECT_GT(log.indexOf("socket_checker disconnected well."), released);
            EXPECT_FALSE(vc.commandsSent(25).isEmpty());
        }
        if (c.stage == Case::AddressWait) {
            EXPECT_TRUE(log.contains("not the configured 192.0.2.1 (pendant/address)"));
        }
    }
}

TEST(Program, AnswersHelpAndVersionAndRefusesUnknownOptions) {
    const QString program =
        QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR")) + "/exeFiles/pendant";
    struct Case {
        QStringList args;
        int code;
        const char* output;
    } cases[] = {
        {{"--help"}, 0, "usage: pendant [--config FILE]"},
        {{"--version"}, 0, "pendant 1.0.4.5"},
        {{"--verbose"}, 2, "pendant: unknown option --verbose"},
        {{"--config"}, 2, "pendant: --config needs a value"},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(QDir::tempPath());  // nothing is written for these
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(out.contains(c.output)) << out.toStdString();
    }
}

// A log the user cannot write, or a working folder it cannot write in: said on standard
// error with the path and the fix, status 2 (not restarted), no abort.
TEST(Program, AnUnwritableLogOrWorkingFolderIsNamedWithItsFix) {
    VirtualController vc;
    // What stops root too; the packaging tests run it as the board's user, whom a file of
    // root's stops.
    struct Case {
        const char* name;
        std::function<void(const QString& work)> spoil;
        const char* says;
        const char* fix;
    } cases[] = {
        {"log", [](const QString& work) { QDir().mkpath(work + "/Infolog"); },
         "/Infolog is not a file", "Fix it with: sudo mv "},
        {"memo", [](const QString& work) { QDir().mkpath(work + "/memo.txt"); },
         "/memo.txt is not a file", "Fix it with: sudo mv "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendantRun run(vc);
        const QString work = QFileInfo(run.log()).path();
        c.spoil(work);
        QProcess& p = run.process();
        p.setWorkingDirectory(work);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR")) + "/exeFiles/pendant",
                {"--config", run.settingsFile()});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(p.exitCode(), kExitSetup) << out.toStdString();
        EXPECT_TRUE(out.contains(QDir(work).canonicalPath() + c.says)) << out.toStdString();
        EXPECT_TRUE(out.contains(c.fix)) << out.toStdString();
    }
}

}  // namespace
}  // namespace pendant
