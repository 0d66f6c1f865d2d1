#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <thread>

#include "motion/MotionState.h"
#include "teach/tempTeachData.h"
#include "tests/ui/GuiTest.h"
#include "ui/LookState.h"
#include "ui/MainWindow.h"
#include "ui/Style_sheet.h"
#include "ui/forms/FormLoader.h"

namespace pendant {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
        motionState().rb_opened = true;
    }

    void SetUp() override {
        lookState().login_check = 0;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
    }

    QString page() const { return w->ui.pageList->currentWidget()->objectName(); }
    // The side tool bars that are not hidden.
    QStringList bars() const {
        QStringList shown;
        for (QToolBar* b : {w->homeToolbar, w->tchToolbar, w->programToolbar})
            if (!b->isHidden())
                shown << b->objectName();
        return shown;
    }

    std::unique_ptr<MainWindow> w;
};

TEST_F(MainWindowTest, OpensOnTheHomePage) {
    EXPECT_EQ(w->size(), QSize(1280, 800));
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(w->windowTitle(), "Teaching Pendant");
    EXPECT_EQ(page(), "mainPage");
    EXPECT_EQ(bars(), QStringList{"homeToolbar"});
    EXPECT_EQ(w->TOOLBAR_INDEX, MainWindow::HomeBar);
    EXPECT_TRUE(w->ui.actionHome->isChecked());
    EXPECT_FALSE(w->ui.actionTeaching->isEnabled());
    EXPECT_TRUE(w->ui.actionSetting->isEnabled());
    EXPECT_FALSE(w->ui.actionProgram->isVisible());
    EXPECT_FALSE(w->ui.actionIOPress->isVisible());
    EXPECT_FALSE(w->ui.actionIOPress->isCheckable());
    EXPECT_FALSE(w->ui.actionViewer->isEnabled());
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->ui.modelWidget->currentWidget(), w->ui.NonePage);
    EXPECT_EQ(w->ui.versionNumber->text(), "1.0.4.5");
    EXPECT_EQ(w->statusLbl->size(), QSize(400, 70));
    ASSERT_NE(w->td(), nullptr);
    EXPECT_EQ(w->td()->getCurTD_PositionName(), "home");

    // Menu bar: the form's entries, then the window's own widgets in order.
    QStringList menuWidgets;
    for (QAction* a : w->ui.menu->actions())
        if (QWidget* item = w->ui.menu->widgetForAction(a);
            item && !qobject_cast<QToolButton*>(item))
            menuWidgets << item->objectName();
    EXPECT_EQ(menuWidgets, (QStringList{"pastBlankLbl", "statusLbl", "controllerStatusWidget",
                                        "controllerResetBtn", "lastBlankLbl", "logo"}));
    EXPECT_FALSE(w->controllerResetBtn->isEnabled());
    auto names = [](QToolBar* bar) {
        QStringList n;
        for (QAction* a : bar->actions())
            n << a->objectName();
        return n;
    };
    EXPECT_EQ(names(w->homeToolbar), (QStringList{"actionLogin", "actionHelp"}));
    EXPECT_EQ(names(w->tchToolbar),
              (QStringList{"actionTch", "actionIO", "actionViewer", "actionIOPress"}));
    EXPECT_EQ(names(w->programToolbar), QStringList{"actionRun"});
    EXPECT_EQ(w->homeToolbar->iconSize(), QSize(65, 65));
    EXPECT_FALSE(w->homeToolbar->isMovable());

    const QStringList pages = {"mainPage",    "teachingPage", "IOPage",
                               "viewerPage",  "programPage",  "settingPage",
                               "loadingPage", "loginPage",    "errorPage"};
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(w->ui.pageList->widget(i)->objectName(), pages[i]);

    struct Dialog {
        QDialog* dialog;
        QRect geometry;
    };
    for (const Dialog& d :
         {Dialog{w->tool_ui, {514, 280, 252, 278}}, Dialog{w->cc_ui, {380, 214, 521, 373}},
          Dialog{w->posture_ui, {515, 314, 249, 217}},
          Dialog{w->rbcoord_ui, {515, 315, 250, 170}}}) {
        ASSERT_NE(d.dialog, nullptr);
        SCOPED_TRACE(d.dialog->objectName().toStdString());
        EXPECT_EQ(d.dialog->geometry(), d.geometry);
        EXPECT_TRUE(d.dialog->isWindow());
        EXPECT_TRUE(d.dialog->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(d.dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST_F(MainWindowTest, SelectionDialogsCloseOnCancel) {
    for (QDialog* d : {w->tool_ui, w->cc_ui, w->posture_ui, w->rbcoord_ui}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        d->findChild<QAbstractButton*>("CancelBtn")->click();
        EXPECT_FALSE(d->isVisible());
    }
}

// One page switch from the home page, after `prepare`.
struct SwitchCase {
    const char* name;
    std::function<void(MainWindow&)> prepare;
    std::function<void(MainWindow&)> act;
    QString page;
    QStringList bars;
    int toolbarIndex;
    QString checked;  // the entry checked afterwards (the program entry is not checkable)
    bool viewerEnabled;
    bool tchEnabled;
    QString jogView;
    bool loading;     // the loading hop is pending
    QString posPage;  // tchPosBox page afterwards, when not empty
};

void none(MainWindow&) {}

TEST_F(MainWindowTest, PageSwitchesAndTheirEntryStates) {
    using M = MainWindow;
    auto teaching = [](M& m) { m.Action_teaching(); };
    // clang-format off
    const SwitchCase cases[] = {
        {"settings", none, [](M& m) { m.ui.actionSetting->trigger(); },
         "settingPage", {}, M::SettingsBar, "actionSetting", false, true, "", false, ""},
        {"home from settings", [](M& m) { m.Action_setting(); },
         [](M& m) { m.ui.actionHome->trigger(); },
         "mainPage", {"homeToolbar"}, M::HomeBar, "actionHome", false, true, "", false, ""},
        {"teaching, advanced", none, teaching,
         "teachingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", false, true, "", false,
         "page"},
        {"teaching, normal after home", [](M& m) { m.mode = "normal"; }, teaching,
         "teachingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", false, true, "", false,
         "tchPosPage"},
        {"teaching, normal after the viewer",
         [](M& m) {
             m.mode = "normal";
             m.flag = false;
             m.ui.tchPosBox->setCurrentWidget(m.ui.tchFilePage);
             m.check_jog_view = "jog_fail";
         },
         teaching,
         "teachingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", false, true, "jog_fail",
         false, "tchFilePage"},
        {"jog entry with no file", teaching, [](M& m) { m.ui.actionTch->trigger(); },
         "teachingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", false, true, "", false,
         "page"},
        {"jog entry after a failed file",
         [](M& m) {
             m.Action_teaching();
             m.check_jog_view = "jog_fail";
             m.ui.actionViewer->setEnabled(true);
         },
         [](M& m) { m.Action_tchPage(); },
         "teachingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", false, true, "jog_fail",
         false, ""},
        {"jog entry back from the viewer",
         [](M& m) {
             m.Action_teaching();
             m.check_jog_view = "view";
         },
         [](M& m) { m.Action_tchPage(); },
         "loadingPage", {"tchToolbar"}, M::TeachingBar, "actionTch", true, false, "jog", true,
         ""},
        {"I/O entry after home keeps the viewer off", teaching,
         [](M& m) { m.ui.actionIO->trigger(); },
         "IOPage", {"tchToolbar"}, M::TeachingBar, "actionIO", false, true, "", false, ""},
        {"I/O entry after the viewer enables it",
         [](M& m) {
             m.Action_teaching();
             m.flag = false;
         },
         [](M& m) { m.Action_IOPage(); },
         "IOPage", {"tchToolbar"}, M::TeachingBar, "actionIO", true, true, "", false, ""},
        {"viewer after an opened file",
         [](M& m) {
             m.Action_teaching();
             m.check_jog_view = "jog";
             m.ui.actionViewer->setEnabled(true);
         },
         [](M& m) { m.ui.actionViewer->trigger(); },
         "loadingPage", {"tchToolbar"}, M::TeachingBar, "actionViewer", false, true, "view",
         true, ""},
        {"viewer after a failed file",
         [](M& m) {
             m.Action_teaching();
             m.check_jog_view = "jog_fail";
         },
         [](M& m) { m.Action_viewerPage(); },
         "loadingPage", {"tchToolbar"}, M::TeachingBar, "actionViewer", false, true,
         "view_fail", true, ""},
        {"program", none, [](M& m) { m.Action_program(); },
         "mainPage", {"programToolbar"}, M::ProgramBar, "", false, true, "", false, ""},
        {"run", none, [](M& m) { m.Action_runPage(); },
         "mainPage", {"homeToolbar"}, M::HomeBar, "actionRun", false, true, "", false, ""},
    };
    // clang-format on
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        w = std::make_unique<MainWindow>();
        c.prepare(*w);
        QWidget* before = w->ui.pageList->currentWidget();
        c.act(*w);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(bars(), c.bars);
        EXPECT_EQ(w->TOOLBAR_INDEX, c.toolbarIndex);
        if (!c.checked.isEmpty()) {
            EXPECT_TRUE(w->findChild<QAction*>(c.checked)->isChecked());
        }
        EXPECT_EQ(w->ui.actionViewer->isEnabled(), c.viewerEnabled);
        EXPECT_EQ(w->ui.actionTch->isEnabled(), c.tchEnabled);
        EXPECT_EQ(w->check_jog_view, c.jogView);
        EXPECT_EQ(w->set_style->loadingPending(), c.loading);
        if (!c.posPage.isEmpty()) {
            EXPECT_EQ(w->ui.tchPosBox->currentWidget()->objectName(), c.posPage);
        }
        if (w->ui.pageList->currentWidget() != before && !c.loading) {
            EXPECT_EQ(w->last_page, before);
        }
    }
}

TEST_F(MainWindowTest, HomeAndSettingsSwitchesForgetTheChosenFile) {
    for (auto act : {&MainWindow::Action_home, &MainWindow::Action_setting}) {
        w->fileClickedAtLeastOnce = 1;
        w->flag = false;
        (w.get()->*act)();
        EXPECT_EQ(w->fileClickedAtLeastOnce, 0);
        EXPECT_TRUE(w->flag);
        EXPECT_FALSE(w->ui.tchPosSelectBtn->isEnabled());
    }
}

TEST_F(MainWindowTest, LeavingSettingsWhileLoggedOutStartsTheLogin) {
    struct Case {
        const char* name;
        bool fromSettings;
        int login;
        int fired;
    };
    const Case cases[] = {{"settings, nobody logged in", true, 0, 1},
                          {"settings, logged in", true, 1, 0},
                          {"teaching page, nobody logged in", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromSettings)
            w->Action_setting();
        else
            w->Action_teaching();
        lookState().login_check = c.login;
        QSignalSpy login(w->ui.actionLogin, &QAction::triggered);
        w->ui.actionHome->trigger();
        EXPECT_EQ(page(), "mainPage");
        EXPECT_EQ(login.count(), c.fired);
    }
}

TEST_F(MainWindowTest, LoadingHopLeadsByTheFileState) {
    struct Case {
        QString state;
        QString page;
        bool viewerEnabled;
        int tableRedraws;
        int viewerLists;
        QString posPage;
    };
    const Case cases[] = {{"jog", "teachingPage", true, 1, 0, "tchFilePage"},
                          {"jog_fail", "teachingPage", false, 0, 0, "page"},
                          {"view", "viewerPage", true, 0, 1, "page"},
                          {"view_fail", "loadingPage", true, 0, 0, "page"},
                          {"", "loadingPage", true, 0, 0, "page"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        w = std::make_unique<MainWindow>();
        int redraws = 0, lists = 0;
        w->DispTchFileTblWgt = [&redraws] { ++redraws; };
        w->PosList = [&lists] { ++lists; };
        w->Action_teaching();
        w->ui.tchPosBox->setCurrentWidget(w->ui.page);
        w->ui.pageList->setCurrentWidget(w->ui.loadingPage);
        w->ui.actionViewer->setEnabled(true);
        w->check_jog_view = c.state;

        w->set_style->LoadingSet();
        w->set_style->LoadingSet();  // a new start replaces the pending one
        EXPECT_TRUE(w->set_style->loadingPending());
        w->set_style->MoveStart();
        EXPECT_FALSE(w->set_style->loadingPending());
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(w->ui.actionViewer->isEnabled(), c.viewerEnabled);
        EXPECT_EQ(redraws, c.tableRedraws);
        EXPECT_EQ(lists, c.viewerLists);
        EXPECT_EQ(w->ui.tchPosBox->currentWidget()->objectName(), c.posPage);
        if (c.page != "loadingPage") {
            EXPECT_EQ(w->last_page, w->ui.loadingPage);
        }
    }
}

// A file failed after an earlier visit to the viewer, and the I/O entry re-enabled the
// viewer entry: the viewer leaves the loading page showing; the jog entry then shows the
// teaching page with the viewer entry disabled.
TEST_F(MainWindowTest, FailedFileAfterTheViewer) {
    w->Action_teaching();
    w->check_jog_view = "jog";
    w->Action_viewerPage();
    w->set_style->MoveStart();
    EXPECT_EQ(page(), "viewerPage");

    w->check_jog_view = "jog_fail";  // the teaching screen's next file failed
    w->Action_IOPage();
    EXPECT_TRUE(w->ui.actionViewer->isEnabled());
    w->ui.actionViewer->trigger();
    w->set_style->MoveStart();
    EXPECT_EQ(page(), "loadingPage");
    EXPECT_EQ(w->check_jog_view, "view_fail");

    w->ui.actionTch->trigger();
    EXPECT_EQ(page(), "teachingPage");
    EXPECT_FALSE(w->ui.actionViewer->isEnabled());
    EXPECT_FALSE(w->set_style->loadingPending());
}

TEST_F(MainWindowTest, ChosenFileAndPositionAreRedrawnOnTheJogEntry) {
    int table = 0, position = 0;
    w->DispTchFileTblWgt = [&table] { ++table; };
    w->Teach_Set_TargetPosition = [&position] { ++position; };
    w->Action_teaching();
    EXPECT_EQ(table + position, 0);
    w->fileClickedAtLeastOnce = 1;
    w->posClickedAtLeastOnce = 1;
    w->Action_tchPage();
    EXPECT_EQ(table, 1);
    EXPECT_EQ(position, 1);
}

TEST_F(MainWindowTest, PitchCoversFollowTheWorkerTriggers) {
    QLabel* covers[] = {w->ui.tchXYdisableLbl, w->ui.tchJntdisableLbl, w->ui.tchAuxdisableLbl};
    for (QLabel* c : covers)
        c->hide();
    std::thread worker([this] { w->disable_pitch.run(); });
    worker.join();
    for (QLabel* c : covers)
        EXPECT_TRUE(c->isHidden()) << "shown before the main loop ran";
    QCoreApplication::processEvents();
    for (QLabel* c : covers)
        EXPECT_FALSE(c->isHidden());
    std::thread worker2([this] { w->enable_pitch.run(); });
    worker2.join();
    QCoreApplication::processEvents();
    for (QLabel* c : covers)
        EXPECT_TRUE(c->isHidden());
}

TEST_F(MainWindowTest, TemporaryModeButtons) {
    w->ui.tempAutoModeBtn->click();
    EXPECT_EQ(w->I_CPU_MODE21.load(), 0);
    w->ui.tempTeachModeBtn->click();
    EXPECT_EQ(w->I_CPU_MODE21.load(), 3);
}

// An output's look follows the state the controller reports; a click only sends the write,
// so it must not leave the button checked (the construction look shows a checked one as on).
TEST_F(MainWindowTest, OutputButtonsDoNotClaimAStateOnClick) {
    QStringList names = forms::expandNames(QStringLiteral("DO{1..32}Btn"));
    names << forms::expandNames(QStringLiteral("AO{1..4}Btn"));
    for (const QString& name : names) {
        auto* button = forms::child<QPushButton>(w.get(), name);
        button->click();
        EXPECT_FALSE(button->isChecked()) << name.toStdString();
    }
}

TEST(MainWindowWait, SleepsUntilTheChannelIsOpen) {
    motionState().rb_opened = false;
    int sleeps = 0;
    MainWindow::waitForCommandChannel([&sleeps] {
        if (++sleeps == 3)
            motionState().rb_opened = true;
    });
    EXPECT_EQ(sleeps, 3);
    MainWindow::waitForCommandChannel([&sleeps] { ++sleeps; });
    EXPECT_EQ(sleeps, 3);
}

TEST(MainWindowFailure, MissingTemplateIsNamed) {
    test::app();
    motionState().rb_opened = true;
    QTemporaryDir empty;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    MainWindow w;
    QDir::setCurrent(saved);
    EXPECT_TRUE(w.constructionError().contains("org")) << w.constructionError().toStdString();
    EXPECT_EQ(w.td(), nullptr);
    EXPECT_EQ(w.ui.pageList, nullptr);
}

TEST(MainWindowFailure, MissingFormIsNamedAndTheWindowSurvives) {
    test::app();
    ASSERT_TRUE(test::enterWorkFolder());
    motionState().rb_opened = true;
    QTemporaryDir empty;
    const QString saved = forms::formDir();
    forms::setFormDir(empty.path());
    MainWindow w;
    forms::setFormDir(saved);
    EXPECT_TRUE(w.constructionError().contains("TP_9.ui")) << w.constructionError().toStdString();
    EXPECT_EQ(w.ui.pageList, nullptr);
    EXPECT_EQ(w.set_style, nullptr);
}

}  // namespace
}  // namespace pendant
