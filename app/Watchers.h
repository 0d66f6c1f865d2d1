#pragma once

// The alarm watcher and the link watcher: background threads that are never joined.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AlarmLogic.h"

namespace pendant {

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

  private:
    const KORU& poller_;
    AlarmIo io_;
    std::atomic<bool> running_{false};
};

inline constexpr const char* kLinkScript = "/opt/m470/tools/socket_checker.sh";
inline constexpr double kPingPause = 0.2;  // seconds after an answered ping

struct LinkIo {
    // The ping program's exit status for one ping of the controller (argument list, no
    // shell). The default runs settings().pingProgram, through sudo in the pendant form.
    std::function<int()> ping;
    // Closes the main window (posted to the main thread); called once when the link ends.
    std::function<void()> linkLost;
    std::function<void(double)> sleep;
};

class Socket_Checker {
  public:
    explicit Socket_Checker(LinkIo io = {});
    // Opens the root SSH session.
    void connect();
    // Closes it; harmless when closed.
    bool disconnect();
    void start();
    // Arms the controller's watch of the pendant, then pings until a ping fails; whatever
    // ends it clears `rb` and closes the main window.
    void run();
    bool running() const { return running_.load(); }

    // The ping's program and arguments for a form and an address.
    static std::pair<std::string, std::vector<std::string>> pingCommand(bool pendantForm,
                                                                        const std::string& program,
                                                                        const std::string& address);
    // Runs a program with arguments, output discarded; its exit status, or -1 when it could
    // not start or did not end within `timeoutSeconds`.
    static int runProgram(const std::string& program, const std::vector<std::string>& args,
                          double timeoutSeconds);

  private:
    LinkIo io_;
    std::shared_ptr<SshSession> ssh_;
    std::atomic<bool> running_{false};
};

}  // namespace pendant
