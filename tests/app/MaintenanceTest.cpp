// The settings page, the software update, the encoder reset wizard and the help viewer with
// the real window, against the virtual controller where the controller takes part.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdlib>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/WindowView.h"
#include "base/Language.h"
#include "controller/Catalogue.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "service/SoftwareUpdate.h"
#include "tests/service/UpdateTestSupport.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/GuiTest.h"
#include "ui/kit/MsgBox.h"
#include "ui/settings/EncoderResetScreen.h"
#include "ui/settings/Help.h"
#include "ui/settings/SettingPage.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using test::VirtualController;

using test::waitFor;

// Answers every message box that opens: YES when it has one (or `no` says otherwise), else
// OK; keeps their texts in order.
class BoxAnswers : public QObject {
  public:
    // Polls every 2 ms. A modal box runs its own event loop, which keeps this timer firing while
    // the code that opened the box is blocked, so the object must be alive before the box opens.
    explicit BoxAnswers(bool yes = true) : yes_(yes) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(2);
    }
    QStringList texts;

  private:
    void tick() {
        // Modal windows that are not message boxes, and having none at all, both end the tick
        // without a click.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before a click closes the box. The order matters to the tests, which take the
        // question at index 0 and the outcome at index 1.
        texts << box->windowTitle() + "|" + box->text();
        // Button texts are compared with their mnemonic sign, so "&YES" has to match exactly.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == (yes_ ? "&YES" : "&NO")) {
                b->click();
                return;
            }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&OK") {
                b->click();
                return;
            }
        // A box with none of the expected buttons is closed, so that it cannot block the test for
        // ever.
        box->close();
    }
    bool yes_;
    QTimer timer_;
};

// A working folder of its own beside links to the staged forms, images and fonts, so the
// memo and service information files of other tests are never touched.
class Folder {
  public:
    // Rebuilds the layout of the stage folder in a temporary one and makes its exeFiles the
    // working directory. Relative paths such as ../image/Help/help_01.png then resolve through the
    // links, while files written by the program land in the temporary folder.
    Folder() {
        const QString stage = QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR"));
        for (const char* d : {"_uiFiles", "image", "Font", "translations"})
            QFile::link(stage + "/" + d, dir.filePath(d));
        QDir(dir.path()).mkdir("exeFiles");
        const QString work = dir.filePath("exeFiles");
        // Copied and not linked, so a write to it stays inside this folder.
        QFile::copy(stage + "/exeFiles/org", work + "/org");
        for (const char* d :
             {"opt_m470_tools", "opt_m470_lib", "usr_lib_python2.7_sitepackage", "etc_init.d"})
            QFile::link(stage + "/exeFiles/" + d, work + "/" + d);
        QDir(work).mkdir("home_pi_VP_exeFiles_dist");
        // Remembered for the destructor, because the working directory belongs to the process and
        // not to this object.
        old = QDir::currentPath();
        QDir::setCurrent(work);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time it is removed.
    ~Folder() { QDir::setCurrent(old); }
    QTemporaryDir dir;
    QString old;
};

// The controller clock over a root session, as the entry installs it.
class RootShell : public ControllerShell {
  public:
    // Reads settings() when constructed, so an instance must be made after the controller's
    // settings are installed. A factory that creates it on demand allows for that.
    RootShell() { ssh_.connect(SshEndpoint::root(settings())); }
    std::string run(const std::string& command) override {
        // Only the first line of the output is returned: "a\nb" gives "a". Without a newline,
        // find() gives npos and the whole text is kept.
        const std::string out = ssh_.exec(command).out;
        return out.substr(0, out.find('\n'));
    }

  private:
    SshSession ssh_;
};

// Looks below any object by name and returns null when there is no such child; the update test
// uses that to recognise its dialog.
template <class T>
T* find(QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

class MaintenanceTest : public ::testing::Test {
  protected:
    // Opens the window in one of two ways. With a controller, the settings are the virtual
    // controller's and a robot is connected; without one, the caller's settings are used in the
    // desktop form. A caller's other settings do not survive the first way, apart from
    // updateMedia.
    void open(bool withController, Settings s = {}) {
        if (withController) {
            vc = std::make_unique<VirtualController>();
            // Saved first because the next line replaces the settings as a whole.
            const std::string media = s.updateMedia;
            s = vc->settings();
            s.updateMedia = media;
            s.installer = test::standInInstaller().toStdString() + " --exit 0";
        } else {
            s.deviceForm = DeviceForm::Desktop;
        }
        setSettings(s);
        if (withController) {
            // Opened after setSettings(), which names the controller to connect to.
            auto rb = std::make_shared<Robot>();
            ASSERT_TRUE(rb->open());
            motionState().setRb(rb);
        }
        motionState().rb_opened = true;
        // The paths are relative to the working directory that Folder has set. The fonts are
        // registered before the window is built.
        for (const char* f : {"../Font/esamanru-Light.ttf", "../Font/esamanru-Medium.ttf",
                              "../Font/esamanru-Bold.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        window = new MainWindow();
        ASSERT_TRUE(window->constructionError().isEmpty())
            << window->constructionError().toStdString();
        // A separate step that needs the finished window; a window a test constructs directly goes
        // without it.
        wireMaintenance(*window);
        window->show();
    }
    // The window goes first, while the controller and the working folder still exist. The language
    // is shared by the process and the other tests compare English texts, so it is put back.
    void TearDown() override {
        delete window;
        motionState().setRb(nullptr);
        setLanguage(Language::English);
    }
    // The commands the controller received over SSH, in journal order and as complete strings.
    QStringList sshCommands() {
        QStringList r;
        for (const auto& e : vc->journal("ssh"))
            r << e.toObject().value("command").toString();
        return r;
    }

    // Declared first, so the working directory is in place before the test body runs and is given
    // back after the controller has gone.
    Folder folder;
    std::unique_ptr<VirtualController> vc;
    MainWindow* window = nullptr;
};

TEST(HelpPagesTest, TurningAndContents) {
    HelpPages p;
    // Turning stops at both ends: back from page 1 stays on 1, and forward from page 24 stays on
    // 24.
    p.before();
    EXPECT_EQ(p.page, 1);
    p.page = 24;
    p.after();
    EXPECT_EQ(p.page, 24);
    struct Case {
        // The chapter and the entry within it, both counted from 0; a child of -1 means the
        // chapter heading itself.
        int top, child, page;
    };
    for (const Case& c :
         {Case{0, -1, 2}, Case{1, -1, 3}, Case{2, -1, 8}, Case{3, -1, 21}, Case{4, -1, 22},
          Case{1, 3, 6}, Case{1, 0, 3}, Case{2, 0, 8}, Case{2, 12, 20}, Case{5, -1, 23},
          Case{5, 1, 24}, Case{5, 2, 22}, Case{6, -1, 22}, Case{3, 0, 22}}) {
        // Starting from 22 each time makes an entry that leads nowhere visible, because the page
        // then stays 22, as for chapter 6 or the third child of chapter 5. Elsewhere a child adds
        // to its chapter's page: chapter 1 starts at 3, so child 3 is page 6, and chapter 2 starts
        // at 8, so child 12 is page 20.
        p.page = 22;
        p.contents(c.top, c.child);
        EXPECT_EQ(p.page, c.page) << c.top << "/" << c.child;
    }
}

TEST_F(MaintenanceTest, HelpViewer) {
    open(false);
    QDialog* d = window->help->dialog();
    // Only the page showing holds its picture, which is the guide's page as drawn.
    auto pictured = [d] {
        // A label counts as holding a picture if it has a pixmap or a style sheet, so either way
        // of showing one is noticed.
        QStringList r;
        for (QLabel* l : d->findChildren<QLabel*>(QRegularExpression("^helpLabel_")))
            if (!l->pixmap(Qt::ReturnByValue).isNull() || !l->styleSheet().isEmpty())
                r << l->objectName();
        return r;
    };
    EXPECT_EQ(pictured(), QStringList());
    window->ui.actionHelp->trigger();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(pictured(), QStringList{"helpLabel_1"});
    // Compares what the label paints with the file, pixel by pixel. Both are brought to the same
    // format first, as images in different formats may not compare equal.
    EXPECT_EQ(
        find<QLabel>(d, "helpLabel_1")->grab().toImage().convertToFormat(QImage::Format_RGB32),
        QImage("../image/Help/help_01.png").convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(d->geometry(), QRect(0, 0, 1280, 800));
    auto* stack = find<QStackedWidget>(d, "helpPageList");
    auto* now = find<QLabel>(d, "helpNowPage");
    EXPECT_EQ(find<QLabel>(d, "helpAllPage")->text(), "24");
    find<QPushButton>(d, "helpBeforeBtn")->click();
    EXPECT_EQ(now->text(), "1");
    // 23 clicks lead from page 1 to 24; the extra two check that the viewer stays on the last
    // page.
    for (int i = 0; i < 25; ++i)
        find<QPushButton>(d, "helpAfterBtn")->click();
    EXPECT_EQ(now->text(), "24");
    EXPECT_EQ(stack->currentWidget()->objectName(), "userGuidePage24");
    // The fourth child of the second chapter: page 6. Every page's picture loads.
    auto* tree = find<QTreeWidget>(d, "userGuideTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 6);
    EXPECT_EQ(tree->topLevelItem(5)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 5);
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 13);
    QTreeWidgetItem* item = tree->topLevelItem(1)->child(3);
    EXPECT_EQ(item->text(0), "The Viewer");
    // Emitting the tree's signal stands for a tap on the entry, without depending on where the row
    // is drawn.
    emit tree->itemClicked(item, 0);
    EXPECT_EQ(now->text(), "6");
    EXPECT_EQ(stack->currentWidget()->objectName(), "userGuidePage6");
    EXPECT_EQ(pictured(), QStringList{"helpLabel_6"});
    // The picture is saved only when the variable names a folder, so a normal run writes nothing.
    if (const char* shots = std::getenv("PENDANT_SCREENSHOT_DIR"))
        d->grab().save(QString::fromLocal8Bit(shots) + "/help.png");
    // The number is padded to two digits: 1 gives help_01.png and 24 gives help_24.png.
    for (int n = 1; n <= 24; ++n)
        EXPECT_FALSE(
            QImage(QStringLiteral("../image/Help/help_%1.png").arg(n, 2, 10, QChar('0'))).isNull())
            << n;
    // Set by hand so that the check below can tell that closing the viewer clears it.
    window->ui.actionHelp->setChecked(true);
    find<QPushButton>(d, "helpCloseBtn")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(window->ui.actionHelp->isChecked());
    EXPECT_EQ(pictured(), QStringList());
    // Closed, it holds neither its background nor a window buffer.
    EXPECT_EQ(d->styleSheet(), "");
    // A null backing store shows that the memory for the window's contents was released and not
    // merely hidden.
    EXPECT_EQ(d->backingStore(), nullptr);
    window->ui.actionHelp->trigger();  // always starts on page 1
    EXPECT_EQ(now->text(), "1");
    EXPECT_EQ(pictured(), QStringList{"helpLabel_1"});
    EXPECT_TRUE(d->styleSheet().contains("TP_GUI_BG.png"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MaintenanceTest, SettingsPageFieldsAndFiles) {
    open(false);
    // The service information file is made with the defaults at the first start.
    EXPECT_TRUE(QFile::exists("asInfo.txt"));
    EXPECT_EQ(find<QLineEdit>(window, "companyEdit")->text(),
              QString::fromStdString(settings().asCompany));
    // The device tests: on while held, off after; none keeps the checked (yellow) look.
    for (const char* name : {"speakerBtn", "vibrationBtn", "ledRightBtn"}) {
        auto* b = find<QPushButton>(window, name);
        // click() is a press and a release in one, so the checks that follow see the state after
        // the button is let go.
        b->click();
        EXPECT_FALSE(b->isChecked()) << name;
        EXPECT_TRUE(b->styleSheet().contains("IO_Off.png")) << name;
    }
    // The temporary mode buttons: desktop form only.
    EXPECT_FALSE(window->ui.tempTeachModeBtn->isHidden());
    window->ui.tempAutoModeBtn->click();
    EXPECT_EQ(window->I_CPU_MODE21, 0);

    // The button copies the clock text shown on the page into the six fields; seconds arrive as
    // "07", with the leading zero kept.
    window->setting->showDateTime("2024.01.05   09:03:07");
    find<QPushButton>(window, "getCurrentDateTimeBtn")->click();
    EXPECT_EQ(find<QLineEdit>(window, "yearEdit")->text(), "2024");
    EXPECT_EQ(find<QLineEdit>(window, "secondEdit")->text(), "07");
    // Month 13 is turned down by a second box, after the question.
    find<QLineEdit>(window, "monthEdit")->setText("13");
    {
        BoxAnswers no(false);
        find<QPushButton>(window, "dateTimeEditBtn")->click();
        EXPECT_EQ(no.texts, (QStringList{"Time set|Do you want to set the time?",
                                         "Date/Time error!|Please check the Month!"}));
    }

    // The memo is written as soon as its text changes, with one newline added at the end of the
    // file.
    window->ui.memoEdit->setPlainText("a\nb");
    QFile memo("memo.txt");
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(memo.readAll(), "a\nb\n");
    memo.close();
    // After a restart the memo shows the same two lines.
    delete window;
    // Reading the memo back must drop that final newline, or the text would grow by a line at each
    // start.
    window = new MainWindow();
    EXPECT_EQ(window->ui.memoEdit->toPlainText(), "a\nb");
    window->ui.memoClearBtn->click();
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(memo.readAll(), "\n");
}

// Editing one field of the service information and saving keeps the other three.
TEST_F(MaintenanceTest, AsInfoSaveKeepsWhatWasNotEdited) {
    {
        // Written in its own block so that the file is closed, and its contents flushed, before
        // the window reads it. Because it exists, it is used in place of the defaults.
        QFile f("asInfo.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Old Co.\nold@example.com\n+1 555\nold.example.com\n");
    }
    open(false);
    // The typed field is companyEditor, while companyEdit shows the stored value. The other three
    // editors stay empty, and an empty one must keep its old line.
    find<QLineEdit>(window, "companyEditor")->setText("New Co.");
    BoxAnswers yes;
    find<QPushButton>(window, "asInfoEditBtn")->click();
    EXPECT_EQ(yes.texts.value(0), "A/S Info set|Do you want to set Info?");
    QFile f("asInfo.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "New Co.\nold@example.com\n+1 555\nold.example.com\n");
    EXPECT_EQ(find<QLineEdit>(window, "emailEdit")->text(), "old@example.com");
    EXPECT_EQ(find<QLineEdit>(window, "companyEdit")->text(), "New Co.");
}

// The settings page's language buttons change the screens at once and keep the choice in the
// settings file; a file that cannot take it leaves the screens changed and says so.
TEST_F(MaintenanceTest, LanguageChosenOnTheSettingsPage) {
    // Lies in the temporary working folder. Loading from this path gives settings whose later
    // saves go to the same file.
    const std::string path = QDir::current().filePath("pendant.ini").toStdString();
    Settings::write(Settings{}, path);
    open(false, Settings::load(path));
    auto* en = find<QPushButton>(window, "languageEnBtn");
    auto* ko = find<QPushButton>(window, "languageKoBtn");
    auto* caption = find<QLabel>(window, "languageCaption");
    auto* setTime = find<QPushButton>(window, "dateTimeEditBtn");
    EXPECT_TRUE(en->isChecked());
    EXPECT_FALSE(ko->isChecked());
    EXPECT_EQ(caption->text(), "Language");
    // Changing the language must translate the fixed captions but leave a text set at run time
    // alone.
    window->statusLbl->setText("Target Arrived");  // a text the code set

    ko->click();
    EXPECT_EQ(currentLanguage(), Language::Korean);
    EXPECT_TRUE(ko->isChecked());
    EXPECT_FALSE(en->isChecked());
    EXPECT_EQ(caption->text(), "언어");
    EXPECT_EQ(setTime->text(), QCoreApplication::translate("MainWindow", "Set Time"));
    // Without a translation the previous check would compare "Set Time" with itself and pass; this
    // one requires a different text.
    EXPECT_NE(setTime->text(), "Set Time");
    EXPECT_EQ(window->statusLbl->text(), "Target Arrived");
    EXPECT_EQ(Settings::load(path).language, Language::Korean);

    // Made read-only so that saving the next choice fails. The screens still turn to English, one
    // box reports it, and the file keeps Korean for the next start.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner));
    BoxAnswers ok;
    en->click();
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_TRUE(en->isChecked());
    EXPECT_EQ(caption->text(), "Language");
    EXPECT_EQ(setTime->text(), "Set Time");
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].startsWith("Language|The language is not kept for the next start."))
        << ok.texts[0].toStdString();
    EXPECT_EQ(Settings::load(path).language, Language::Korean);
}

// The highlight limits typed on the settings page are in force at once and kept in the
// settings file; a limit out of range changes nothing and says which.
TEST_F(MaintenanceTest, HighlightLimitsChosenOnTheSettingsPage) {
    const std::string path = QDir::current().filePath("pendant.ini").toStdString();
    Settings::write(Settings{}, path);
    open(false, Settings::load(path));
    auto* mm = find<QLineEdit>(window, "highlightMmEdit");
    auto* deg = find<QLineEdit>(window, "highlightDegEdit");
    auto* save = find<QPushButton>(window, "highlightSaveBtn");
    EXPECT_EQ(mm->text(), "10");
    EXPECT_EQ(deg->text(), "5");
    mm->setText("2.5");
    deg->setText("90");
    save->click();
    // Exact comparison is fine here, since 2.5 and 90 have exact floating-point values and survive
    // being written and read.
    EXPECT_EQ(settings().highlightMillimetres, 2.5);
    EXPECT_EQ(settings().highlightDegrees, 90.0);
    EXPECT_EQ(Settings::load(path).highlightMillimetres, 2.5);
    EXPECT_EQ(Settings::load(path).highlightDegrees, 90.0);

    BoxAnswers ok;
    // Zero degrees is out of range. The refusal must leave the 90 from before both in force and in
    // the file.
    deg->setText("0");
    save->click();
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].startsWith("Highlight|Please check the degrees"))
        << ok.texts[0].toStdString();
    EXPECT_EQ(settings().highlightDegrees, 90.0);
    EXPECT_EQ(Settings::load(path).highlightDegrees, 90.0);
}

TEST_F(MaintenanceTest, TemporaryModeButtonsHiddenInThePendantForm) {
    // Set up without open(), which would put the desktop form in place of the pendant form. The
    // settings must be in force before the window is built, as the test looks at the buttons right
    // after construction.
    Settings s;
    s.deviceForm = DeviceForm::Pendant;
    setSettings(s);
    motionState().rb_opened = true;
    window = new MainWindow();
    EXPECT_TRUE(window->ui.tempTeachModeBtn->isHidden());
    EXPECT_TRUE(window->ui.tempAutoModeBtn->isHidden());
}

// Set Time gives the controller what the fields show (the desktop form has no pendant clock
// of its own to set, and says so), and names why when it cannot.
TEST_F(MaintenanceTest, ClockIsSetOnTheControllerToTheFields) {
    // Only registers how to make a shell. The shell itself is created when the clock is set, after
    // open() has put the controller's settings in place.
    setControllerShellFactory([] { return std::make_unique<RootShell>(); });
    open(true);
    const char* names[] = {"yearEdit", "monthEdit",  "dayEdit",
                           "hourEdit", "minuteEdit", "secondEdit"};
    // Single digits are typed on purpose: the command must pad them, turning 2024, 2, 5, 9, 3, 7
    // into 2024.02.05-09:03:07.
    const char* values[] = {"2024", "2", "5", "9", "3", "7"};
    for (int i = 0; i < 6; ++i)
        find<QLineEdit>(window, names[i])->setText(values[i]);
    BoxAnswers yes;
    find<QPushButton>(window, "dateTimeEditBtn")->click();
    EXPECT_EQ(yes.texts.value(1),
              "Time Set|Time Setup Ok\n(the controller's clock; this computer keeps its own)");
    EXPECT_TRUE(sshCommands().contains("date -s2024.02.05-09:03:07"))
        << sshCommands().join("; ").toStdString();
    // The hardware clock is written as well as the system time.
    EXPECT_TRUE(sshCommands().contains("/sbin/hwclock -w"));

    // The controller unreachable: said plainly, nothing reported as set.
    vc->stop();
    // Cleared so that index 1 is again the outcome of this press and index 0 its question.
    yes.texts.clear();
    find<QPushButton>(window, "dateTimeEditBtn")->click();
    EXPECT_TRUE(yes.texts.value(1).startsWith(
        "Date/Time error!|The controller's clock could not be set:\n"))
        << yes.texts.join(" / ").toStdString();
}

TEST_F(MaintenanceTest, ControllerErrorIsReset) {
    open(true);
    vc->set({{"system_status", 10}, {"error_code", 1}});
    // Enabled by hand, because this test runs no poller that would bring the error status to the
    // window.
    window->controllerResetBtn->setEnabled(true);
    window->controllerResetBtn->click();
    EXPECT_TRUE(waitFor([&] { return vc->state().value("system_status").toInt() != 10; }));
    EXPECT_TRUE(sshCommands().contains("/opt/m470/tools/reset"));
    vc->stop();
    window->controllerResetBtn->click();
    // With the controller stopped the failure is shown in MsgBoxS, which stays open and is read
    // directly; no BoxAnswers is running here to close it.
    EXPECT_TRUE(waitFor([&] { return window->MsgBoxS->isVisible(); }));
    EXPECT_EQ(window->MsgBoxS->windowTitle(), "ERR!");
    EXPECT_EQ(window->MsgBoxS->text(), "Failed to Reset Error");
}

TEST_F(MaintenanceTest, EncoderResetWizardFromStatusThree) {
    open(true);
    vc->set({{"system_status", 3}});
    // A local object the poller refers to, so the poller must have ended before this test returns;
    // the wait on the last line sees to that.
    WindowView view(window);
    PollerIo io;
    io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(settings())));
    io.localFolder = folder.dir.path().toStdString();
    auto* k = new KORU(view, io);  // outlives its detached thread on purpose
    k->connect();
    k->start();
    auto* wizard = window->findChild<EncoderResetter*>();
    ASSERT_TRUE(wizard);
    QDialog* d = wizard->dialog();
    EXPECT_TRUE(waitFor([&] { return d->isVisible(); }));
    // The frame grows as the wizard opens each stage, so its height tells the stage: 181 for
    // choosing joints, 371 after the servo is off, 571 once it is on again and 681 for the result.
    EXPECT_EQ(find<QFrame>(d, "frame")->height(), 181);
    // The robot's six joints are offered, no J7 or J8; no way out while the pass is open.
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(
            find<QPushButton>(d, ("targetJ" + std::to_string(j) + "Btn").c_str())->isVisible(),
            j <= 6)
            << j;
    auto* close = find<QPushButton>(d, "encCloseBtn");
    EXPECT_FALSE(close->isVisible());
    BoxAnswers yes;
    auto* j1 = find<QPushButton>(d, "targetJ1Btn");
    auto* j2 = find<QPushButton>(d, "targetJ2Btn");
    // Joints 1 and 3 are chosen and joint 2 is left out, which gives the later colour check a
    // chosen and an unchosen button to compare.
    j1->click();
    find<QPushButton>(d, "targetJ3Btn")->click();
    find<QPushButton>(d, "targetOKBtn")->click();
    EXPECT_TRUE(waitFor([&] { return find<QFrame>(d, "frame")->height() == 371; }))
        << find<QLabel>(d, "svoffLbl")->text().toStdString() << yes.texts.join(";").toStdString();
    EXPECT_EQ(find<QLabel>(d, "svoffLbl")->text(), "Servo Off : OK!");
    EXPECT_FALSE(find<QPushButton>(d, "targetOKBtn")->isEnabled());
    // The chosen joints stay marked once the choice is locked: J1 does not look like J2.
    ASSERT_FALSE(j1->isEnabled());
    // Takes one pixel halfway across and a quarter of the way down, above the caption's middle, so
    // the button's background is compared and not its text.
    auto middle = [](QPushButton* b) {
        const QImage i = b->grab().toImage();
        return i.pixelColor(i.width() / 2, i.height() / 4);
    };
    EXPECT_NE(middle(j1), middle(j2));
    // The way out stays closed between the stages too, not only at the start.
    EXPECT_FALSE(close->isVisible());
    vc->set({{"servo", true}});  // the operator switches the servo on
    EXPECT_TRUE(waitFor([&] { return find<QFrame>(d, "frame")->height() == 571; }))
        << find<QLabel>(d, "svoffLbl2")->text().toStdString();
    find<QPushButton>(d, "adjustOKBtn")->click();
    EXPECT_EQ(find<QLabel>(d, "resultLbl")->text(), "Encoder Reset Finished!");
    EXPECT_EQ(find<QFrame>(d, "frame")->height(), 681);
    // The README's picture of a finished pass: PENDANT_SCREENSHOT_DIR=docs/screenshots.
    if (const char* shots = std::getenv("PENDANT_SCREENSHOT_DIR"))
        d->grab().save(QString::fromLocal8Bit(shots) + "/encoder-reset.png");
    // The pass is over: the way back.
    ASSERT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_NE(vc->state().value("system_status").toInt(), 3);
    // The command number is looked up by name in the catalogue. Two joints were chosen, yet
    // exactly one command may have been sent.
    QJsonArray encrst = vc->commandsSent(findOperation("encrst")->id);
    ASSERT_EQ(encrst.size(), 1);
    k->disconnect();
    EXPECT_TRUE(waitFor([k] { return !k->running(); }, 30));
}

TEST_F(MaintenanceTest, UpdateThroughTheButtons) {
    // The media folder with a stick in it, chosen from the touch list.
    QTemporaryDir media;
    Settings s;
    // open(true) carries this one setting over from the caller, so the file list looks into the
    // temporary media folder.
    s.updateMedia = media.path().toStdString();
    open(true, s);
    // The blank in the folder name is deliberate: it shows whether the path is escaped for later
    // use.
    QDir().mkpath(media.filePath("USB STICK"));
    const QString deb = test::makePackage(media.filePath("USB STICK"), "update", kPackageName);
    ASSERT_FALSE(deb.isEmpty());
    QStringList rows;
    {
        test::ModalDriver pick([&](QWidget* modal) {
            // A modal window without this list is not the file picker, so the driver keeps waiting
            // for the right one.
            auto* list = find<QListWidget>(modal, "updateFileList");
            if (!list)
                return false;
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            list->setCurrentRow(0);
            find<QPushButton>(modal, "updateOpenBtn")->click();
            return true;
        });
        find<QPushButton>(window, "updateDirBtn")->click();
        EXPECT_TRUE(pick.done());
    }
    // The single row holds the file name and, on a second line, the folder it lies in.
    EXPECT_EQ(rows, QStringList{"update.deb\nUSB STICK"});
    EXPECT_EQ(find<QLabel>(window, "updatePathLabel")->text(), deb);
    // The label shows the path as it is, while the stored one has a backslash before each blank,
    // as a shell needs it.
    EXPECT_EQ(window->setting->storedPath(), QString(deb).replace(" ", "\\ "));

    window->ui.actionSetting->trigger();
    BoxAnswers yes;
    find<QPushButton>(window, "updateOKBtn")->click();
    // The window closing marks the end of a successful update. The long limit leaves room for the
    // installer and the version check.
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }, 60))
        << yes.texts.join(";").toStdString();
    EXPECT_EQ(yes.texts.value(0), "Question|Do you want to start update?");
    EXPECT_TRUE(yes.texts.value(1).startsWith("Success!|Teaching Pendant has been updated"));
    // What the terminate window will say of why the program ended.
    EXPECT_TRUE(window->exitReason.startsWith("Teaching Pendant has been updated"))
        << window->exitReason.toStdString();
    EXPECT_TRUE(window->ui.historyLine->toPlainText().contains(
        "update [" + window->setting->storedPath() + "] Success"));
    // The status line and the menu must be back to normal even though the window is already
    // closed.
    EXPECT_EQ(window->statusLbl->text(), " ");
    EXPECT_TRUE(window->ui.menu->isEnabled());
    // The tool version check ran against the controller after the installation.
    EXPECT_TRUE(sshCommands().contains("ls /opt/m470/tools/TP_version"));
}

}  // namespace
}  // namespace pendant
