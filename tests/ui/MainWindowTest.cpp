/*
 * Builds the real MainWindow and checks how its entries, pages, tool bars and dialogs work
 * together, without showing the window itself. Page switches go through the window's actions into
 * nav, and the tests compare nav's record with what the widgets display. Screen callbacks held as
 * members of the window are replaced by counters where a test needs to know that a redraw was
 * asked for. Further tests cover worker threads that trigger widget changes, construction that
 * fails on a missing file, and whether texts fit their widgets in two languages.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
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

#include "base/Language.h"
#include "motion/MotionState.h"
#include "teach/WorkingSet.h"
#include "tests/ui/GuiTest.h"
#include "tests/ui/TextFit.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/LookState.h"
#include "ui/kit/Shown.h"
#include "ui/kit/Styles.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
        // Set before a window is built: MainWindow::waitForCommandChannel goes on sleeping while
        // this is false.
        motionState().rb_opened = true;
    }

    void SetUp() override {
        lookState().login_check = 0;
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
        // Neither teach nor auto: a fired login entry opens no dialog (the login tests
        // cover it).
        w->I_CPU_MODE21 = 1;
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

// The controller status box shows its text as large as the box allows, never below 8 pt.
TEST(FittedText, LargestSizeThatFits) {
    test::app();
    QLabel box;
    box.setFixedSize(150, 60);
    box.setWordWrap(true);
    box.setFont(QFont(QStringLiteral("esamanru"), 8, QFont::Bold));
    struct Case {
        QString text;
        int atLeast, atMost;
    };
    // One label serves all the cases in turn, so each starts from the size the last one left. The
    // repeated text is 200 characters long and has to stop at the lower limit of 8; the last case
    // has to climb from there to 14. The two-line text gets a range, since its exact size depends
    // on the font.
    const Case cases[] = {
        {"TCH", 14, 14},
        {"E01\n\"init.py\" not found.", 9, 13},
        {QString("far too long for the box ").repeated(8), 8, 8},
        {"AUTO", 14, 14},  // and back up after a long one
    };
    for (const Case& c : cases) {
        showFittedText(&box, c.text, 8, 14, 2);
        // The text is kept whole even when it does not fit at the smallest size.
        EXPECT_EQ(box.text(), c.text);
        EXPECT_GE(box.font().pointSize(), c.atLeast) << c.text.toStdString();
        EXPECT_LE(box.font().pointSize(), c.atMost) << c.text.toStdString();
        EXPECT_TRUE(box.font().bold());
    }
}

TEST_F(MainWindowTest, OpensOnTheHomePage) {
    EXPECT_EQ(w->size(), QSize(1280, 800));
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(w->windowTitle(), "Teaching Pendant");
    EXPECT_EQ(page(), "mainPage");
    EXPECT_EQ(bars(), QStringList{"homeToolbar"});
    EXPECT_EQ(w->nav.TOOLBAR_INDEX, Navigation::HomeBar);
    EXPECT_EQ(w->nav.page, Page::mainPage);
    EXPECT_TRUE(w->ui.actionHome->isChecked());
    EXPECT_FALSE(w->ui.actionTeaching->isEnabled());
    EXPECT_TRUE(w->ui.actionSetting->isEnabled());
    EXPECT_FALSE(w->ui.actionProgram->isVisible());
    EXPECT_FALSE(w->ui.actionIOPress->isVisible());
    EXPECT_FALSE(w->ui.actionIOPress->isCheckable());
    EXPECT_FALSE(w->ui.actionViewer->isEnabled());
    EXPECT_TRUE(w->nav.flag);
    EXPECT_EQ(w->ui.modelWidget->currentWidget(), w->ui.NonePage);
    EXPECT_EQ(w->ui.versionNumber->text(), "1.0.4.5");
    EXPECT_EQ(w->statusLbl->size(), QSize(400, 70));
    ASSERT_NE(w->td(), nullptr);
    EXPECT_EQ(w->td()->getCurTD_PositionName(), "home");

    // Menu bar: the form's entries, then the window's own widgets in order.
    QStringList menuWidgets;
    // For a plain action the bar makes a QToolButton, so leaving those out keeps the widgets the
    // window itself put in.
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

    // The order of the pages in the stack, compared by index below.
    const QStringList pages = {"mainPage",    "teachingPage", "IOPage",
                               "viewerPage",  "programPage",  "settingPage",
                               "loadingPage", "loginPage",    "errorPage"};
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(w->ui.pageList->widget(i)->objectName(), pages[i]);

    struct Dialog {
        QDialog* dialog;
        QRect geometry;
    };
    // The figures are x, y, width and height. The 250 by 170 rbcoord_ui at (515, 315) sits in the
    // middle of the 1280 by 800 window.
    for (const Dialog& d :
         {Dialog{w->tool_ui, {514, 280, 252, 278}}, Dialog{w->cc_ui, {380, 214, 521, 373}},
          Dialog{w->posture_ui, {515, 314, 249, 217}},
          Dialog{w->rbcoord_ui, {515, 315, 250, 170}}}) {
        ASSERT_NE(d.dialog, nullptr);
        SCOPED_TRACE(d.dialog->objectName().toStdString());
        EXPECT_EQ(d.dialog->geometry(), d.geometry);
        // A dialog with a parent stops being a window of its own if its flags are replaced by
        // hints without a window type. This check and the two below have to hold together.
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

// The decisions of the switches are Navigation's (NavigationTest); these cases prove that
// the entries reach them and that the widgets follow what they return.
struct SwitchCase {
    const char* name;
    // Brings the window to the state the switch starts from. It runs before the test notes the
    // current page, so its own page changes are not judged.
    std::function<void(MainWindow&)> prepare;
    std::function<void(MainWindow&)> act;
    QString page;
    QStringList bars;
    QString checked;
    bool viewerEnabled;
    bool tchEnabled;
    // The real target page is not up yet in these cases: the stack shows loadingPage until the hop
    // runs.
    bool loading;     // the loading hop is pending
    QString posPage;  // tchPosBox page afterwards, when not empty
};

void none(MainWindow&) {}

// A fresh window for each case keeps one switch from colouring the next. The key is set to 1 again
// on the new window, because going home from the settings while logged out fires the login entry,
// which would act on another position.
TEST_F(MainWindowTest, EntriesSwitchPagesAndBars) {
    using M = MainWindow;
    // clang-format off
    const SwitchCase cases[] = {
        {"settings", none, [](M& m) { m.ui.actionSetting->trigger(); },
         "settingPage", {}, "actionSetting", false, true, false, ""},
        {"teaching, normal", [](M& m) { m.mode = "normal"; },
         [](M& m) { m.ui.actionTeaching->trigger(); },
         "teachingPage", {"tchToolbar"}, "actionTch", false, true, false, "tchPosPage"},
        {"jog entry back from the viewer",
         [](M& m) {
             m.Action_teaching();
             m.nav.check_jog_view = JogView::view;
         },
         [](M& m) { m.ui.actionTch->trigger(); },
         "loadingPage", {"tchToolbar"}, "actionTch", true, false, true, ""},
        {"I/O entry after the viewer enables it",
         [](M& m) {
             m.Action_teaching();
             m.nav.flag = false;
         },
         [](M& m) { m.ui.actionIO->trigger(); },
         "IOPage", {"tchToolbar"}, "actionIO", true, true, false, ""},
        {"viewer", [](M& m) { m.Action_teaching(); }, [](M& m) { m.Action_viewerPage(); },
         "loadingPage", {"tchToolbar"}, "actionViewer", false, true, true, ""},
        {"program", none, [](M& m) { m.Action_program(); },
         "mainPage", {"programToolbar"}, "", false, true, false, ""},
        {"home from settings", [](M& m) { m.Action_setting(); },
         [](M& m) { m.ui.actionHome->trigger(); },
         "mainPage", {"homeToolbar"}, "actionHome", false, true, false, ""},
    };
    // clang-format on
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        w = std::make_unique<MainWindow>();
        w->I_CPU_MODE21 = 1;
        c.prepare(*w);
        w->ui.tchPosSelectBtn->setEnabled(true);
        const Page before = w->nav.page;
        c.act(*w);
        EXPECT_EQ(page(), c.page);
        // nav keeps its own record of the page. It has to agree with the widget on top of the
        // stack, whichever entry made the switch.
        EXPECT_EQ(w->nav.page, w->pageOf(w->ui.pageList->currentWidget()));
        EXPECT_EQ(bars(), c.bars);
        if (!c.checked.isEmpty()) {
            EXPECT_TRUE(w->findChild<QAction*>(c.checked)->isChecked());
        }
        EXPECT_EQ(w->ui.actionViewer->isEnabled(), c.viewerEnabled);
        EXPECT_EQ(w->ui.actionTch->isEnabled(), c.tchEnabled);
        EXPECT_EQ(w->set_style->loadingPending(), c.loading);
        if (!c.posPage.isEmpty()) {
            EXPECT_EQ(w->ui.tchPosBox->currentWidget()->objectName(), c.posPage);
        }
        // The loading page is only a stop on the way, so it is left out. So is a switch that stays
        // on its page, such as the program entry, which changes the tool bar and leaves mainPage
        // up.
        if (page() != "loadingPage" && w->nav.page != before) {
            EXPECT_EQ(w->nav.last_page, before);
        }
    }
}

TEST_F(MainWindowTest, HomeAndSettingsDisableThePositionChoice) {
    for (auto act : {&MainWindow::Action_home, &MainWindow::Action_setting}) {
        // Enabled first, so that a disabled button afterwards is the work of the call under test.
        w->ui.tchPosSelectBtn->setEnabled(true);
        (w.get()->*act)();
        EXPECT_FALSE(w->ui.tchPosSelectBtn->isEnabled());
    }
}

TEST_F(MainWindowTest, LeavingSettingsWhileLoggedOutStartsTheLogin) {
    for (int login : {0, 1}) {
        SCOPED_TRACE(login);
        w->Action_setting();
        lookState().login_check = login;
        // Created after the settings page is open, so it counts what the way home fires: one
        // trigger when logged out, none when logged in.
        QSignalSpy fired(w->ui.actionLogin, &QAction::triggered);
        w->ui.actionHome->trigger();
        EXPECT_EQ(page(), "mainPage");
        EXPECT_EQ(fired.count(), login == 0 ? 1 : 0);
    }
}

// Screens that show a page of their own go through showPage, and a page set on the stack
// directly still shows in nav.page.
TEST_F(MainWindowTest, PagesShownOutsideTheSwitchesAreTracked) {
    w->showPage(Page::loginPage);
    EXPECT_EQ(page(), "loginPage");
    EXPECT_EQ(w->nav.page, Page::loginPage);
    EXPECT_EQ(w->nav.last_page, Page::mainPage);
    // A direct change of the stack updates nav.page but leaves nav.last_page alone: it is still
    // mainPage afterwards, not the loginPage that was just left.
    w->ui.pageList->setCurrentWidget(w->ui.errorPage);
    EXPECT_EQ(w->nav.page, Page::errorPage);
    EXPECT_EQ(w->pageWidget(w->nav.last_page), w->ui.mainPage);
}

TEST_F(MainWindowTest, LoadingHopShowsWhereTheFileStateLeads) {
    struct Case {
        JogView state;
        QString page;
        bool viewerEnabled;
        int tableRedraws;
        int viewerLists;
        QString posPage;
    };
    // A jog state leads to the teaching page and redraws the file table once. A view state leads
    // to the viewer and fills the position list once. A failed view stays on the loading page and
    // calls neither.
    const Case cases[] = {{JogView::jog, "teachingPage", true, 1, 0, "tchFilePage"},
                          {JogView::view, "viewerPage", true, 0, 1, "page"},
                          {JogView::view_fail, "loadingPage", true, 0, 0, "page"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(jogViewText(c.state).toStdString());
        w = std::make_unique<MainWindow>();
        int redraws = 0, lists = 0;
        w->DispTchFileTblWgt = [&redraws] { ++redraws; };
        w->PosList = [&lists] { ++lists; };
        w->Action_teaching();
        // Starts on a page other than tchFilePage, so the jog case proves the change, and the
        // other two prove that the box was left as it was.
        w->ui.tchPosBox->setCurrentWidget(w->ui.page);
        w->ui.pageList->setCurrentWidget(w->ui.loadingPage);
        w->ui.actionViewer->setEnabled(true);
        w->nav.check_jog_view = c.state;

        w->set_style->LoadingSet();
        w->set_style->LoadingSet();  // a new start replaces the pending one
        EXPECT_TRUE(w->set_style->loadingPending());
        // Called directly, so the test need not wait for the pending start. One call has to clear
        // it although LoadingSet ran twice.
        w->set_style->MoveStart();
        EXPECT_FALSE(w->set_style->loadingPending());
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(w->ui.actionViewer->isEnabled(), c.viewerEnabled);
        EXPECT_EQ(redraws, c.tableRedraws);
        EXPECT_EQ(lists, c.viewerLists);
        EXPECT_EQ(w->ui.tchPosBox->currentWidget()->objectName(), c.posPage);
        if (c.page != "loadingPage") {
            EXPECT_EQ(w->nav.last_page, Page::loadingPage);
        }
    }
}

TEST_F(MainWindowTest, ChosenFileAndPositionAreRedrawnOnTheJogEntry) {
    int table = 0, position = 0;
    w->DispTchFileTblWgt = [&table] { ++table; };
    w->Teach_Set_TargetPosition = [&position] { ++position; };
    w->Action_teaching();
    // Entering the teaching page with neither click flag set redraws nothing. The two flags set
    // next are what make the jog entry ask for one redraw of each kind.
    EXPECT_EQ(table + position, 0);
    w->nav.fileClickedAtLeastOnce = 1;
    w->nav.posClickedAtLeastOnce = 1;
    w->ui.actionTch->trigger();
    EXPECT_EQ(table, 1);
    EXPECT_EQ(position, 1);
}

TEST_F(MainWindowTest, PitchCoversFollowTheWorkerTriggers) {
    QLabel* covers[] = {w->ui.tchXYdisableLbl, w->ui.tchJntdisableLbl, w->ui.tchAuxdisableLbl};
    for (QLabel* c : covers)
        c->hide();
    // Runs on a thread that must not touch widgets. The covers are still hidden after the join and
    // appear once processEvents has run, which shows that the change is carried over to the main
    // thread.
    std::thread worker([this] { w->disable_pitch.run(); });
    worker.join();
    for (QLabel* c : covers)
        EXPECT_TRUE(c->isHidden()) << "shown before the main loop ran";
    QCoreApplication::processEvents();
    for (QLabel* c : covers)
        EXPECT_FALSE(c->isHidden());
    // The servo went off during the step move: the covers stay after it.
    lookState().ServoFlag = 2;
    // ServoFlag is 2 here, so the trigger that normally removes the covers leaves them in place.
    w->enable_pitch.run();
    for (QLabel* c : covers)
        EXPECT_FALSE(c->isHidden());
    lookState().ServoFlag = -1;
    // The same trigger with ServoFlag back at -1 removes the covers, this time fired from a worker
    // and checked after the main loop has run.
    std::thread worker2([this] { w->enable_pitch.run(); });
    worker2.join();
    QCoreApplication::processEvents();
    for (QLabel* c : covers)
        EXPECT_TRUE(c->isHidden());
}

// The buttons write the same variable the key position is read from: 0 for auto and 3 for teach,
// the values the login entry tells apart.
TEST_F(MainWindowTest, TemporaryModeButtons) {
    w->ui.tempAutoModeBtn->click();
    EXPECT_EQ(w->I_CPU_MODE21.load(), 0);
    w->ui.tempTeachModeBtn->click();
    EXPECT_EQ(w->I_CPU_MODE21.load(), 3);
}

// An output's look follows the state the controller reports; a click only sends the write,
// so it must not leave the button checked (the construction look shows a checked one as on).
TEST_F(MainWindowTest, OutputButtonsDoNotClaimAStateOnClick) {
    // Covers 36 buttons: DO1Btn to DO32Btn and AO1Btn to AO4Btn.
    QStringList names = forms::expandNames(QStringLiteral("DO{1..32}Btn"));
    names << forms::expandNames(QStringLiteral("AO{1..4}Btn"));
    for (const QString& name : names) {
        auto* button = forms::child<QPushButton>(w.get(), name);
        button->click();
        EXPECT_FALSE(button->isChecked()) << name.toStdString();
    }
}

// The caller supplies the sleep, so the test can open the channel from inside it. The channel
// opens during the third sleep and the wait ends there. A second wait finds it open already and
// does not sleep, so the count stays at 3.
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
    // Construction does not throw when a file is missing: it records the error and leaves what it
    // had not reached null. A caller has to check constructionError() before it uses td() or a ui
    // member. The destructor of this half-built window runs at the end of the test.
    MainWindow w;
    // Put back straight after construction, before the checks and before the temporary folder is
    // deleted.
    QDir::setCurrent(saved);
    EXPECT_TRUE(w.constructionError().contains("org")) << w.constructionError().toStdString();
    EXPECT_EQ(w.td(), nullptr);
    EXPECT_EQ(w.ui.pageList, nullptr);
}

TEST(MainWindowFailure, MissingFormIsNamedAndTheWindowSurvives) {
    test::app();
    // The work folder supplies the template here, so construction gets as far as the form and the
    // error names that instead.
    ASSERT_TRUE(test::enterWorkFolder());
    motionState().rb_opened = true;
    QTemporaryDir empty;
    const QString saved = forms::formDir();
    forms::setFormDir(empty.path());
    MainWindow w;
    // The form folder is a setting shared by the windows built later, so it is restored as soon as
    // this one exists.
    forms::setFormDir(saved);
    EXPECT_TRUE(w.constructionError().contains("TP_9.ui")) << w.constructionError().toStdString();
    EXPECT_EQ(w.ui.pageList, nullptr);
    EXPECT_EQ(w.set_style, nullptr);
}

// The texts the code puts on the window's widgets fit them in both languages: the status
// line (fixed in size, wrapping), the login level and the extended output key.
TEST_F(MainWindowTest, TextsTheCodeShowsFitTheirWidgets) {
    // The fonts decide the text widths, so they are loaded before anything is measured. The path
    // is relative to the work folder entered in SetUpTestSuite.
    for (const QString& f : QDir("../Font").entryList({"*.ttf"}, QDir::Files))
        QFontDatabase::addApplicationFont("../Font/" + f);
    struct Case {
        QWidget* widget;
        QStringList texts;
    } cases[] = {
        {w->statusLbl,
         {"Target Arrived",
          "Target Arrived\n(BackTo Last Position)",
          "Close to Singular Point\n(low speed mode)",
          "Close to Angle Limit\n(low speed mode)",
          "Speed Limit\n(low speed mode)",
          "Motion permission refused\n(jog stopped)",
          "No reply from the controller\n(jog stopped)",
          "Command connection lost\n(jog stopped)",
          "Motion permission refused\n(path check stopped)",
          "Motion queue query failed\n(path check stopped)",
          "Arrived Encoder Reset Position",
          "MoveTo Encoder Reset Position",
          "MoveTo Hand Alignment Position",
          "Arrived Hand Alignment Position",
          "Arrived Home Position.",
          "No controller data",
          "Turn to AUTO Mode",
          "Update Cancelled!",
          "Updating...",
          "Update Failed!",
          "Position reading failed",
          "MOVE Only Robot Arm",
          "Emergency Stop",
          "Pendant Temperature Warning"}},
        {forms::child<QLabel>(w.get(), "modeName"), {"User Mode", "ENGINEER Mode", "Expert Mode"}},
        {forms::child<QPushButton>(w.get(), "DOExtendOutputPushBtn"),
         {"Extended Output 17~32", "Extended Output 1~16"}},
    };
    const QString dir = QDir("../translations").absolutePath();
    for (Language l : {Language::English, Language::Korean}) {
        // An empty result means the language was loaded. Going on after a failure would measure
        // the texts of the wrong language.
        ASSERT_EQ(setLanguage(l, dir), "");
        for (const Case& c : cases)
            for (const QString& text : c.texts) {
                showText(c.widget, text);
                // Collects the texts that do not fit, so a failure names them together with the
                // language.
                const QStringList clipped = test::clippedTexts(c.widget);
                EXPECT_TRUE(clipped.isEmpty())
                    << languageCode(l) << ": " << clipped.join(", ").toStdString();
            }
    }
    // Checked after both languages have been through showText, so a text without a translation
    // fails here even if it fits its widget.
    EXPECT_TRUE(untranslatedShown().isEmpty()) << untranslatedShown().join(" | ").toStdString();
    // The language is shared by the whole process, and other tests compare English captions.
    setLanguage(Language::English, dir);
}

}  // namespace
}  // namespace pendant
