/*
 * Checks the view through which worker threads change the main window. A worker's call only posts
 * its change, and the main thread applies it when it next processes events. The tests therefore
 * run calls on a real thread, join it, process events and then read the widgets. They also cover
 * which message wins on the status label, and calls that arrive after the window has been
 * destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <cstdlib>
#include <thread>

#include "app/WindowView.h"
#include "base/Settings.h"
#include "motion/MotionState.h"
#include "teach/WorkingSet.h"
#include "tests/ui/GuiTest.h"
#include "ui/home/ModelScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

// The view is declared after the window and so is destroyed before it, except in the link loss
// test, which drops the window early on purpose.
class WindowViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        // The forms are loaded relative to exeFiles, so the folder changes before the window is
        // built.
        ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
        setSettings(Settings{});
        motionState().rb_opened = true;
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(window->constructionError().isEmpty());
        window->show();
        view = std::make_unique<WindowView>(window.get());
    }
    // Runs `f` on a thread of its own, as the workers do, then lets the main thread apply
    // what it posted.
    template <class F>
    void fromWorker(F f) {
        // After join every post is already queued, so no waiting is needed. The main thread is
        // blocked in join, so a view call that waited for it would hang here.
        std::thread t(f);
        t.join();
        QCoreApplication::processEvents();
    }
    // The name must belong to an existing label, as findChild gives null otherwise.
    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowView> view;
};

TEST_F(WindowViewTest, WorkerChangesArriveOnTheMainThread) {
    fromWorker([this] {
        // The unknown name must be passed over without costing the other labels their text.
        view->labels({{"Tch_Cur_X", "1.500"}, {"MemoryStat", "0.09 GiB"}, {"NoSuchLabel", "x"}});
        view->statusMessage("Emergency Stop");
        view->controllerStatus("E01\nmessage", true);
        view->keyMode(0);
    });
    EXPECT_EQ(window->I_CPU_MODE21.load(), 0);
    EXPECT_EQ(label("Tch_Cur_X"), "1.500");
    EXPECT_EQ(label("MemoryStat"), "0.09 GiB");
    EXPECT_EQ(window->statusLbl->text(), "Emergency Stop");
    EXPECT_EQ(window->controllerStatusLbl->text(), "E01\nmessage");
    EXPECT_TRUE(window->controllerResetBtn->isEnabled());
    // The second argument alone decides whether the reset button can be pressed.
    fromWorker([this] { view->controllerStatus("AUTO", false); });
    EXPECT_FALSE(window->controllerResetBtn->isEnabled());
}

TEST_F(WindowViewTest, ValuesNotCurrentAreGreyedUntilTheNextGoodCycle) {
    QLabel* x = window->findChild<QLabel*>("Tch_Cur_X");
    QLabel* j8 = window->findChild<QLabel*>("Tch_Cur_J8");
    // The live colour is taken before greying, to compare the disabled colour with it.
    const QColor live = x->palette().color(QPalette::WindowText);
    fromWorker([this] { view->dataCurrent(false); });
    for (QLabel* l : {x, j8, window->controllerStatusLbl})
        EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    EXPECT_EQ(window->statusLbl->text(), "No controller data");
    // A style sheet reaches the palette only when the widget is polished, so this is forced before
    // the colour is read.
    x->ensurePolished();
    EXPECT_NE(x->palette().color(QPalette::Disabled, QPalette::WindowText), live);
    EXPECT_EQ(x->palette().color(QPalette::Disabled, QPalette::WindowText), QColor("#6E6E6E"));

    fromWorker([this] { view->dataCurrent(true); });
    for (QLabel* l : {x, j8, window->controllerStatusLbl})
        EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
    // The view takes back its own message once data is current again.
    EXPECT_EQ(window->statusLbl->text(), "");
    // Greyed twice, the look is added once; a message of its own is left alone.
    fromWorker([this] {
        view->dataCurrent(false);
        view->dataCurrent(true);
        view->statusMessage("Emergency Stop");
        view->dataCurrent(true);
    });
    // dataCurrent(false) has run twice by now, so a rule appended each time would count 2.
    EXPECT_EQ(x->styleSheet().count("QLabel:disabled"), 1);
    EXPECT_EQ(window->statusLbl->text(), "Emergency Stop");
}

// A refused model: the status label shows why while the box is open, and keeps showing it
// when the poller clears the label (the refusal lasts for the run).
TEST_F(WindowViewTest, ARefusedModelStaysOnTheStatusLabel) {
    ASSERT_TRUE(window->modelIdent);
    const QString why = "Version Error!\nDoesn't support this Robot type";
    QString whileOpen, boxTitle;
    // check_Version blocks while its message box is open, so the label can only be read from this
    // callback. Closing the box lets the call return.
    test::ModalDriver driver([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        whileOpen = window->statusLbl->text();
        boxTitle = box->windowTitle() + "|" + box->text();
        box->done(0);
        return true;
    });
    window->modelIdent->check_Version("XYZ", "v150");
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(boxTitle, "Version Error!|Doesn't support this Robot type");
    // The label joins the box's title and text with a line break.
    EXPECT_EQ(whileOpen, why);
    // An empty message must bring back the refusal, not a blank label.
    fromWorker([this] {
        view->statusMessage("Emergency Stop");
        view->statusMessage("");  // the poller's expiry
    });
    EXPECT_EQ(window->statusLbl->text(), why);
    // The same holds when the view withdraws its own "No controller data" message.
    fromWorker([this] {
        view->dataCurrent(false);
        view->dataCurrent(true);
    });
    EXPECT_EQ(window->statusLbl->text(), why);
}

TEST_F(WindowViewTest, CriticalErrorShowsTheErrorPage) {
    // Both changes are queued in one go and applied in order, so the error page must replace the
    // home page that was just shown.
    fromWorker([this] {
        view->actionHome();
        view->criticalError();
    });
    EXPECT_EQ(window->ui.pageList->currentWidget(), window->ui.errorPage);
    EXPECT_FALSE(window->ui.menu->isEnabled());
    EXPECT_FALSE(window->homeToolbar->isVisible());
}

TEST_F(WindowViewTest, LinkLossClosesTheWindowAndLaterPostsAreDropped) {
    // Closing only hides the window; the object lives until the reset below.
    fromWorker([this] { view->closeWindow(); });
    EXPECT_FALSE(window->isVisible());
    // This extra reference keeps the working set alive after the window, so the last position can
    // be checked.
    const std::shared_ptr<tempTeachData> td = window->td();
    window.reset();
    // The window is gone: a worker still posting changes nothing and does not crash, and the
    // position still reaches the working set it held.
    std::array<double, 21> record{};
    record[0] = 12.5;
    fromWorker([this, &record] {
        view->labels({{"Tch_Cur_X", "2.000"}});
        view->statusMessage("late");
        view->keyMode(0);
        view->identify(Identification{"1", "HUV", 0, "v150", "b"});
        view->keyToAuto();
        view->position(record);
    });
    ASSERT_NE(td, nullptr);
    EXPECT_EQ(td->getCurPositionList()[0], 12.5);
}

}  // namespace
}  // namespace pendant
