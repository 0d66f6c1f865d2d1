/*
 * Drives the real main window against a virtual controller and checks both directions: clicks that
 * must change the controller's outputs, and controller state that must show on the widgets. The
 * fixture's start() builds the chain in a fixed order, from the controller and its settings
 * through the robot connection and the window to the state poller and the I/O watcher. Writes are
 * asserted straight after the mouse event, while whatever comes back through the watcher's
 * refreshes is waited for. Motion, I/O and settings state is shared by the whole process, so
 * start() resets what it relies on and TearDown() stops the threads before it removes what they
 * use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <cstdlib>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "app/WindowView.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "io/IoState.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/GuiTest.h"
#include "ui/io/IoScreen.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/TouchRouter.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using test::VirtualController;

using test::waitFor;

// The pendant's I/O panel against a virtual controller: the main window with its state
// poller and I/O watcher running.
class IoIntegrationTest : public ::testing::Test {
  protected:
    // Called from the test body rather than from SetUp(), because a test may pass its own
    // controller configuration; PressModeOnRqmnu passes a robot model.
    void start(const test::VirtualControllerConfig& config = {}) {
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        // The working directory belongs to the whole process, so it is set before the window is
        // constructed.
        ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
        test::app();
        // The I/O state outlives a single test; statuses left by the previous one would otherwise
        // be taken for this controller's.
        ioState().reset();
        vc = std::make_unique<VirtualController>(config);
        // Neither teach nor auto: the first status opens no login dialog.
        vc->set({{"key_switch", 1}});
        // Has to come before the FTP endpoint below, which is built from settings() and so reaches
        // this controller instance.
        setSettings(vc->settings());
        MotionState& ms = motionState();
        ms.tp_jog_setting = false;
        ms.use_aux = false;  // an earlier controller's model may have set it
        auto rb = std::make_shared<Robot>();
        ASSERT_TRUE(rb->open());
        ms.setRb(rb);
        ms.rb_opened = true;
        window = new MainWindow();
        ASSERT_TRUE(window->constructionError().isEmpty())
            << window->constructionError().toStdString();
        window->show();
        view = new WindowView(window);
        PollerIo io;
        io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(settings())));
        io.localFolder = local.path().toStdString();
        poller = new KORU(*view, io);  // both outlive their detached threads on purpose
        poller->connect();
        poller->start();
        // The watcher works on the poller and on the window's I/O screen, so both exist before it
        // and outlast its running. Its channel asks motionState() for the robot on each call
        // instead of keeping a pointer.
        watcher = new IO_Checker(*poller, window->io->watcherView(),
                                 robotIoChannel([] { return motionState().rb(); }));
        watcher->start();
        // Returning only after a good refresh means a test starts from states the panel itself
        // regards as current.
        ASSERT_TRUE(waitFor([this] { return current(); })) << "the panel never became current";
    }
    // Takes things down in the reverse order of use: the watcher first, since it refers to the
    // poller and the window, then the poller, then the window and the robot. The null checks cover
    // a start() that ended early at a failed assertion.
    void TearDown() override {
        if (watcher) {
            watcher->stop();
            EXPECT_TRUE(waitFor([this] { return !watcher->running(); }, 5));
        }
        if (poller) {
            poller->disconnect();
            EXPECT_TRUE(waitFor([this] { return !poller->running(); }, 30));
        }
        delete window;
        motionState().setRb(nullptr);
        ioState().reset();
    }

    // Looks a widget up by object name and class. The default suits the many buttons; a label or
    // table needs its own type as T, since a child of another class is not found.
    template <class T = QPushButton>
    T* w(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    bool current() { return w<QWidget>("DITable")->property("statesCurrent").toBool(); }
    // Reads through a variant to get a 64-bit value; a key the controller does not report gives 0.
    long long state(const char* key) { return vc->state().value(key).toVariant().toLongLong(); }
    // Outputs are numbered from 1 and bits from 0, so output(4) tests bit 3, the value 0x8.
    bool output(int n) { return (state("digital_outputs") >> (n - 1)) & 1; }
    bool armOutput(int n) { return (state("arm_outputs") >> (n - 1)) & 1; }
    QString look(const char* name) { return w(name)->property("look").toString(); }
    // Waits for two whole refreshes to have run.
    void refreshes() {
        // With 7 cycles counted this waits for 9. The cycle under way at the call may have read
        // the controller before the test's last change, but the one after it cannot have.
        // Processing events then delivers what the watcher has queued for the widgets.
        const long long c = watcher->cycles();
        EXPECT_TRUE(waitFor([&] { return watcher->cycles() >= c + 2; }));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<VirtualController> vc;
    // Receives the files the poller fetches. It is removed with the fixture, after TearDown() has
    // waited for the poller to end.
    QTemporaryDir local;
    MainWindow* window = nullptr;
    WindowView* view = nullptr;
    KORU* poller = nullptr;
    IO_Checker* watcher = nullptr;
};

TEST_F(IoIntegrationTest, OutputsSwitchFromBothPages) {
    start();
    window->Action_IOPage();
    // The click handler writes to the controller before mouseClick() returns, so the output can be
    // asserted at once. The looks of the two buttons follow a later refresh and need a wait.
    QTest::mouseClick(w("DO4Btn"), Qt::LeftButton);
    EXPECT_TRUE(output(4));
    EXPECT_EQ(window->statusLbl->text(), "DOUT 4 ON");
    // Both pages show it once the controller reports it.
    EXPECT_TRUE(waitFor([&] { return look("tchOutBtn_4") == "on" && look("DO4Btn") == "on"; }));
    QTest::mouseClick(w("tchOutBtn_4"), Qt::LeftButton);
    EXPECT_FALSE(output(4));
    EXPECT_EQ(window->statusLbl->text(), "DOUT 4 OFF");

    QTest::mouseClick(w("AO3Btn"), Qt::LeftButton);
    EXPECT_TRUE(armOutput(3));
    // The two pages word arm outputs differently: "Arm OUT 3" from the I/O page's button, "AOUT 3"
    // from the teaching tile.
    EXPECT_EQ(window->statusLbl->text(), "Arm OUT 3 ON");
    EXPECT_TRUE(waitFor([&] { return look("tchAOutBtn_3") == "on"; }));
    QTest::mouseClick(w("tchAOutBtn_3"), Qt::LeftButton);
    EXPECT_FALSE(armOutput(3));
    EXPECT_EQ(window->statusLbl->text(), "AOUT 3 OFF");

    // Output 9 from the teaching tile, and a refused write.
    QTest::mouseClick(w("tchOutBtn_9"), Qt::LeftButton);
    EXPECT_TRUE(output(9));
    // The next click must find DO9Btn showing "on", because a click asks for the opposite of what
    // is shown.
    EXPECT_TRUE(waitFor([&] { return look("DO9Btn") == "on"; }));
    vc->injectFault("refuse", {{"cmd", 15}, {"count", 1}, {"category", 3}, {"code", 2}});
    QTest::mouseClick(w("DO9Btn"), Qt::LeftButton);
    // A refused write leaves the controller's output and the button's look as they were; only the
    // status line tells of it.
    EXPECT_TRUE(output(9));
    EXPECT_TRUE(window->statusLbl->text().startsWith("DOUT 9 OFF refused: "));
    EXPECT_EQ(look("DO9Btn"), "on");

    const QString history = window->ui.historyLine->toPlainText();
    for (const char* line : {"io DO4 ON", "io DO4 OFF", "io AO3 ON", "io AO3 OFF", "io DO9 ON"})
        EXPECT_TRUE(history.contains(line)) << line << " in " << history.toStdString();
    // The history records switches that went through, so the refused one leaves no entry.
    EXPECT_FALSE(history.contains("io DO9 OFF"));
}

TEST_F(IoIntegrationTest, InputsFollowTheController) {
    start();
    // 0x8005 has bits 0, 2 and 15 set, which are inputs 1, 3 and 16; 0x81 is arm inputs 1 and 8.
    // The first and last input of each word are covered this way.
    vc->set({{"digital_inputs", 0x8005}, {"arm_inputs", 0x81}});
    auto checked = [&](const char* name) { return w(name)->isChecked(); };
    EXPECT_TRUE(waitFor([&] { return checked("DI1Btn") && checked("DI16Btn"); }, 5));
    EXPECT_TRUE(checked("DI3Btn"));
    EXPECT_FALSE(checked("DI2Btn"));
    EXPECT_TRUE(waitFor([&] { return checked("AI1Btn") && checked("AI8Btn"); }, 5));
    EXPECT_FALSE(checked("AI2Btn"));
    // 0x0004 keeps only input 3, so its button must stay checked while 1 and 16 clear.
    vc->set({{"digital_inputs", 0x0004}});
    EXPECT_TRUE(waitFor([&] { return !checked("DI1Btn") && !checked("DI16Btn"); }, 5));
    EXPECT_TRUE(checked("DI3Btn"));

    // While reads are refused the panel marks its states as not current and keeps them.
    vc->injectFault("refuse", {{"cmd", 15}, {"count", -1}});
    // A count of -1 keeps the refusal going until clearFaults(), so the panel cannot recover in
    // between.
    EXPECT_TRUE(waitFor([&] { return !current(); }, 5));
    EXPECT_TRUE(w<QWidget>("Tch_IO_Control")->graphicsEffect());
    // This change happens while reads fail, so input 3 must still be shown after two more
    // refreshes. Once the fault is cleared the new word appears: input 1 on, input 3 off.
    vc->set({{"digital_inputs", 0x0001}});
    refreshes();
    EXPECT_TRUE(checked("DI3Btn"));
    vc->clearFaults();
    EXPECT_TRUE(waitFor([&] { return current() && checked("DI1Btn") && !checked("DI3Btn"); }, 5));
    EXPECT_FALSE(w<QWidget>("Tch_IO_Control")->graphicsEffect());
}

TEST_F(IoIntegrationTest, AssignedOutputLockedAndLabelled) {
    start();
    // This assignment takes output 1 and leaves output 2 free. Output 1 is then locked on both
    // pages and shows the name of its function instead of "OUT 1".
    vc->set({{"assigned_outputs", QJsonArray{16, 48, 0, 0, 0, 0, 0, 0}}});
    auto* table = w<QTableWidget>("DOTable_1");
    EXPECT_TRUE(waitFor([&] { return !w("tchOutBtn_1")->isEnabled(); }, 5));
    EXPECT_FALSE(w("DO1Btn")->isEnabled());
    EXPECT_EQ(w<QLabel>("tchOutLbl_1")->text(), "running");
    ASSERT_TRUE(table->item(0, 0));
    EXPECT_EQ(table->item(0, 0)->text(), "running");
    EXPECT_TRUE(w("DO2Btn")->isEnabled());
    vc->set({{"assigned_outputs", QJsonArray{0, 0, 0, 0, 0, 0, 0, 0}}});
    EXPECT_TRUE(waitFor([&] { return w("tchOutBtn_1")->isEnabled(); }, 5));
    EXPECT_TRUE(w("DO1Btn")->isEnabled());
    EXPECT_EQ(w<QLabel>("tchOutLbl_1")->text(), "OUT 1");
    EXPECT_EQ(table->item(0, 0)->text(), "OUT 1");
}

TEST_F(IoIntegrationTest, PressModeOnRqmnu) {
    start({{"robot", {{"model", "RQMNU-0601"}}}});
    window->io->IOstate_mode = QStringLiteral("Press");
    window->io->setModel(QStringLiteral("RQMNU"));
    window->Action_IOPage();
    // Keyboard focus moves only within the active window, and the "focus lost" case below depends
    // on that.
    QApplication::setActiveWindow(window);

    QPushButton* tile = w("tchOutBtn_2");
    QTest::mousePress(tile, Qt::LeftButton);
    EXPECT_TRUE(output(2));
    EXPECT_EQ(look("tchOutBtn_2"), "held");
    QTest::mouseRelease(tile, Qt::LeftButton);
    EXPECT_FALSE(output(2));
    EXPECT_EQ(look("tchOutBtn_2"), "released");
    // A refresh reporting output 2 changes neither its status nor its look.
    vc->set({{"digital_outputs", 0x2}});
    refreshes();
    EXPECT_EQ(look("tchOutBtn_2"), "released");
    // The status array counts from 0, so index 1 is output 2.
    EXPECT_EQ(ioState().DO_Status[1], 0);
    vc->set({{"digital_outputs", 0}});
    // The tile's label reaches the same press and release through the touch routing.
    window->touch->modelname = QStringLiteral("RQMNU");
    window->ui.pageList->setCurrentWidget(window->ui.teachingPage);
    auto* label = w<QLabel>("tchOutLbl_2");
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_TRUE(output(2));
    refreshes();  // the press watch leaves a touch on the label held
    EXPECT_TRUE(output(2));
    QTest::mouseRelease(label, Qt::LeftButton);
    EXPECT_FALSE(output(2));
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_TRUE(output(2));
    // Leaving the page ends the press with the label still held. The release that arrives
    // afterwards must not switch the output again.
    window->Action_home();
    EXPECT_TRUE(waitFor([&] { return !output(2); }, 5));
    QTest::mouseRelease(label, Qt::LeftButton);
    EXPECT_FALSE(output(2));
    // Output 5 toggles as in toggle mode.
    QTest::mouseClick(w("DO5Btn"), Qt::LeftButton);
    EXPECT_TRUE(output(5));

    // Every way the press ends without a release returns the output to 0.
    QPushButton* button = w("DO2Btn");
    // Presses DO2Btn, confirms the output is on, ends the press through lose(), and waits until
    // the panel no longer holds and the output is 0. The late release must then change nothing. It
    // returns to the I/O page each time because an earlier case may have left it.
    auto holdThen = [&](const char* how, const std::function<void()>& lose) {
        SCOPED_TRACE(how);
        window->Action_IOPage();
        QApplication::setActiveWindow(window);
        QTest::mousePress(button, Qt::LeftButton);
        ASSERT_TRUE(output(2));
        lose();
        EXPECT_TRUE(waitFor([&] { return !window->io->panel().holding() && !output(2); }, 5));
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(output(2));
    };
    holdThen("page lost", [&] { window->Action_home(); });
    holdThen("focus lost", [&] { w("DO4Btn")->setFocus(Qt::OtherFocusReason); });
    // Assigned to "in_pause", which is off: the controller keeps it at 0 as well.
    holdThen("locked by the assigned-output check", [&] {
        vc->set({{"assigned_outputs", QJsonArray{0, 0, 0, 0, 0, 0, 17, 0}}});
    });
    vc->set({{"assigned_outputs", QJsonArray{0, 0, 0, 0, 0, 0, 0, 0}}});
    // The next case presses this button, which does nothing until the lock is lifted by a refresh.
    ASSERT_TRUE(waitFor([&] { return button->isEnabled(); }, 5));
    holdThen("a box opens", [&] {
        // The driver leaves the box open until output 2 is back at 0, so the output must fall
        // while the box is showing and not because it closed.
        test::ModalDriver driver([&](QWidget* box) {
            if (output(2))
                return false;
            box->close();
            return true;
        });
        window->MsgBox->Popup_MsgBox(QStringLiteral("box"), QStringLiteral("opened"));
        EXPECT_TRUE(driver.done());
    });
    // Runs last, since the other cases need the window open.
    holdThen("window closed", [&] { window->close(); });

    // Every switching of output 2 went out as ioctrl, and each "1" was followed by a "0".
    int on = 0, off = 0;
    // A command counts when it has five parameters, the first is 0 and bit 17 of the third is
    // clear; bit 17 of the second then tells on from off.
    for (const auto& e : vc->commandsSent(15)) {
        const QJsonArray p = e.toObject().value("params").toArray();
        if (p.size() == 5 && p[0].toInt() == 0 && ((p[2].toVariant().toLongLong() >> 17) & 1) == 0)
            ((p[1].toVariant().toLongLong() >> 17) & 1 ? on : off)++;
    }
    // Eight presses reach output 2: one on the tile, two on its label and five through holdThen.
    EXPECT_EQ(on, 8);
    EXPECT_EQ(off, 8);
}

TEST_F(IoIntegrationTest, PendantConnectionMarker) {
    start();
    const QString marker = vc->controllerPath("/tmp/teach_pendant");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(marker).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::exists(marker));
    // Builds a driver that clicks the button with exactly this text, mnemonic sign included. Each
    // use below sits in its own block so that one driver answers one trigger and is gone before
    // the next.
    auto answer = [&](const char* button) {
        return test::ModalDriver([button](QWidget* box) {
            for (auto* b : box->findChildren<QAbstractButton*>())
                if (b->text() == QLatin1String(button)) {
                    b->click();
                    return true;
                }
            return false;
        });
    };
    {
        auto no = answer("&NO");
        window->ui.actionIOPress->trigger();
    }
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(window->io->check_pendant_connection);
    {
        auto yes = answer("&YES");
        window->ui.actionIOPress->trigger();
    }
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(window->io->check_pendant_connection);
    EXPECT_EQ(window->ui.actionIOPress->text(), "OFF");
    {
        auto yes = answer("&YES");
        window->ui.actionIOPress->trigger();
    }
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(window->ui.actionIOPress->text(), "ON");
    // The marker is made again by a shell command, whose path must arrive in single quotes; the
    // comparison is with the whole command.
    bool quoted = false;
    for (const auto& e : vc->journal("ssh"))
        quoted |= e.toObject().value("command").toString() == "touch '/tmp/teach_pendant'";
    EXPECT_TRUE(quoted);
}

}  // namespace
}  // namespace pendant
