#pragma once

// The state poller: runs the controller's position script again and again on its own SSH
// session and turns each status line into what the pendant shows and shares.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/PollerHealth.h"
#include "app/PollerLogic.h"
#include "app/PollerView.h"
#include "controller/StatusLine.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"

namespace pendant {

inline constexpr const char* kPositionScript = "python /opt/m470/tools/read_position.py";
inline constexpr const char* kShmdefFile = "/etc/mcs/SHMDEF.json";
inline constexpr const char* kJogSettingFile = "/etc/mcs/TP_JOG_SETTING.json";
// The position script answers within a poll cycle; a controller silent for longer is
// stalled, and what the screen shows is no longer live.
inline constexpr double kStatusLineTimeout = 3.0;

// What the poller reaches outside itself; every member has a working default but `fetch`.
struct PollerIo {
    // Standard output of a controller command (the poller's own session by default).
    std::function<std::string(const std::string&)> exec;
    // Copies a controller file to a local path over the transfer's FTP connection.
    std::function<void(const std::string& remote, const std::string& local)> fetch;
    std::function<PendantFigures()> figures = [] { return TP_information(); };
    std::function<void(bool)> lamp = [](bool on) { on ? Servo_ON() : Servo_OFF(); };
    std::function<std::string()> clock = [] { return RTC1307_TimeRead(); };
    std::function<void(double)> sleep;  // seconds
    std::string localFolder = ".";      // where the jog settings file is fetched to
    // A user-account session opened already (by start-up), taken by connect().
    std::shared_ptr<SshSession> session;
};

class KORU {
  public:
    explicit KORU(PollerView& view, PollerIo io = {});
    ~KORU();

    // Opens the SSH session (user account, unless `io.exec` was given), lists the home
    // folder and fills the program list.
    void connect();
    // Ends the loop quietly after its current step and closes the session; true.
    bool disconnect();
    // Starts `run` on a background thread that is never joined; with `connectFirst` the
    // thread connects first, and a failure goes to `failed` (the loop does not run).
    void start(bool connectFirst = false, std::function<void(const std::string&)> failed = {});
    // The loop until disconnect: a failed cycle is logged, the values on screen are marked
    // not current, a broken or stalled SSH session is opened again, and the next cycle
    // follows a short pause. The link watcher, not the poller, ends the program.
    void run();
    // One cycle; throws on any fault.
    void cycle();
    bool running() const { return running_.load(); }
    long long cycles() const { return cycles_.load(); }

    // Program list from an "ls" output (programList, teach/transfer/ProgramList.h).
    static ProgramItems updateFile(const std::string& lsOutput);

    // Values read by the other threads; one cycle old at worst.
    std::array<std::atomic<long long>, 3> checkFlags{};
    std::atomic<bool> svon{false};
    std::atomic<long long> armIo{0};
    std::atomic<long long> digitalIo{0};
    std::array<std::atomic<long long>, 8> assignedOutputs{};
    std::atomic<bool> use_aux{false};
    std::string modelCode() const;
    std::string teachModeFile() const;
    Registers registers() const;

  private:
    void showStatus(int status, int code);
    void loadJogSettings();
    void pause(double seconds);
    std::string exec(const std::string& command);
    ExecResult run(const std::string& command, double timeoutSeconds);
    void noteShell();
    std::string readStatusLine();
    // `fault` tells one fault from another for the log (PollerHealth).
    void cycleFailed(const std::string& what, bool reconnect, const std::string& fault);

    PollerView& view_;
    PollerIo io_;
    std::shared_ptr<SshSession> ssh_;
    PollerLogic logic_;
    PollerHealth health_;
    bool reconnect_ = false;
    bool shellFallbackLogged_ = false;
    long long jogSettingsRetry_ = 0;  // cycles to wait after a failed jog settings load
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<long long> cycles_{0};

    mutable std::mutex mutex_;
    std::string modelCode_;
    std::string teachModeFile_;
    Registers registers_;
};

}  // namespace pendant
