// The program's first status against the virtual controller, per model: identification on
// the home page, the login dialog the first status opens, the model's buttons on the teaching
// page with the servo, and the logout when the key turns to auto.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/WindowView.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/GuiTest.h"
#include "ui/home/LookState.h"
#include "ui/io/IoScreen.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using test::VirtualController;

using test::waitFor;

// One robot model and what the window must make of it. The page, label and button entries are
// widget object names; name and axes are the texts expected on the home page.
struct ModelCase {
    const char* model;
    const char* page;
    const char* nameLabel;
    // Can be shorter than the model the controller reports: KTEW0700P is shown as KTEW.
    const char* name;
    const char* axes;
    const char* level;                  // null: the version check refuses the model, no login
    std::vector<const char*> enabled;   // with the servo on
    std::vector<const char*> disabled;  // whatever the servo
    // Whether the model switches outputs by pressing; it decides both the expected I/O mode and
    // whether the I/O press action is visible.
    bool press;
};

// Runs the same test once per model. SetUp() prepares the controller and the shared state but does
// not start the poller, so the test can install its dialog driver before the first status arrives.
class LoginModelIntegrationTest : public ::testing::TestWithParam<ModelCase> {
  protected:
    void SetUp() override {
        test::app();
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
        vc = std::make_unique<VirtualController>(
            test::VirtualControllerConfig{{"robot", {{"model", GetParam().model}}}});
        // Comes before anything that reads settings(): the FTP endpoint in start(), and the login
        // id and passwords used by answer().
        setSettings(vc->settings());
        LookState& look = lookState();
        // The look state is shared by the process, so the login, version result and model of the
        // previous case are wiped here; otherwise the first status would not be a first one.
        look.login_check = 0;
        look.versionFailed = false;
        // The test waits for 1 (servo on) and 2 (servo off). Starting at -1 keeps either wait from
        // passing on a leftover value.
        look.ServoFlag = -1;
        look.setModel("");
        MotionState& ms = motionState();
        ms.tp_jog_setting = false;
        ms.num_axes = 0;
        auto rb = std::make_shared<Robot>();
        ASSERT_TRUE(rb->open());
        ms.setRb(rb);
        ms.rb_opened = true;
    }
    // The poller is told to disconnect and given time to end before the robot is taken out of the
    // shared motion state.
    void TearDown() override {
        if (koru) {
            koru->disconnect();
            waitFor([this] { return !koru->running(); }, 30);
        }
        motionState().setRb(nullptr);
    }

    // Kept apart from SetUp() because the poller's first status can open a modal dialog at once,
    // and whatever answers it must already be in place.
    void start() {
        window = new MainWindow();  // outlives the detached threads on purpose
        ASSERT_TRUE(window->constructionError().isEmpty());
        window->show();
        view = new WindowView(window);
        PollerIo io;
        io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(settings())));
        io.localFolder = local.path().toStdString();
        koru = new KORU(*view, io);
        koru->connect();
        koru->start();
    }
    // The default type is QWidget, so enabled and hidden checks work for a name of whatever widget
    // class.
    template <class T = QWidget>
    T* w(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) { return w<QLabel>(name)->text(); }

    std::unique_ptr<VirtualController> vc;
    QTemporaryDir local;
    MainWindow* window = nullptr;
    WindowView* view = nullptr;
    KORU* koru = nullptr;
};

// Answers the login dialog with the level's credentials, and any message box with its button.
bool answer(QWidget* modal, const char* level, QStringList& seen) {
    // A message box is noted as "title|text" and closed. Returning false keeps the driver serving,
    // because the login dialog may still be to come.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen << box->windowTitle() + "|" + box->text();
        box->done(0);
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    // Only a dialog with a password field is the login dialog, and without a level there are no
    // credentials to give, so it is left alone.
    if (!dialog || !dialog->findChild<QLineEdit*>("PW_QLine") || !level)
        return false;
    const Settings& s = settings();
    const QString l = level;
    // USER and ENGINEER are matched by name; whatever else is passed takes the expert radio
    // button, and the expert password below.
    const char* radio = l == "USER"       ? "User_check"
                        : l == "ENGINEER" ? "Engineer_check"
                                          : "Expert_check";
    const std::string& password = l == "USER"       ? s.userPassword
                                  : l == "ENGINEER" ? s.engineerPassword
                                                    : s.expertPassword;
    dialog->findChild<QRadioButton*>(radio)->setChecked(true);
    dialog->findChild<QLineEdit*>("ID_QLine")->setText(QString::fromStdString(s.loginId));
    auto* pw = dialog->findChild<QLineEdit*>("PW_QLine");
    // The password field must hide what is typed.
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    pw->setText(QString::fromStdString(password));
    // Noted before the click, so that boxes opened by the click come after it in the list.
    seen << "login";
    dialog->findChild<QPushButton*>("Login_Button")->click();
    return true;
}

TEST_P(LoginModelIntegrationTest, IdentifiesLogsInFollowsTheServoAndLogsOut) {
    const ModelCase& c = GetParam();
    // Declared before the driver, whose callback refers to it, so it also outlives the driver.
    QStringList seen;
    test::ModalDriver driver([&](QWidget* m) { return answer(m, c.level, seen); });
    start();

    // The home page identifies the model (the version is shown right after).
    ASSERT_TRUE(waitFor([&] { return text("MCSVersion") == "v150, 20240105"; }));
    // These need no wait of their own: the version text waited for above appears after the
    // identification.
    EXPECT_EQ(window->ui.modelWidget->currentWidget()->objectName(), c.page);
    EXPECT_EQ(text(c.nameLabel), c.name);
    EXPECT_EQ(text("axisNum"), c.axes);
    EXPECT_EQ(window->io->IOstate_mode, c.press ? "Press" : "Toggle");
    EXPECT_EQ(window->ui.actionIOPress->isVisible(), c.press);

    // A refused model ends the test inside this branch, since the login, servo and logout steps
    // below need an account.
    if (!c.level) {
        // Refused: the version box, no login dialog, Login and Teaching stay disabled.
        EXPECT_TRUE(waitFor(
            [&] { return seen.contains("Version Error!|Doesn't support this Robot type"); }));
        EXPECT_TRUE(
            waitFor([&] { return window->ui.pageList->currentWidget() == window->ui.loginPage; }));
        window->ui.actionLogin->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(seen.contains("login"));
        EXPECT_FALSE(window->ui.actionLogin->isEnabled());
        EXPECT_FALSE(window->ui.actionTeaching->isEnabled());
        EXPECT_EQ(window->statusLbl->text(), "Version Error!\nDoesn't support this Robot type");
        return;
    }
    // Key in teach, status TCH: the first status opens the login dialog.
    ASSERT_TRUE(waitFor([&] { return text("modeName") == c.level; }))
        << seen.join(", ").toStdString();
    EXPECT_EQ(text("accountLabel2"), QString::fromStdString(settings().loginId));
    // An assertion rather than an expectation, because the steps below go through the teaching
    // page this action opens.
    ASSERT_TRUE(window->ui.actionTeaching->isEnabled());
    EXPECT_EQ(window->ui.actionLogin->text(), "Logout");

    // The teaching page shows the model's buttons, enabled with the servo on.
    window->ui.actionTeaching->trigger();
    // The label laid over the motion buttons while the servo is off. Flag and cover are waited for
    // together, as the flag alone does not show that the widgets have followed.
    auto* cover = w<QLabel>("tchXYdisableLbl");
    ASSERT_TRUE(waitFor([&] { return lookState().ServoFlag.load() == 1 && cover->isHidden(); }));
    for (const char* name : c.enabled)
        EXPECT_TRUE(w(name)->isEnabled()) << name;
    // Axes the model does not have stay disabled even with the servo on; KTEW0700P, for example,
    // offers the first two auxiliary axes but not the third.
    for (const char* name : c.disabled)
        EXPECT_FALSE(w(name)->isEnabled()) << name;

    // Servo off: every motion button of the model disabled and covered.
    vc->set({{"servo", false}});
    ASSERT_TRUE(waitFor([&] { return lookState().ServoFlag.load() == 2 && !cover->isHidden(); }));
    for (const char* name : c.enabled)
        EXPECT_FALSE(w(name)->isEnabled()) << name;
    // isHidden() asks whether the cover itself was hidden, whatever its parents show, so the check
    // does not depend on the page in front.
    for (const char* cv : {"tchJntdisableLbl", "tchMoveTodisableLbl", "tchPathCheckdisableLbl"})
        EXPECT_FALSE(w(cv)->isHidden()) << cv;

    // Key to auto: the "Key Switch" box and the logout to GUEST.
    test::ModalDriver boxes([&](QWidget* m) { return answer(m, nullptr, seen); });
    vc->set({{"key_switch", 0}});
    // One turn of the key must undo the whole login: the level, the account name, the Teaching
    // action, the login flag and the page.
    ASSERT_TRUE(waitFor([&] { return text("modeName") == "GUEST"; }));
    EXPECT_EQ(text("accountLabel2"), "guest");
    EXPECT_FALSE(window->ui.actionTeaching->isEnabled());
    EXPECT_EQ(lookState().login_check.load(), 0);
    EXPECT_EQ(window->ui.pageList->currentWidget(), window->ui.mainPage);
    // Waited for, since the box may be answered later than the labels change.
    EXPECT_TRUE(waitFor([&] { return seen.contains("Key Switch|Turn to AUTO Mode"); }));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, LoginModelIntegrationTest, ::testing::Values(
    ModelCase{"KTE0650P01", "KoruPage", "koruModelName", "KTE0650P01", "6", "USER",
              {"tchRxHighBtn", "tchJ6HighBtn", "tchMoveToEncReset", "tchRunTarget_Step"}, {}, false},
    ModelCase{"KTEW0700P", "KTEWPage", "KTEWName", "KTEW", "8 (2 + 6axis KORU)", "ENGINEER",
              {"tchJ8HighBtn", "tchAuxHighBtn_1", "tchAuxLowBtn_2"}, {"tchAuxHighBtn_3"}, false},
    ModelCase{"RQMNU-01", "RQMNUPage", "RQMNName", "RQMNU", "6 (Z+X+4axis SCARA)", "EXPERT",
              {"tchJ6HighBtn", "tchAuxHighBtn_2", "tchZLowBtn"},
              {"tchJ7HighBtn", "tchRyHighBtn", "tchAuxLowBtn_3"}, true},
    ModelCase{"RQMYU-04", "RQMYPage", "RQMYName", "RQMYU", "4 (Z+3axis SCARA)", "USER",
              {"tchJ4HighBtn", "tchRzHighBtn"}, {"tchJ5HighBtn", "tchRxLowBtn"}, true},
    ModelCase{"PNB0600", "PNBPage", "PNBName", "PNB", "6 (1 + 5axis SCARA)", "ENGINEER",
              {"tchRxLowBtn", "tchJ6HighBtn", "tchMoveToHandAlign"}, {}, false},
    ModelCase{"XYZ0100", "NonePage", "linearModelName_4", "None", "0", nullptr, {}, {}, false}),
    [](const ::testing::TestParamInfo<ModelCase>& i) {
        // Test names may hold only letters, digits and underscores and must differ, so the model
        // is cut at its first '0' or '-': KTE0650P01 gives KTE, RQMNU-01 gives RQMNU. A model with
        // neither character would be used whole.
        const std::string m = i.param.model;
        return m.substr(0, m.find_first_of("0-"));
    });
// clang-format on

}  // namespace
}  // namespace pendant
