#pragma once

// The program's entry and exit: local files, the terminate window, the address check, the
// start-up window with its thread, the devices, the main window, the worker threads, and the
// clean-up after the event loop.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/ExitStatus.h"

class QDialog;
class QLabel;
class QTextEdit;

namespace pendant {

class Alarm_Checker;
class FtpClient;
class IO_Checker;
class KORU;
class MainWindow;
class Robot;
class Socket_Checker;
class SshSession;
class Teaching_data;
class WindowView;

// The running pendant after start-up: the main window shown and the worker threads started
// (the main sequence's steps 8 to 14). Nothing in it is ever deleted.
struct Session {
    MainWindow* window = nullptr;
    WindowView* view = nullptr;
    KORU* poller = nullptr;
    Alarm_Checker* alarm = nullptr;
    Socket_Checker* link = nullptr;
    IO_Checker* io = nullptr;
    // Opened by the start-up thread (prepareSession) so that the main window waits on no
    // login: the poller's session and the teach data transfer (taken by the window), and
    // whether the devices are initialised. What start-up could not do is done as before.
    std::shared_ptr<SshSession> pollerSession;
    Teaching_data* transfer = nullptr;
    bool devicesReady = false;
};

// Hands the settings page its software update (service/, which ui/ cannot see) and builds
// the encoder reset wizard behind the window's show_encoder_resetter trigger.
void wireMaintenance(MainWindow& window);

// Fills `session` as it goes, so the exit path finds what was started when a step fails.
// A link watcher already in it (armed during start-up) is started as it is.
void startSession(Session& session, QWidget* startWindow = nullptr);

// Fetches a controller file over `ftp` (logged in to the user's home at first use), one
// transfer at a time with the other users of the connection.
std::function<void(const std::string&, const std::string&)> jogFetch(
    std::shared_ptr<FtpClient> ftp);

class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kAddressChecks = 181;

// Reads the pendant's address until it is `expected`, at most kAddressChecks times with
// `pause` between; throws StartupError("Teaching Pendant's IP address is not correct", with
// both addresses after it). `wrong` hears of the first wrong address at once (found,
// expected), so that nobody waits 54 s without knowing why. Returns the number of checks.
int addressCheck(const std::function<std::string()>& readAddress, const std::string& expected,
                 const std::function<void(double)>& pause,
                 const std::function<void(const std::string&, const std::string&)>& wrong = {});
// "the pendant has 10.0.0.5, not the configured 192.168.0.123 (pendant/address)"
std::string addressMismatch(const std::string& found, const std::string& expected);
// "hostname -I" up to its first blank (argument list, no shell).
std::string hostAddress();

// What the start-up thread reaches outside; defaults are the real ones.
struct StartupIo {
    std::function<std::shared_ptr<Robot>()> makeRobot;
    std::function<bool(Robot&)> open;
    // The tool version check: shows its lines through `show`; throws on failure.
    std::function<void(const std::function<void(const QString&)>& show)> versionCheck;
    // Arms the controller's watch of the pendant (the link watcher's script), after the
    // tools are checked, showing a silent script's waiting through `show`; throws when it
    // cannot, which ends start-up. Unset: the link watcher arms it itself when it starts.
    std::function<void(const std::function<void(const QString&)>& show)> armLink;
    // After the tool check, before the link is armed: work that would otherwise wait on the
    // controller on the screen's thread later (sessionStartup). Errors are its own.
    std::function<void()> prepare;
    std::function<void(double)> sleep;
};

// The start-up thread's steps as the program runs them: the tool check, the pendant devices
// with the controller's clock and the link script share one root session (one login for
// the three), and prepareSession opens what the main window and the poller keep. The link
// watcher must be in `session` already.
StartupIo sessionStartup(Session& session);
// On the start-up thread, after the tool check: the devices (the controller's clock on
// `root`), the jog's controller set-up, the poller's session and the teach data transfer.
// Each that fails is logged and left for startSession, which does it as it always did.
void prepareSession(Session& session, const std::shared_ptr<SshSession>& root);

// The start-up window: "init.ui" with its text box; its thread opens the command channel
// and checks the controller tools, then closes the window.
class initWindow : public QObject {
    Q_OBJECT
  public:
    explicit initWindow(StartupIo io = {});
    // Deletes the window; only after exec() returned (the thread has let go of it then).
    ~initWindow() override;
    // Shows the window and runs it modally until the start-up thread closes it (closed any
    // other way, it opens again). True when start-up went through; false with error() set
    // when it could not.
    bool exec();
    QDialog* dialog() const { return dialog_; }
    QTextEdit* textEdit() const { return text_; }
    const QString& error() const { return error_; }

  private:
    void thread_init();
    void show(const QString& line);
    void finish(const QString& error);

    StartupIo io_;
    QDialog* dialog_ = nullptr;
    QTextEdit* text_ = nullptr;
    QString error_;
    bool finished_ = false;  // main thread only
};

// Step 6: runs the start-up window until its thread closes it; throws StartupError when
// start-up could not go through. Its background, the only picture decoded by then, leaves
// the pixmap cache with it: it never shows again.
void runStartupWindow(StartupIo io = {});

// The terminate window "Terminate.ui": loaded hidden at start, shown with the exit reason.
class TerminateWindow {
  public:
    TerminateWindow();
    void show(const QString& message);
    QDialog* dialog() const { return dialog_; }
    QLabel* label() const { return label_; }

  private:
    QDialog* dialog_ = nullptr;
    QLabel* label_ = nullptr;
};

// Why the event loop ended; the first one said wins.
enum class EndReason { None, Signal, LinkLost, Updated, Failure };
void setEndReason(EndReason reason);
EndReason endReason();
int exitStatus(EndReason reason);

struct EntryOptions {
    std::string config = "pendant.ini";
    bool configGiven = false;   // --config names a file that must exist
    double terminateAfter = 0;  // seconds the terminate window stays; 0 until closed
    bool help = false;
    bool version = false;
};
class UsageError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};
extern const char* const kEntryUsage;
// Throws UsageError for an unknown option or a missing or bad value. Qt's own -platform
// NAME is left for the application.
EntryOptions parseEntryOptions(int argc, char** argv);

// Why the program cannot keep its files in the working folder (".") as `user`, with the fix;
// empty when it can. Creates "./Infolog" and "./memo.txt" when they are missing.
std::string workingFolderProblem(const std::string& user);

// Step 4: the three "esamanru" faces, registered for the style sheets.
void registerFonts();

// First of all: how the process's heap hands memory back.
void setMemoryPolicy();

// Before the QApplication: the X11 platform loads no OpenGL stack (nothing here draws with
// OpenGL), unless the environment already says which GL integration to use.
void setPlatformEnvironment();

// The whole program: returns the process's exit code. Call from main(); it does not return
// through the static destructors (see the end of the function).
int runPendant(int argc, char** argv);

}  // namespace pendant
