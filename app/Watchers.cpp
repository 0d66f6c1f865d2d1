#include "app/Watchers.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <thread>

#include "app/Koru.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Worker.h"
#include "controller/Robot.h"
#include "controller/host/ShellQuote.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "motion/MotionState.h"

namespace pendant {

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace

Alarm_Checker::Alarm_Checker(const KORU& poller, AlarmIo io) : poller_(poller), io_(std::move(io)) {
    if (!io_.syssts)
        io_.syssts = [] {
            auto rb = motionState().rb();
            if (!rb)
                throw std::runtime_error("no command channel");
            return rb->syssts(5);
        };
    if (!io_.alarm)
        io_.alarm = [] { Device_Toggle(); };
    if (!io_.sleep)
        io_.sleep = sleepSeconds;
    if (!io_.auxTabShown)
        io_.auxTabShown = [] { return false; };
}

void Alarm_Checker::start() {
    running_ = true;
    startWorker("alarm-checker", [this] { run(); });
}

void Alarm_Checker::run() {
    running_ = true;
    try {
        for (;;) {
            cycle();
            io_.sleep(0.1);
        }
    } catch (const std::exception& e) {
        LOG_WARNING("main-Alarm_Checker:{}", e.what());
    }
    running_ = false;
}

void Alarm_Checker::cycle() {
    MotionState& ms = motionState();
    AlarmInputs in;
    for (int i = 0; i < 3; ++i)
        in.checkFlags[i] = poller_.checkFlags[i].load();
    in.servoOn = poller_.svon.load();
    in.moving = ms.ret_moving.load();
    in.jntMoving = ms.ret_jnt_moving.load();
    in.auxTabShown = io_.auxTabShown();
    const AlarmResult r = alarmTests(in);
    // Each test's flags are set before its alarm sounds, as the jog engine reads them.
    ms.ret_singular = r.ret_singular;
    ms.near_singular = r.near_singular;
    ms.ret_spdlimit = r.ret_spdlimit;
    ms.ret_anglimit = r.ret_anglimit;
    for (const auto& message : r.alarms) {
        ms.setStsmsg(message);
        io_.alarm();
    }
    const Results q = io_.syssts();
    if (q.size() != 2)
        throw std::runtime_error("syssts reply holds " + std::to_string(q.size()) +
                                 " results, 2 expected: " + q.json().dump());
    if (q.integer(1, -1) == 0) {
        ms.ret_moving = false;
        ms.ret_jnt_moving = false;
    }
}

Socket_Checker::Socket_Checker(LinkIo io) : io_(std::move(io)) {
    if (!io_.sleep)
        io_.sleep = sleepSeconds;
    if (!io_.ping)
        io_.ping = [] {
            const Settings& s = settings();
            const auto cmd = pingCommand(s.deviceForm == DeviceForm::Pendant, s.pingProgram,
                                         s.controllerAddress);
            return runProgram(cmd.first, cmd.second, 5.0);
        };
}

void Socket_Checker::connect() {
    ssh_ = std::make_shared<SshSession>();
    ssh_->connect(SshEndpoint::root(settings()));
}

bool Socket_Checker::disconnect() {
    if (ssh_)
        ssh_->disconnect();
    return true;
}

void Socket_Checker::start() {
    running_ = true;
    startWorker("socket-checker", [this] { run(); });
}

std::pair<std::string, std::vector<std::string>> Socket_Checker::pingCommand(
    bool pendantForm, const std::string& program, const std::string& address) {
    std::vector<std::string> args{"-c", "1", "-w", "1", address};
    if (!pendantForm)
        return {program, args};
    args.insert(args.begin(), program);
    return {"sudo", args};
}

int Socket_Checker::runProgram(const std::string& program, const std::vector<std::string>& args,
                               double timeoutSeconds) {
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QString::fromStdString(program), list);
    if (!p.waitForStarted(static_cast<int>(timeoutSeconds * 1000)))
        return -1;
    if (!p.waitForFinished(static_cast<int>(timeoutSeconds * 1000))) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Socket_Checker::run() {
    running_ = true;
    try {
        if (!ssh_)
            throw std::runtime_error("link watcher is not connected");
        const Settings& s = settings();
        ssh_->exec(std::string("chmod 755 ") + kLinkScript);
        LOG_INFO("change the Permisision of 'socket_checker.sh'");
        ssh_->firstLine(std::string(kLinkScript) + " " + shellQuote(s.pendantAddress),
                        s.timeouts.linkFirstLine);
        io_.sleep(0.1);
        ssh_->disconnect();
        // A short pause between answered pings: back to back, the ping runs alone take a
        // whole core of the board; a lost link is still found within about 1.2 s.
        while (io_.ping() == 0)
            io_.sleep(kPingPause);
    } catch (const std::exception& e) {
        LOG_WARNING("link watcher: {}", e.what());  // the log's console output prints it
    }
    motionState().retireRb();
    if (io_.linkLost)
        io_.linkLost();
    running_ = false;
}

}  // namespace pendant
