#include "app/Startup.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Koru.h"
#include "app/Watchers.h"
#include "app/WindowView.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Worker.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "service/EncoderResetter.h"
#include "service/SoftwareUpdate.h"
#include "service/VersionUpdate.h"
#include "teach/transfer/Teaching_data.h"
#include "ui/IoScreen.h"
#include "ui/MainWindow.h"
#include "ui/SettingPage.h"
#include "ui/forms/FormLoader.h"

namespace pendant {

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// The controller clock is set over a root session of its own.
class RootShell : public ControllerShell {
  public:
    RootShell() { ssh_.connect(SshEndpoint::root(settings())); }
    ~RootShell() override { ssh_.disconnect(); }
    std::string run(const std::string& command) override {
        const std::string out = ssh_.exec(command).out;
        return out.substr(0, out.find('\n'));
    }

  private:
    SshSession ssh_;
};

// Ends the event loop when the main window closes, whoever closes it.
class CloseWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Close)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

std::function<void(const std::string&, const std::string&)> jogFetch(
    std::shared_ptr<FtpClient> ftp) {
    auto opened = std::make_shared<bool>(false);
    return [ftp, opened](const std::string& remote, const std::string& local) {
        auto lock = ftp->hold();
        if (!*opened)
            ftp->connect("/home/" + settings().user.name);
        *opened = true;
        ftp->retrieve(remote, local);
    };
}

int addressCheck(const std::function<std::string()>& readAddress, const std::string& expected,
                 const std::function<void(double)>& pause) {
    for (int check = 1;; ++check) {
        if (readAddress() == expected)
            return check;
        if (check >= kAddressChecks)
            throw StartupError("Teaching Pendant's IP address is not correct");
        pause(0.3);
    }
}

std::string hostAddress() {
    QProcess p;
    p.start(QStringLiteral("hostname"), {QStringLiteral("-I")});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    const std::string out = p.readAllStandardOutput().toStdString();
    return out.substr(0, out.find_first_of(" \t\n"));
}

initWindow::initWindow(StartupIo io) : io_(std::move(io)) {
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
        text_, [t = text_, line] { t->append(line); }, Qt::QueuedConnection);
}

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
    while (!finished_)
        dialog_->exec();
    return error_.isEmpty();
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
            // Why an attempt failed is in the client's own log lines just before.
            if (retry % 10 == 0)
                LOG_INFO(
                    "start-up: the command channel to {}:{} did not open ({} attempts); "
                    "trying again every second",
                    rb->host(), rb->port(), retry + 1);
            opened = io_.open(*rb);
            if (++retry % 10 == 1)
                show(QStringLiteral("Keep Trying to Open Robot.."));
            io_.sleep(1.0);
        }
        ms.rb_opened = true;
        io_.sleep(5.0);
        show(QStringLiteral("Robot is Opened Successfully."));
    } catch (const std::exception& e) {
        // The controller refused the version probe: nothing can work, so say so and end.
        LOG_WARNING("start-up: {}", e.what());
        show(QString::fromStdString(e.what()));
        io_.sleep(3.0);
        finish(QString::fromStdString(e.what()));
        return;
    }
    try {
        io_.versionCheck([this](const QString& line) { show(line); });
        io_.sleep(1.0);
        show(QStringLiteral("VTP will start soon.. Please Wait!"));
        io_.sleep(3.0);
    } catch (const std::exception& e) {
        LOG_WARNING("version check: {}", e.what());
        show(QStringLiteral("Fail to Check Version.."));
        io_.sleep(3.0);
    }
    finish(QString());
}

TerminateWindow::TerminateWindow() {
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("Terminate.ui"));
    dialog_->setStyleSheet(dialog_->styleSheet() +
                           QStringLiteral("\nQDialog#terminateWindow { background-image: "
                                          "url(../image/Main/TP_GUI_BG.png); }"));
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
    label_->setText(message);
    dialog_->show();
}

void wireMaintenance(MainWindow& window) {
    if (window.setting)
        window.setting->runUpdate = [](const QString& chosen, UpdateView& view) {
            runSoftwareUpdate(chosen, view, UpdateConfig::fromSettings(settings()));
        };
    new EncoderResetter(&window, motionState().rb());
}

void startSession(Session& session, QWidget* startWindow) {
    const Settings& s = settings();
    session.window = new MainWindow(startWindow, [&s] {
        TransferOptions o;
        o.clock = [] { return RTC1307_TimeRead(); };
        return std::make_unique<Teaching_data>(s, o);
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
    session.poller = new KORU(*view, io);
    AlarmIo alarmIo;
    alarmIo.auxTabShown = [view] { return view->auxTabShown(); };
    session.alarm = new Alarm_Checker(*session.poller, alarmIo);
    LinkIo linkIo;
    linkIo.linkLost = [view] { view->closeWindow(); };
    session.link = new Socket_Checker(linkIo);
    // A window whose construction stopped early has no I/O panel to refresh.
    if (session.window->io)
        session.io = new IO_Checker(*session.poller, session.window->io->watcherView(),
                                    robotIoChannel([] { return motionState().rb(); }));
    session.poller->connect();
    session.poller->start();
    sleepSeconds(1.0);
    session.alarm->start();
    session.link->connect();
    session.link->start();
    if (session.io)
        session.io->start();
}

EntryOptions parseEntryOptions(int argc, char** argv) {
    EntryOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--config" && i + 1 < argc) {
            o.config = argv[++i];
            o.configGiven = true;
        } else if (a == "--terminate-after" && i + 1 < argc)
            o.terminateAfter = std::atof(argv[++i]);
    }
    return o;
}

int runPendant(int argc, char** argv) {
    // 1. The log and memo files exist before anything else opens them.
    touchFile("./Infolog");
    touchFile("./memo.txt");
    const EntryOptions options = parseEntryOptions(argc, argv);
    try {
        // The default file is written with every key on the first start, for the integrator
        // to fill in; a file named on the command line must exist.
        setSettings(options.configGiven ? Settings::load(options.config)
                                        : Settings::loadOrCreate(options.config));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    initLog("./Infolog");
    for (const std::string& w : settings().warnings)
        LOG_WARNING("{}", w);

    // 2, 3: the application, and the terminate window before anything can fail.
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral("../image/Main/menubar.png")));
    std::unique_ptr<TerminateWindow> terminate;
    try {
        terminate = std::make_unique<TerminateWindow>();
    } catch (const std::exception& e) {
        LOG_WARNING("terminate window: {}", e.what());
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    QString message;
    Session session;
    try {
        // 4. Fonts.
        for (const char* f : {"../Font/esamanru-Light.ttf", "../Font/esamanru-Medium.ttf",
                              "../Font/esamanru-Bold.ttf"})
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(f)) < 0)
                LOG_WARNING("font {} not loaded", f);

        const Settings& s = settings();
        // 5. The pendant must hold its own address.
        if (s.deviceForm == DeviceForm::Pendant)
            addressCheck(hostAddress, s.pendantAddress, sleepSeconds);

        // 6. Start-up window and thread; the window goes once it has closed.
        {
            initWindow init;
            if (!init.exec())
                throw StartupError(init.error().toStdString());
        }

        // 7. Devices.
        setControllerShellFactory([] { return std::make_unique<RootShell>(); });
        Device_init();

        // 8 to 14.
        startSession(session);

        // 15. Until the main window closes.
        app.exec();
    } catch (const std::exception& e) {
        message = QStringLiteral("Exception : ") + QString::fromStdString(e.what());
        LOG_WARNING("{}", message.toStdString());
    }

    // Exit path: the first clean-up step that fails ends the clean-up.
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

    terminate->show(message);
    if (options.terminateAfter > 0)
        QTimer::singleShot(static_cast<int>(options.terminateAfter * 1000), terminate->dialog(),
                           &QDialog::accept);
    const int code = app.exec();
    LOG_INFO("pendant ends");
    logger()->flush();
    std::fflush(nullptr);
    // Worker threads may be inside any call right now; the process ends without running
    // the destructors they could still be using.
    ::_exit(code);
}

}  // namespace pendant
