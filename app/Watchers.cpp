#include "app/Watchers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "app/IcmpEcho.h"
#include "app/StatePoller.h"
#include "base/FaultLog.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Worker.h"
#include "controller/Hold.h"
#include "controller/Robot.h"
#include "controller/host/ShellQuote.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "motion/MotionState.h"

namespace pendant {

namespace {

void sleepSeconds(double s) {
    workerSleep(s);
}

// Waits for the child `pid` at most `timeoutSeconds`; its wait status, or nothing.
std::optional<int> waitChild(pid_t pid, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the limit right when the wall clock is set meanwhile. A timeout of
    // 5.0 becomes 5,000,000 microseconds.
    const auto deadline =
        Clock::now() + std::chrono::microseconds(static_cast<long long>(timeoutSeconds * 1e6));
    // A pidfd turns readable when the child exits, so poll() wakes at once. Where the kernel
    // refuses the call it is -1, and the loop checks in steps of at most 10 ms instead.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // With WNOHANG a result of 0 means the child still runs. EINTR goes round again, while
        // another error, such as no such child, ends the wait with nothing.
        if (r == pid || (r < 0 && errno != EINTR)) {
            if (pidfd >= 0)
                ::close(pidfd);
            return r == pid ? std::optional<int>(status) : std::nullopt;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 10)));
        }
    }
    // On a timeout the child is neither killed nor reaped here; that is left to the caller.
    if (pidfd >= 0)
        ::close(pidfd);
    return std::nullopt;
}

}  // namespace

LinkPing::LinkPing(bool pendantForm, std::string program, std::string address, Opener open)
    : pendantForm_(pendantForm),
      program_(std::move(program)),
      address_(std::move(address)),
      open_(open ? std::move(open) : Opener(&IcmpEcho::open)) {}

LinkPing::~LinkPing() = default;

int LinkPing::operator()() {
    // The socket is tried on the first call only. If it cannot be opened, echo_ stays null and
    // every later ping runs the program, so the choice and its log line are made once.
    if (!tried_ && program_ == kStandardPing) {
        std::string why;
        echo_ = open_(address_, &why);
        if (echo_)
            LOG_INFO("link watcher: ICMP echo from the process ({} socket)",
                     echo_->kind() == IcmpEcho::Kind::Datagram ? "datagram" : "raw");
        else
            LOG_WARNING("link watcher: {}; pinging with the {} program", why, program_);
    }
    tried_ = true;
    if (echo_)
        return echo_->echo(kPingTimeout) ? 0 : 1;
    // The ping program gets a one-second limit of its own, so the 5 seconds here only catch one
    // that hangs.
    const auto cmd = Socket_Checker::pingCommand(pendantForm_, program_, address_);
    return Socket_Checker::runProgram(cmd.first, cmd.second, 5.0);
}

Alarm_Checker::Alarm_Checker(const KORU& poller, AlarmIo io) : poller_(poller), io_(std::move(io)) {
    // Callables left empty are filled in here, so cycle() and run() can call them unchecked. A
    // missing channel is thrown as an error and run() treats it like any failed cycle.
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
    // Set before the thread exists, so running() is already true when start() returns.
    running_ = true;
    startWorker("alarm-checker", [this] { run(); });
}

void Alarm_Checker::run() {
    running_ = true;
    // A failed cycle (a refused or timed-out queue query, no channel) is logged and skipped:
    // the alarm flags must go on slowing the jog and the moving flags be cleared. A fault
    // that lasts is logged once, then at a slow repeat, and its end once.
    FaultLog faults;
    while (!stop_ && !workersStopping()) {
        try {
            cycle();
            if (faults.succeeded())
                LOG_INFO("main-Alarm_Checker: cycles succeed again");
        } catch (const std::exception& e) {
            faults.warn(e.what(), std::string("main-Alarm_Checker:") + e.what());
        }
        io_.sleep(0.1);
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
    // The query comes last, so a failing one still leaves this cycle's alarm flags set and its
    // messages shown.
    const Results q = io_.syssts();
    if (q.size() != 2)
        throw std::runtime_error("syssts reply holds " + std::to_string(q.size()) +
                                 " results, 2 expected: " + q.json().dump());
    // The moving flags are only ever cleared here, and only by a zero in the second result. When
    // the query throws they keep their values until a later cycle succeeds.
    if (q.integer(1, -1) == 0) {
        ms.ret_moving = false;
        ms.ret_jnt_moving = false;
    }
}

Socket_Checker::Socket_Checker(LinkIo io) : io_(std::move(io)) {
    if (!io_.sleep)
        io_.sleep = sleepSeconds;
    if (!io_.ping) {
        const Settings& s = settings();
        // std::function needs a copyable target and LinkPing owns a unique_ptr, so it is held
        // through a shared_ptr. Copies of the callable then share one socket and one record of
        // having tried it.
        auto ping = std::make_shared<LinkPing>(s.deviceForm == DeviceForm::Pendant, s.pingProgram,
                                               s.controllerAddress);
        io_.ping = [ping] { return (*ping)(); };
    }
}

void Socket_Checker::connect(std::shared_ptr<SshSession> shared) {
    ssh_ = shared ? std::move(shared) : std::make_shared<SshSession>();
    if (!ssh_->isConnected())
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
    // One echo, with a one-second limit on the whole run. In the pendant form the program moves
    // into the arguments: "ping" becomes "sudo" with "ping -c 1 -w 1" and the address.
    std::vector<std::string> args{"-c", "1", "-w", "1", address};
    if (!pendantForm)
        return {program, args};
    args.insert(args.begin(), program);
    return {"sudo", args};
}

int Socket_Checker::runProgram(const std::string& program, const std::vector<std::string>& args,
                               double timeoutSeconds) {
    // posix_spawn, not fork: a fork copies the page tables of the whole program first.
    std::vector<char*> argv;
    // The pointers borrow the strings of `program` and `args`, which outlive the spawn call. The
    // list must end with a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in this order in the child: stdout is opened on /dev/null first, then stderr
    // is made a copy of it.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits the blocked and ignored signals of the calling thread and process. An empty
    // mask and default handling for the signals give it a normal start.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns its error number directly; there is no child to wait for in this case.
    if (rc != 0)
        return -1;
    std::optional<int> status = waitChild(pid, timeoutSeconds);
    // After SIGKILL a second wait of up to one second collects the child, so that it does not stay
    // as a zombie. The result is -1 whatever that wait finds.
    if (!status) {
        ::kill(pid, SIGKILL);
        status = waitChild(pid, 1.0);
        return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::string linkSilenceText(double seconds) {
    return "Waiting for the link script.. (silent for " + std::to_string(std::llround(seconds)) +
           " s)";
}

void Socket_Checker::arm(const std::function<void(const std::string&)>& show) {
    if (!ssh_)
        throw std::runtime_error("link watcher is not connected");
    const Settings& s = settings();
    ssh_->exec(std::string("chmod 755 ") + kLinkScript);
    LOG_INFO("change the Permisision of 'socket_checker.sh'");
    // The ping loop starts only once the controller watches the pendant: a silent script
    // is waited for, said on the screen and in the log, and never ends the program.
    FaultLog silence;
    ssh_->firstLine(std::string(kLinkScript) + " " + shellQuote(s.pendantAddress),
                    s.timeouts.linkFirstLine, [&](double waited) {
                        silence.warn("silent", "link watcher: " + std::string(kLinkScript) +
                                                   " has printed nothing for " +
                                                   std::to_string(std::llround(waited)) +
                                                   " s; still waiting for its first line");
                        if (show)
                            show(linkSilenceText(waited));
                        return !workersStopping();
                    });
    if (silence.succeeded())
        LOG_INFO("link watcher: the link script answered");
    io_.sleep(0.1);
    ssh_->disconnect();
    armed_ = true;
}

void Socket_Checker::run() {
    running_ = true;
    try {
        if (!armed_)
            arm();
        LOG_INFO("link watcher: pinging {} while the link lasts", settings().controllerAddress);
        // A short pause between answered pings: back to back, the ping runs alone take a
        // whole core of the board; a lost link is still found within about 1.2 s.
        while (io_.ping() == 0 && !workersStopping())
            io_.sleep(kPingPause);
    } catch (const std::exception& e) {
        LOG_WARNING("link watcher: {}", e.what());  // the log's console output prints it
    }
    // At the program's end the link is not lost: the exit path, under way, still releases
    // the permission on the channel.
    if (!workersStopping()) {
        // Every held press stops first, its abortm (or "0") still on the channel when it
        // answers; then the channel goes.
        endAllHolds(PressEnd::LinkLost);
        motionState().retireRb();
        if (io_.linkLost)
            io_.linkLost();
    }
    running_ = false;
}

// Members are built in declaration order, so view_ already holds the pointer when io_ takes it.
// Reading the `view` parameter there would find it moved from.
IO_Checker::IO_Checker(const KORU& poller, std::shared_ptr<IoView> view, IoChannel channel,
                       std::function<void(double)> sleep)
    : poller_(poller),
      view_(std::move(view)),
      io_(std::move(channel), view_.get()),
      sleep_(sleep ? std::move(sleep) : std::function<void(double)>(sleepSeconds)) {
    io_.sleep = sleep_;
}

void IO_Checker::start() {
    running_ = true;
    startWorker("io-checker", [this] { run(); });
}

void IO_Checker::run() {
    running_ = true;
    long long failedInARow = 0;
    FaultLog faults;
    while (!stop_ && !workersStopping()) {
        try {
            cycle();
            if (failedInARow > 0)
                LOG_INFO("I/O watcher: reading again after {} failed cycles", failedInARow);
            failedInARow = 0;
            faults.succeeded();
        } catch (const NoCommandChannel& e) {
            // The link watcher retired the channel: the program is on its way out, which is
            // no fault of the I/O reads.
            ++failures_;
            if (failedInARow++ == 0)
                LOG_INFO("I/O watcher: {}", e.what());
            view_->statesCurrent(false);
        } catch (const std::exception& e) {
            ++failures_;
            ++failedInARow;
            faults.warn(e.what(), std::string("I/O watcher: ") + e.what());
            view_->statesCurrent(false);
        }
        ++cycles_;
        sleep_(1.0);
    }
    running_ = false;
}

void IO_Checker::cycle() {
    const long long polls = poller_.cycles();
    io_.check_DI(0.01);
    // The output and arm words come from the poller: they are live only while it polls.
    const bool fresh = polls > 0 && polls != lastPolls_;
    // An unchanged count means the poller has not finished a cycle since the last refresh. With 41
    // stored, a count of 42 is fresh, and a second 42 one second later is not.
    lastPolls_ = polls;
    // Before the first poll the words hold no controller data, so only the digital inputs are
    // refreshed.
    if (polls > 0) {
        std::array<long long, 8> assigned{};
        for (std::size_t i = 0; i < assigned.size(); ++i)
            assigned[i] = poller_.assignedOutputs[i].load();
        io_.disable_assigned_output(assigned);
        const long long arm = poller_.armIo.load();
        io_.check_AI(arm);
        io_.model = poller_.modelCode();
        io_.check_DO(poller_.digitalIo.load());
        io_.check_AO(arm);
    }
    view_->statesCurrent(fresh);
}

}  // namespace pendant
