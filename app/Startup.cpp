#include "app/Startup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPixmapCache>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "app/Shutdown.h"
#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "app/WindowView.h"
#include "base/Language.h"
#include "base/Log.h"
#include "base/Secrets.h"
#include "base/Settings.h"
#include "base/Version.h"
#include "base/Worker.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "service/SoftwareUpdate.h"
#include "service/VersionUpdate.h"
#include "teach/transfer/Transfer.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/ServoWatcher.h"
#include "ui/io/IoScreen.h"
#include "ui/kit/Shown.h"
#include "ui/settings/EncoderResetScreen.h"
#include "ui/settings/SettingPage.h"
#include "ui/window/MainWindow.h"

namespace pendant {

namespace {

void sleepSeconds(double s) {
    workerSleep(s);
}

// Thrown where a signal cut start-up short: no failure, the exit path follows.
struct Stopped {};

void stopIfSignalled() {
    if (shutdownSignal() != 0)
        throw Stopped{};
}

std::atomic<EndReason> gEndReason{EndReason::None};

// The settings page's update view, noting that a successful update ends the program.
class UpdateEnd : public UpdateView {
  public:
    explicit UpdateEnd(UpdateView& view) : view_(view) {}
    void status(const QString& text) override { view_.status(text); }
    void leaveBusy() override { view_.leaveBusy(); }
    void popup(const QString& title, const QString& text) override { view_.popup(title, text); }
    void history(const QString& entry) override { view_.history(entry); }
    void log(const QString& line) override { view_.log(line); }
    void shutdown(const QString& reason) override {
        setEndReason(EndReason::Updated);
        view_.shutdown(reason);
    }

  private:
    UpdateView& view_;
};

// The controller clock is set over a root session of its own.
// The controller's clock on its own root session, or on start-up's shared one while that
// is open.
class RootShell : public ControllerShell {
  public:
    explicit RootShell(std::shared_ptr<SshSession> shared = {}) {
        if (shared && shared->isConnected()) {
            ssh_ = std::move(shared);
        } else {
            ssh_ = std::make_shared<SshSession>();
            ssh_->connect(SshEndpoint::root(settings()));
            own_ = true;
        }
    }
    ~RootShell() override {
        if (own_)
            ssh_->disconnect();
    }
    std::string run(const std::string& command) override {
        const std::string out = ssh_->exec(command).out;
        return out.substr(0, out.find('\n'));
    }

  private:
    std::shared_ptr<SshSession> ssh_;
    bool own_ = false;
};

// Ends the event loop when the main window closes, whoever closes it.
class CloseWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // The exit is queued with a zero timer, not called here, so the window handles its Close
        // event first; the filter only watches and passes the event on.
        if (e->type() == QEvent::Close)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

std::function<void(const std::string&, const std::string&)> jogFetch(
    std::shared_ptr<FtpClient> ftp) {
    // The flag is held through a pointer because a std::function can be copied and the copies must
    // agree on whether the client is logged in. It is used only under the lock from hold(), and
    // set after connect() returns, so a connect that throws is tried again by the next fetch.
    auto opened = std::make_shared<bool>(false);
    return [ftp, opened](const std::string& remote, const std::string& local) {
        auto lock = ftp->hold();
        if (!*opened)
            ftp->connect("/home/" + settings().user.name);
        *opened = true;
        ftp->retrieve(remote, local);
    };
}

std::string addressMismatch(const std::string& found, const std::string& expected) {
    return "the pendant has " + (found.empty() ? std::string("no address") : found) +
           ", not the configured " + expected + " (pendant/address)";
}

int addressCheck(const std::function<std::string()>& readAddress, const std::string& expected,
                 const std::function<void(double)>& pause,
                 const std::function<void(const std::string&, const std::string&)>& wrong) {
    for (int check = 1;; ++check) {
        const std::string found = readAddress();
        if (found == expected)
            return check;
        if (check == 1 && wrong)
            wrong(found, expected);
        if (check >= kAddressChecks)
            throw StartupError("Teaching Pendant's IP address is not correct: " +
                               addressMismatch(found, expected));
        pause(0.3);
    }
}

std::string hostAddress() {
    QProcess p;
    p.start(QStringLiteral("hostname"), {QStringLiteral("-I")});
    // A command still running after 3 s is killed and given 1 s to end before the QProcess is
    // destroyed. The empty result is simply a mismatch for addressCheck when an address is
    // expected, so the check is repeated.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    const std::string out = p.readAllStandardOutput().toStdString();
    return out.substr(0, out.find_first_of(" \t\n"));
}

initWindow::initWindow(StartupIo io) : io_(std::move(io)) {
    // Hooks the caller left empty get their real versions, so each can be replaced singly. This
    // must be done before the worker starts, since thread_init calls all four without testing
    // them.
    if (!io_.makeRobot)
        io_.makeRobot = [] { return std::make_shared<Robot>(); };
    if (!io_.open)
        io_.open = [](Robot& rb) { return rb.open(); };
    if (!io_.sleep)
        io_.sleep = sleepSeconds;
    if (!io_.versionCheck)
        io_.versionCheck = [](const std::function<void(const QString&)>& show) {
            VersionUpdate update;
            update.checkAndInstall(
                [&show](const std::string& line) { show(QString::fromStdString(line)); });
        };

    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("init.ui"));
    dialog_->setStyleSheet(QStringLiteral("background: url(../image/Main/home_loading.png);"));
    dialog_->setGeometry(0, 0, 1280, 800);
    dialog_->setWindowTitle(QStringLiteral("KORU Wizard"));
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint);
    dialog_->setFixedSize(1280, 800);
    text_ = forms::child<QTextEdit>(dialog_, QStringLiteral("textEdit"));
    text_->setGeometry(780, 100, 480, 260);
    text_->setStyleSheet(QStringLiteral(
        "font: bold 16pt \"esamanru\"; background: transparent; border: none; padding: 10px; "
        "color: #FFFFFF;"));
    // Its last use of this object is finish(); exec() returns only after that.
    startWorker("init", [this] { thread_init(); });
}

initWindow::~initWindow() {
    delete dialog_;
}

void initWindow::show(const QString& line) {
    QMetaObject::invokeMethod(
        text_, [t = text_, line] { t->append(shown(line)); }, Qt::QueuedConnection);
}

// The queued part runs on the main thread, like exec(), so error_ and finished_ need no lock. Both
// are set before done() ends the modal loop, so exec() finds them ready when the dialog returns.
void initWindow::finish(const QString& error) {
    QMetaObject::invokeMethod(
        dialog_,
        [this, error] {
            error_ = error;
            finished_ = true;
            dialog_->done(error.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

bool initWindow::exec() {
    while (!finished_ && shutdownSignal() == 0)
        dialog_->exec();
    return finished_ && error_.isEmpty();
}

void initWindow::thread_init() {
    MotionState& ms = motionState();
    const Settings& s = settings();
    try {
        show(QStringLiteral("Opening Robot... ") + QString::fromStdString(s.controllerAddress));
        std::shared_ptr<Robot> rb = io_.makeRobot();
        ms.rb_opened = false;
        ms.setRb(rb);
        bool opened = io_.open(*rb);
        for (int retry = 0; !opened;) {
            if (workersStopping())
                return;
            // Why an attempt failed is in the client's own log lines just before.
            if (retry % 10 == 0)
                LOG_INFO(
                    "start-up: the command channel to {}:{} did not open ({} attempts); "
                    "trying again every second",
                    rb->host(), rb->port(), retry + 1);
            opened = io_.open(*rb);
            if (++retry % 10 == 1)
                show(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Keep Trying to Open Robot..")));
            io_.sleep(1.0);
        }
        ms.rb_opened = true;
        io_.sleep(5.0);
        show(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Robot is Opened Successfully.")));
    } catch (const std::exception& e) {
        // The controller refused the version probe: nothing can work, so say so and end.
        LOG_WARNING("start-up: {}", e.what());
        show(QString::fromStdString(e.what()));
        io_.sleep(3.0);
        finish(QString::fromStdString(e.what()));
        return;
    }
    bool checked = true;
    try {
        io_.versionCheck([this](const QString& line) { show(line); });
    } catch (const std::exception& e) {
        LOG_WARNING("version check: {}", e.what());
        show(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Fail to Check Version..")));
        io_.sleep(3.0);
        checked = false;
    }
    if (io_.prepare)
        io_.prepare();
    // After the tools, so the watch runs the link script just installed.
    if (io_.armLink) {
        try {
            io_.armLink([this](const QString& line) { show(line); });
        } catch (const std::exception& e) {
            LOG_WARNING("link watcher: {}", e.what());
            show(QString::fromStdString(e.what()));
            io_.sleep(3.0);
            finish(QString::fromStdString(e.what()));
            return;
        }
    }
    if (checked) {
        io_.sleep(1.0);
        show(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "VTP will start soon.. Please Wait!")));
        io_.sleep(3.0);
    }
    finish(QString());
}

TerminateWindow::TerminateWindow() {
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("Terminate.ui"));
    // Set when it shows: a background set now would be decoded now, before start-up.
    forms::whenShown(dialog_, "background", [d = dialog_] {
        d->setStyleSheet(d->styleSheet() +
                         QStringLiteral("\nQDialog#terminateWindow { background-image: "
                                        "url(../image/Main/TP_GUI_BG.png); }"));
    });
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    dialog_->setGeometry(0, 0, 1280, 800);
    label_ = forms::child<QLabel>(dialog_, QStringLiteral("exceptionMessageLbl"));
    if (auto* close = dialog_->findChild<QPushButton*>(QStringLiteral("terminateCloseBtn")))
        QObject::connect(close, &QPushButton::clicked, dialog_, &QDialog::accept);
    QObject::connect(dialog_, &QDialog::finished, qApp, [] { QCoreApplication::exit(0); });
    dialog_->hide();
}

void TerminateWindow::show(const QString& message) {
    label_->setText(shown(message));
    dialog_->show();
}

void setEndReason(EndReason reason) {
    EndReason none = EndReason::None;
    gEndReason.compare_exchange_strong(none, reason);
}

EndReason endReason() {
    return gEndReason.load();
}

int exitStatus(EndReason reason) {
    switch (reason) {
        case EndReason::Failure:
            return kExitFailure;
        case EndReason::LinkLost:
            return kExitLinkLost;
        case EndReason::Updated:
            return kExitUpdated;
        default:
            return kExitNormal;
    }
}

void runStartupWindow(StartupIo io) {
    // The window goes once its thread has let go of it (after a signal the thread may still
    // be in a call: the window stays then).
    {
        auto init = std::make_unique<initWindow>(std::move(io));
        const bool started = init->exec();
        if (shutdownSignal() != 0) {
            init.release();
            throw Stopped{};
        }
        if (!started)
            throw StartupError(init->error().toStdString());
    }
    QPixmapCache::clear();
}

void registerFonts() {
    for (const char* f :
         {"../Font/esamanru-Light.ttf", "../Font/esamanru-Medium.ttf", "../Font/esamanru-Bold.ttf"})
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(f)) < 0)
            LOG_WARNING("font {} not loaded", f);
}

void setMemoryPolicy() {
#ifdef __GLIBC__
    // Pictures come and go (the start-up background, the help pages): blocks this large get
    // mappings of their own, so that what is let go goes back to the system at once. Left to
    // itself, glibc raises this threshold after the first such block is freed and keeps the
    // later ones in its heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void setPlatformEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void wireMaintenance(MainWindow& window) {
    if (window.setting)
        window.setting->runUpdate = [](const QString& chosen, UpdateView& view) {
            UpdateEnd end(view);
            runSoftwareUpdate(chosen, end, UpdateConfig::fromSettings(settings()));
        };
    auto* resetter = new EncoderResetter(window.services(), motionState().rb());
    QObject::connect(&window.show_encoder_resetter, &TriggerSignal::triggered, resetter,
                     &EncoderResetter::show_encoder_resetter);
}

namespace {

TransferOptions transferOptions() {
    TransferOptions o;
    o.clock = [] { return RTC1307_TimeRead(); };
    return o;
}

}  // namespace

StartupIo sessionStartup(Session& session) {
    auto root = std::make_shared<SshSession>();
    setControllerShellFactory([root] { return std::make_unique<RootShell>(root); });
    StartupIo io;
    io.versionCheck = [root](const std::function<void(const QString&)>& show) {
        VersionUpdate update(settings(), root);
        update.checkAndInstall(
            [&show](const std::string& line) { show(QString::fromStdString(line)); });
    };
    io.prepare = [&session, root] { prepareSession(session, root); };
    io.armLink = [link = session.link, root](const std::function<void(const QString&)>& show) {
        link->connect(root);
        link->arm([&show](const std::string& line) { show(QString::fromStdString(line)); });
    };
    return io;
}

void prepareSession(Session& session, const std::shared_ptr<SshSession>& root) {
    const Settings& s = settings();
    auto tried = [](const char* what, const auto& step) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            LOG_WARNING("start-up: {} not ready ({}); done again with the main window", what,
                        e.what());
            return false;
        }
    };
    session.devicesReady = tried("the devices", [&] {
        if (!root->isConnected())
            root->connect(SshEndpoint::root(s));
        Device_init();
    });
    if (auto rb = motionState().rb())
        tried("the jog set-up", [&] { jogSetUp(*rb, kDefaultPoseSpeed); });
    tried("the state poller's session", [&] {
        auto poll = std::make_shared<SshSession>();
        poll->connect(SshEndpoint::user(s));
        session.pollerSession = std::move(poll);
    });
    tried("the teach data transfer", [&] {
        session.transfer = std::make_unique<Teaching_data>(s, transferOptions()).release();
    });
}

void startSession(Session& session, QWidget* startWindow) {
    const Settings& s = settings();
    // 7. The devices, unless the start-up thread did them.
    if (!session.devicesReady) {
        Device_init();
        session.devicesReady = true;
    }
    Teaching_data* early = std::exchange(session.transfer, nullptr);
    session.window = new MainWindow(startWindow, [&s, early] {
        if (early)
            return std::unique_ptr<Teaching_data>(early);
        return std::make_unique<Teaching_data>(s, transferOptions());
    });
    if (!session.window->constructionError().isEmpty())
        throw StartupError(session.window->constructionError().toStdString());
    session.window->installEventFilter(new CloseWatcher(session.window));
    session.window->show();
    wireMaintenance(*session.window);
    WindowView* view = session.view = new WindowView(session.window);

    // The state poller on its own session, with the transfer's FTP connection (which
    // lives as long as the window, that is until the process ends).
    PollerIo io;
    if (Teaching_data* transfer = session.window->TeachData.get())
        io.fetch = [transfer](const std::string& remote, const std::string& local) {
            transfer->ftp().retrieve(remote, local);
        };
    else
        io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(s)));
    io.session = session.pollerSession;
    session.poller = new KORU(*view, io);
    AlarmIo alarmIo;
    alarmIo.auxTabShown = [view] { return view->auxTabShown(); };
    session.alarm = new Alarm_Checker(*session.poller, alarmIo);
    if (!session.link) {
        LinkIo linkIo;
        linkIo.linkLost = [view] {
            setEndReason(EndReason::LinkLost);
            view->closeWindow();
        };
        session.link = new Socket_Checker(linkIo);
    }
    // A window whose construction stopped early has no I/O panel to refresh.
    if (session.window->io)
        session.io = new IO_Checker(*session.poller, session.window->io->watcherView(),
                                    robotIoChannel([] { return motionState().rb(); }));
    // Its program list comes from its own thread: the screen's thread waits on no command.
    session.poller->start(true, [view](const std::string& error) { view->startFailed(error); });
    sleepSeconds(1.0);
    session.alarm->start();
    if (!session.link->armed())
        session.link->connect();
    session.link->start();
    if (session.io)
        session.io->start();
}

const char* const kEntryUsage =
    "usage: pendant [--config FILE] [--terminate-after SECONDS] [-platform NAME]\n"
    "       pendant --help | --version\n"
    "  --config FILE          the settings file; without it pendant.ini in the working folder,\n"
    "                         written with every key at its default on the first start\n"
    "  --terminate-after S    close the terminate window after S seconds (demo, tests)\n"
    "  -platform NAME         Qt's display platform: eglfs, xcb, offscreen (or set\n"
    "                         QT_QPA_PLATFORM)\n"
    "The working folder holds the log (Infolog), the history and the memo; the forms, images\n"
    "and fonts come from ../_uiFiles, ../image and ../Font. SIGTERM and SIGINT end it through\n"
    "its exit path. Exit status: 0 stopped or its window closed, 1 a failure (the terminate\n"
    "window's \"Exception : \"), 2 the command line, settings, working folder or log cannot be\n"
    "used, 3 the controller link was lost, 4 a software update ended it.\n";

EntryOptions parseEntryOptions(int argc, char** argv) {
    EntryOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--config") {
            o.config = value();
            o.configGiven = true;
        } else if (a == "--terminate-after") {
            const std::string v = value();
            char* end = nullptr;
            o.terminateAfter = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(o.terminateAfter >= 0) || o.terminateAfter > 86400)
                throw UsageError("--terminate-after takes seconds (0 to 86400), not \"" + v + "\"");
        } else if (a == "-platform" || a == "--platform") {
            value();  // QApplication reads it
        } else {
            throw UsageError("unknown option " + a);
        }
    }
    return o;
}

namespace {

std::string currentFolder() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string writeProblem(const std::string& path) {
    return std::strerror(errno) + std::string(" (") + path + ")";
}

}  // namespace

std::string workingFolderProblem(const std::string& user) {
    const std::string folder = currentFolder();
    const std::string fixFolder = "sudo chown " + user + ": " + folder;
    if (::access(".", W_OK) != 0)
        return "the working folder " + folder + " is not writable by " + user + ": " +
               writeProblem(folder) +
               ". The pendant keeps its log, history and memo there; fix it with: " + fixFolder;
    for (const char* name : {"Infolog", "memo.txt"}) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::stat(name, &st) == 0 && !S_ISREG(st.st_mode))
            return path + " is not a file; the pendant writes it. Fix it with: sudo mv " + path +
                   " " + path + ".old";
        if (!touchFile(name) || ::access(name, W_OK) != 0)
            return "cannot write " + path + " as " + user + ": " + writeProblem(path) +
                   "; fix it with: sudo chown " + user + ": " + path;
    }
    return {};
}

namespace {

std::string userName() {
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return pw->pw_name;
    return std::to_string(::geteuid());
}

std::string reasonText(EndReason reason) {
    switch (reason) {
        case EndReason::Signal:
            return std::string("stopped by ") + signalName(shutdownSignal());
        case EndReason::LinkLost:
            return "the controller link was lost";
        case EndReason::Updated:
            return "the software was updated";
        case EndReason::Failure:
            return "start-up or the event loop failed";
        default:
            return "the main window closed";
    }
}

// The exit path's clean-up steps on a thread of their own, so that a stop by a signal ends
// in time even when the controller no longer answers: after `seconds` it goes on without.
bool cleanUp(Session& session, double seconds) {
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    startWorker("cleanup", [&session, done] {
        // The first step that fails ends the clean-up.
        try {
            if (auto rb = motionState().rb()) {
                rb->rel_permission();
                LOG_INFO("robot permission released well.");
            }
            if (session.poller)
                session.poller->disconnect();
            LOG_INFO("ssh disconnected well.");
            if (session.link)
                session.link->disconnect();
            LOG_INFO("socket_checker disconnected well.");
        } catch (const std::exception&) {
        }
        std::lock_guard<std::mutex> lock(done->m);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->m);
    if (seconds <= 0) {
        done->cv.wait(lock, [&done] { return done->done; });
        return true;
    }
    return done->cv.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&done] { return done->done; });
}

}  // namespace

int runPendant(int argc, char** argv) {
    setMemoryPolicy();
    installShutdownSignals();
    EntryOptions options;
    try {
        options = parseEntryOptions(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "pendant: %s\n%s", e.what(), kEntryUsage);
        return kExitSetup;
    }
    if (options.help) {
        std::fputs(kEntryUsage, stdout);
        return kExitNormal;
    }
    if (options.version) {
        std::printf("pendant %s\n", kSoftwareVersion);
        return kExitNormal;
    }

    // 1. The log and memo files exist before anything else opens them.
    const std::string folderProblem = workingFolderProblem(userName());
    if (!folderProblem.empty()) {
        std::fprintf(stderr, "pendant: %s\n", folderProblem.c_str());
        return kExitSetup;
    }
    try {
        // The default file is written with every key on the first start, for the integrator
        // to fill in; a file named on the command line must exist.
        setSettings(options.configGiven ? Settings::load(options.config)
                                        : Settings::loadOrCreate(options.config));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kExitSetup;
    }
    // The passwords are in memory from here on: no core file and no debugger of the same user
    // may read them.
    keepSecretsOutOfCoreFiles();
    try {
        const Settings& s = settings();
        spdlog::level::level_enum level = spdlog::level::info;
        parseLogLevel(s.logLevel, level);
        initLog("./Infolog", true, static_cast<std::size_t>(s.logFileBytes),
                static_cast<std::size_t>(s.logCopies), level);
    } catch (const LogError& e) {
        std::fprintf(stderr, "pendant: %s; fix it with: sudo chown %s: %s/Infolog\n", e.what(),
                     userName().c_str(), currentFolder().c_str());
        return kExitSetup;
    }
    for (const std::string& w : settings().warnings)
        LOG_WARNING("{}", w);

    // 2, 3: the application, and the terminate window before anything can fail.
    setPlatformEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral("../image/Main/menubar.png")));
    // Before the first window: every screen is built in the language chosen.
    const QString languageProblems = setLanguage(settings().language);
    if (!languageProblems.isEmpty())
        LOG_WARNING("{}", languageProblems.toStdString());
    std::unique_ptr<TerminateWindow> terminate;
    try {
        terminate = std::make_unique<TerminateWindow>();
    } catch (const std::exception& e) {
        LOG_WARNING("terminate window: {}", e.what());
        std::fprintf(stderr, "%s\n", e.what());
        return kExitFailure;
    }

    QString message;
    Session session;
    // A signal ends the event loop that runs, and every one started after it, until the exit
    // path has taken over; closing the main window ends a held press first.
    bool signalSeen = false;  // main thread
    auto seeSignal = [&signalSeen] {
        if (signalSeen || shutdownSignal() == 0)
            return;
        signalSeen = true;
        LOG_INFO("pendant: {} received, ending", signalName(shutdownSignal()));
        setEndReason(EndReason::Signal);
    };
    onShutdownSignal(&app, [&session, &app, &seeSignal](int) {
        seeSignal();
        if (session.window)
            session.window->close();
        requestWorkersStop();
        auto* again = new QTimer(&app);
        QObject::connect(again, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        again->start(50);
        QCoreApplication::exit(0);
    });
    try {
        // 4. Fonts.
        registerFonts();

        const Settings& s = settings();
        // 5. The pendant must hold its own address. What is wrong shows at once, on the screen
        // and in the log, while the check waits for the address to come.
        if (s.deviceForm == DeviceForm::Pendant)
            addressCheck(
                hostAddress, s.pendantAddress,
                [](double seconds) {
                    if (!pauseUnlessShutdown(seconds))
                        throw Stopped{};
                },
                [&terminate](const std::string& found, const std::string& expected) {
                    const std::string text = addressMismatch(found, expected);
                    LOG_WARNING("address check: {}; waiting up to {:.0f} s for it", text,
                                (kAddressChecks - 1) * 0.3);
                    terminate->show(QStringLiteral("Waiting for the address ") +
                                    QString::fromStdString(expected) + QStringLiteral(":\n") +
                                    QString::fromStdString(text));
                });
        terminate->dialog()->hide();
        stopIfSignalled();

        // 6. Start-up window and thread. The link watcher arms the controller's watch there,
        // so that a silent link script is seen.
        LinkIo linkIo;
        linkIo.linkLost = [&session] {
            setEndReason(EndReason::LinkLost);
            if (session.view)
                session.view->closeWindow();
        };
        session.link = new Socket_Checker(linkIo);
        runStartupWindow(sessionStartup(session));
        // Shown during the address check, the terminate window holds its background from the
        // pixmap cache just emptied: it takes it again, to share it with the main window.
        terminate->dialog()->setStyleSheet(terminate->dialog()->styleSheet());

        // 7 (unless the start-up thread did it) to 14.
        startSession(session);
        stopIfSignalled();

        // 15. Until the main window closes.
        app.exec();
        if (session.window)
            message = session.window->exitReason;
    } catch (const Stopped&) {
    } catch (const std::exception& e) {
        setEndReason(EndReason::Failure);
        message = QStringLiteral("Exception : ") + QString::fromStdString(e.what());
        LOG_WARNING("{}", message.toStdString());
    }

    // Exit path.
    seeSignal();
    if (!cleanUp(session, shutdownSignal() != 0 ? 1.0 : 0.0))
        LOG_WARNING("clean-up did not end within 1 s; the program ends without it");

    if (shutdownSignal() == 0) {
        terminate->show(message);
        if (options.terminateAfter > 0)
            QTimer::singleShot(static_cast<int>(options.terminateAfter * 1000), terminate->dialog(),
                               &QDialog::accept);
        app.exec();
    }

    // Every worker is asked to end, and waited for briefly; what a worker still in a call
    // uses is never destroyed, since the process ends without running the destructors.
    requestWorkersStop();
    stopServoWatcher();
    const std::vector<std::string> left = waitForWorkers(shutdownSignal() != 0 ? 0.5 : 2.0);
    if (!left.empty()) {
        std::string names;
        for (const std::string& n : left)
            names += (names.empty() ? "" : ", ") + n;
        LOG_INFO("threads still in a call at the end: {}", names);
    }
    // A signal that came while no event loop ran is seen here.
    seeSignal();
    const EndReason reason = endReason();
    const int code = exitStatus(reason);
    LOG_INFO("pendant ends: {} (exit status {})", reasonText(reason), code);
    flushLog();
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace pendant
