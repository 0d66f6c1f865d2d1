#pragma once

// The alarm, link and I/O watchers: background threads that are never joined.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AlarmLogic.h"
#include "io/IOSet.h"

namespace pendant {

class IcmpEcho;
class KORU;
class Results;
class SshSession;

struct AlarmIo {
    // syssts 5 on the command channel (the motion state's `rb` by default).
    std::function<Results()> syssts;
    // Whether the teaching screen shows its auxiliary-axis tab (kept by the main thread).
    std::function<bool()> auxTabShown = [] { return false; };
    std::function<void()> alarm;        // Device_Toggle by default
    std::function<void(double)> sleep;  // seconds
};

class Alarm_Checker {
  public:
    Alarm_Checker(const KORU& poller, AlarmIo io = {});
    void start();
    void run();
    // One pass of the three tests and the queue test; throws on any fault.
    void cycle();
    bool running() const { return running_.load(); }
    // Ends run() after its current cycle (tests; the program's watcher runs for good).
    void stop() { stop_ = true; }

  private:
    const KORU& poller_;
    AlarmIo io_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
};

inline constexpr const char* kLinkScript = "/opt/m470/tools/socket_checker.sh";
inline constexpr double kPingPause = 0.2;    // seconds after an answered ping
inline constexpr double kPingTimeout = 1.0;  // seconds a ping waits for its answer
// The ping program setting whose work the link watcher does itself.
inline constexpr const char* kStandardPing = "ping";

// One ping of the controller: 0 when it answered within kPingTimeout. With the standard
// ping program set, the echo goes out from inside the process (no child process five times
// a second); where no ICMP socket can be opened, and for any other program, the program
// runs with an argument list (through sudo in the pendant form).
class LinkPing {
  public:
    using Opener =
        std::function<std::unique_ptr<IcmpEcho>(const std::string& address, std::string* why)>;
    LinkPing(bool pendantForm, std::string program, std::string address, Opener open = {});
    ~LinkPing();
    int operator()();
    // Whether pings go out from inside the process; known after the first.
    bool inProcess() const { return echo_ != nullptr; }

  private:
    bool pendantForm_;
    std::string program_;
    std::string address_;
    Opener open_;
    bool tried_ = false;
    std::unique_ptr<IcmpEcho> echo_;
};

struct LinkIo {
    // One ping of the controller: 0 when it answered. The default is a LinkPing of the
    // settings' device form, ping program and controller address.
    std::function<int()> ping;
    // Closes the main window (posted to the main thread); called once when the link ends.
    std::function<void()> linkLost;
    std::function<void(double)> sleep;
};

class Socket_Checker {
  public:
    explicit Socket_Checker(LinkIo io = {});
    // Opens the root SSH session, or takes `shared` (start-up's, opened here unless it is);
    // arm() closes it either way.
    void connect(std::shared_ptr<SshSession> shared = {});
    // Closes it; harmless when closed.
    bool disconnect();
    // Arms the controller's watch of the pendant on the connected session (start-up does
    // this on its window): makes the link script executable, runs it with the pendant's
    // address and waits for its first line, then closes the session. A silent script is
    // waited for without end: every timeouts.linkFirstLine seconds of silence `show` gets a
    // line saying so (logged too, at the lasting-fault cadence). Throws on SSH failures.
    void arm(const std::function<void(const std::string&)>& show = {});
    bool armed() const { return armed_.load(); }
    void start();
    // Arms the watch unless arm() did, then pings until a ping fails; whatever ends it
    // clears `rb` and closes the main window.
    void run();
    bool running() const { return running_.load(); }

    // The ping's program and arguments for a form and an address.
    static std::pair<std::string, std::vector<std::string>> pingCommand(bool pendantForm,
                                                                        const std::string& program,
                                                                        const std::string& address);
    // Runs a program (looked up in PATH) with arguments, output discarded; its exit status,
    // or -1 when it could not start or did not end within `timeoutSeconds` (it is killed).
    static int runProgram(const std::string& program, const std::vector<std::string>& args,
                          double timeoutSeconds);

  private:
    LinkIo io_;
    std::shared_ptr<SshSession> ssh_;
    std::atomic<bool> running_{false};
    std::atomic<bool> armed_{false};
};

// "Waiting for the link script.. (silent for 20 s)": what the start-up window shows.
std::string linkSilenceText(double seconds);

// Refreshes the I/O panel once a second: the digital inputs by reading them, the rest from
// the poller's status line words. A failed cycle is logged and the next one follows; until a
// cycle succeeds again the panel marks its states as not current.
class IO_Checker {
  public:
    IO_Checker(const KORU& poller, std::shared_ptr<IoView> view, IoChannel channel,
               std::function<void(double)> sleep = {});
    void start();
    // Runs until stop() (the pendant never stops it).
    void run();
    void stop() { stop_ = true; }
    // One refresh; throws on a failed read (the panel is then told its states are old).
    void cycle();
    bool running() const { return running_.load(); }
    long long cycles() const { return cycles_.load(); }
    long long failures() const { return failures_.load(); }

  private:
    const KORU& poller_;
    std::shared_ptr<IoView> view_;
    IOSet io_;
    std::function<void(double)> sleep_;
    long long lastPolls_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<long long> cycles_{0};
    std::atomic<long long> failures_{0};
};

}  // namespace pendant
