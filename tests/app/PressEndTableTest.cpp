// Every way a hold-to-run press ends, against every kind of hold-to-run control, with the
// real window on the virtual controller. The controller's journal is the witness: the press
// moved (or switched its output on), the end stopped it (abortm, or the output's "0"), and
// nothing moved for it afterwards; the press took the permission before its first motion and
// no motion was refused for lack of it. Ends the screen sees must end the press at once, in
// the event that reports them; the others end it from the engine's side.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTouchEvent>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Watchers.h"
#include "controller/Hold.h"
#include "controller/Robot.h"
#include "io/IoState.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "tests/app/PendantRig.h"
#include "tests/support/VirtualController.h"
#include "tests/ui/GuiTest.h"
#include "ui/home/ModelScreen.h"
#include "ui/io/IoScreen.h"
#include "ui/kit/HoldToRun.h"
#include "ui/motion/TargetScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using test::freezeProcess;
using test::kAbortm;
using test::kAcq;
using test::kMotionCommands;
using test::output1;
using test::pump;
using test::pumpFor;
using test::Rig;

// One kind of hold-to-run control.
struct Kind {
    const char* name;
    bool output;          // an output in press mode (the output rig), else a motion
    const char* control;  // the widget held
    // A frame has no down state to ask for, so restore() always sends it a release.
    bool touch;           // pressed through the tile's frame (the touch routing)
    // Takes the window as an argument, so the table itself holds no widget pointers.
    QWidget* (*page)(MainWindow&);
    std::function<void(Rig&)> prepare;  // everything the press needs, before it
    std::function<void(Rig&)> change;   // its tab or output page changes
    // The speed jog asks for 2, so its end comes only after the held button has sent a second
    // motion. The other rows need one request.
    int started;                        // motion requests (or "1" writes) that show it moving
};

QWidget* teachingPage(MainWindow& w) {
    return w.ui.teachingPage;
}
QWidget* ioPage(MainWindow& w) {
    return w.ui.IOPage;
}

// Serves both to bring a control's tab to the front before a press and, as a row's change, to hide
// the control while it is held.
void showTab(Rig& r, const char* tab) {
    r.w->ui.tchTabWidget->setCurrentWidget(r.find<QWidget>(tab));
}

// The pose of the robot now, plus an offset in X and Y, as target fields.
void targetFields(Rig& r, double dx, double dy) {
    // The pose is read from the controller and not from the window, so the offsets count from
    // where the robot really stands.
    const QJsonArray p = r.vc->state()["pose"].toArray();
    // The names follow the order of the pose array, index by index. With dx = 80 and dy = 0 only
    // index 0 gets an offset: an X of 400 becomes 480.000 and the other five stay as they are.
    const char* names[] = {"Tch_Target_X",  "Tch_Target_Y",  "Tch_Target_Z",
                           "Tch_Target_Rz", "Tch_Target_Ry", "Tch_Target_Rx"};
    for (int i = 0; i < 6; ++i)
        r.find<QLineEdit>(names[i])->setText(QString::number(p[i].toDouble() + (i == 0   ? dx
                                                                                : i == 1 ? dy
                                                                                         : 0.0),
                                                             'f', 3));
    // The posture is copied from the robot too, so the target differs from the present position
    // only by the offset.
    r.find<QLineEdit>("Tch_Target_Posture_1")
        ->setText(QString::number(r.vc->state()["posture"].toInt()));
    r.find<QLineEdit>("Tch_Target_Mt_1")->setText(QStringLiteral("0x000000"));
    for (int i = 1; i <= 8; ++i)
        r.find<QLineEdit>(QString("Tch_Target_J%1").arg(i).toLatin1())->setText("0");
    r.find<QLineEdit>("tchFilePosName")->setText(QStringLiteral("P1"));
}

// The Move tab with the Cartesian target kind and Linear chosen.
void linearMoveTab(Rig& r) {
    showTab(r, "tchMoveToTab");
    r.find<QRadioButton>("tchReplaceCurrentCoord_1")->click();
    r.find<QRadioButton>("tchLnrBtn")->click();
}

// The confirmed tap that arms a two-stage button, unless it is armed.
void arm(Rig& r, const char* button, TwoStage which) {
    // The tap must not be repeated on an armed button, where a press is the hold itself and starts
    // the motion.
    if (r.w->motion->buttons.isArmed(which))
        return;
    auto* b = r.find<QAbstractButton>(button);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    // The button has to be armed once the tap is over. Otherwise the press in runKind() would only
    // arm it and no motion would follow.
    EXPECT_TRUE(r.w->motion->buttons.isArmed(which)) << button;
}

// Leaves two linear targets in the list, 60 and 90 further in X than the robot, with the first one
// current. The list is built only when it does not hold two rows. It stays valid from one end to
// the next because restore() puts the robot back at the same joints.
void twoTargets(Rig& r) {
    jog& j = *r.w->motion;
    if (j.list.size() != 2) {
        j.list.clear();
        showTab(r, "tchMoveToTab");
        r.find<QRadioButton>("tchReplaceCurrentCoord_1")->click();
        for (double dx : {60.0, 90.0}) {
            targetFields(r, dx, 0);
            TargetFields f = r.w->targets->targetFields();
            f.linear = true;
            const auto row = rowFromFields(f, false, false, j.list.size());
            // A failed ASSERT leaves only this helper; the caller goes on, so the failure is
            // recorded but the press is still tried.
            ASSERT_TRUE(row);
            TargetRow linear = *row;
            // Written over whatever path the conversion chose, so both rows are linear.
            linear[RECORD_PATH_IDX] = "Linear";
            j.list.add(linear);
        }
        r.w->targets->refreshTable();
    }
    // Done on every call and not only after a rebuild, so each press starts from the first target
    // however far the previous one got.
    j.path.setIndexes(0);
    r.find<QTableWidget>("tchRecordTable")->setCurrentCell(0, 0);
}

// One row for each held control. A motion row's change leads to a tab other than the one its
// control is on, and an output row's change to the other output page, since that is what hides the
// control. The two-stage buttons are armed in prepare, before the press that is measured.
std::vector<Kind> kinds() {
    auto nextTab = [](const char* tab) { return [tab](Rig& r) { showTab(r, tab); }; };
    return {
        {"jog +X", false, "tchXHighBtn", false, teachingPage,
         [](Rig& r) {
             showTab(r, "tchXYTab");
             r.find<QRadioButton>("tchSpdBtn")->click();
         },
         nextTab("tchJntTab"), 2},
        {"jog step +J1", false, "tchJ1HighBtn", false, teachingPage,
         [](Rig& r) {
             showTab(r, "tchJntTab");
             r.find<QRadioButton>("tchPchBtn")->click();
             r.find<QSlider>("tchPosSpd")->setValue(4);  // 10 degrees
         },
         nextTab("tchXYTab"), 1},
        {"move to", false, "tchMoveToBtn", false, teachingPage,
         [](Rig& r) {
             linearMoveTab(r);
             targetFields(r, 80, 0);
         },
         nextTab("tchPathCheckTab"), 1},
        {"move back", false, "tchMoveBackToBtn", false, teachingPage,
         [](Rig& r) {
             linearMoveTab(r);
             // The fields hold the pose the robot already has. The distance to go is in the stored
             // entry below, 70 further in X.
             targetFields(r, 0, 0);
             MoveTo& m = r.w->motion->moves;
             PoseEntry e;
             const QJsonArray p = r.vc->state()["pose"].toArray();
             for (int i = 0; i < 6; ++i)
                 e.pose[i] = p[i].toDouble() + (i == 0 ? 70.0 : 0.0);
             e.posture = r.vc->state()["posture"].toInt();
             // Both lists are emptied and given one entry each, so nothing is left from earlier
             // presses and their lengths stay equal.
             m.before_pos.clear();
             m.before_jnt.clear();
             m.before_pos.push_back(e);
             m.before_jnt.push_back({});
         },
         nextTab("tchPathCheckTab"), 1},
        {"home", false, "tchMoveToHome", false, teachingPage,
         [](Rig& r) {
             showTab(r, "tchMoveToTab");
             arm(r, "tchMoveToHome", TwoStage::Home);
         },
         nextTab("tchPathCheckTab"), 1},
        {"encoder reset position", false, "tchMoveToEncReset", false, teachingPage,
         [](Rig& r) {
             showTab(r, "tchMoveToTab");
             arm(r, "tchMoveToEncReset", TwoStage::EncReset);
         },
         nextTab("tchPathCheckTab"), 1},
        {"hand alignment", false, "tchMoveToHandAlign", false, teachingPage,
         [](Rig& r) {
             showTab(r, "tchMoveToTab");
             arm(r, "tchMoveToHandAlign", TwoStage::HandAlign);
         },
         nextTab("tchPathCheckTab"), 1},
        {"path check cycle", false, "tchRunTarget_Cycle", false, teachingPage,
         [](Rig& r) {
             // Building the targets may bring the Move tab to the front, so the path check tab is
             // shown after it and the button is armed last.
             twoTargets(r);
             showTab(r, "tchPathCheckTab");
             arm(r, "tchRunTarget_Cycle", TwoStage::Cycle);
         },
         nextTab("tchMoveToTab"), 1},
        {"path check step", false, "tchRunTarget_Step", false, teachingPage,
         [](Rig& r) {
             twoTargets(r);
             showTab(r, "tchPathCheckTab");
             arm(r, "tchRunTarget_Step", TwoStage::Step);
         },
         nextTab("tchMoveToTab"), 1},
        {"output DO1 (I/O page)", true, "DO1Btn", false, ioPage,
         [](Rig& r) {
             // The end that changes the output page leaves outputs 17 to 32 in front, so the page
             // is chosen again before each press.
             r.find<QStackedWidget>("DOStackedWidget")
                 ->setCurrentWidget(r.find<QWidget>("DO1to16Widget"));
         },
         [](Rig& r) {
             r.find<QStackedWidget>("DOStackedWidget")
                 ->setCurrentWidget(r.find<QWidget>("DO17to32Widget"));
         },
         1},
        {"output tile 1 (teaching page)", true, "tchOutBtn_1", false, teachingPage,
         [](Rig& r) {
             r.find<QStackedWidget>("Tch_IO_Control")
                 ->setCurrentWidget(r.find<QWidget>("tchDOPage1"));
         },
         [](Rig& r) {
             r.find<QStackedWidget>("Tch_IO_Control")
                 ->setCurrentWidget(r.find<QWidget>("tchDOPage2"));
         },
         1},
        {"output tile 1 by its frame", true, "tchOutFrame_1", true, teachingPage,
         [](Rig& r) {
             r.find<QStackedWidget>("Tch_IO_Control")
                 ->setCurrentWidget(r.find<QWidget>("tchDOPage1"));
         },
         [](Rig& r) {
             r.find<QStackedWidget>("Tch_IO_Control")
                 ->setCurrentWidget(r.find<QWidget>("tchDOPage2"));
         },
         1},
    };
}

// One way a press ends.
struct End {
    const char* name;
    // Compared with the engine's reason for every end, and with the helper's as well when screen
    // is set.
    PressEnd why;
    bool screen;   // the helper sees it: the press must be over when the action returns
    // The action of such a row casts the control to a button without a check, so runKind() must
    // skip it for frames.
    bool buttons;  // only for controls that are buttons
    std::function<void(Rig&, const Kind&, QWidget*)> act;
};

std::vector<End> ends() {
    using R = Rig&;
    using K = const Kind&;
    // Rows with screen set reach the helper through a Qt event, a signal or a direct call and are
    // checked as soon as the action returns. setDown(false) emits no released signal, so that row
    // leaves the end to the engine, as do the silent screen and the connection and controller
    // faults.
    return {
        {"released", PressEnd::Released, true, false,
         [](R, K, QWidget* c) { QTest::mouseRelease(c, Qt::LeftButton); }},
        {"let go without a release", PressEnd::NotDown, false, true,
         [](R, K, QWidget* c) { static_cast<QAbstractButton*>(c)->setDown(false); }},
        {"disabled", PressEnd::Disabled, true, false,
         [](R, K, QWidget* c) { c->setEnabled(false); }},
        {"hidden", PressEnd::Hidden, true, false, [](R, K, QWidget* c) { c->hide(); }},
        {"its tab or output page changed", PressEnd::Hidden, true, false,
         [](R r, K k, QWidget*) { k.change(r); }},
        {"page changed", PressEnd::Hidden, true, false,
         [](R r, K, QWidget*) { r.w->Action_home(); }},
        {"a box opened", PressEnd::BoxOrDialog, true, false,
         [](R r, K, QWidget*) {
             // Shown with show() and not exec(), so the action returns while the box is still open
             // and the helper can be checked at once. The box deletes itself on closing.
             auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("ERR!"),
                                         QStringLiteral("x"), QMessageBox::Ok, r.w.get());
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->setModal(true);
             box->show();
         }},
        {"focus moved", PressEnd::Focus, true, false,
         [](R r, K, QWidget*) { r.focusSinks[1]->setFocus(); }},
        {"window deactivated", PressEnd::WindowDeactivated, true, false,
         [](R r, K, QWidget*) {
             // sendEvent delivers the event before it returns, so the result does not depend on a
             // window manager or on a later turn of the event loop.
             QEvent e(QEvent::WindowDeactivate);
             QApplication::sendEvent(r.w.get(), &e);
         }},
        {"application inactive", PressEnd::ApplicationInactive, true, false,
         [](R, K, QWidget*) { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }},
        {"touch cancelled", PressEnd::TouchCancelled, true, false,
         [](R, K, QWidget* c) {
             QTouchEvent e(QEvent::TouchCancel);
             QApplication::sendEvent(c, &e);
         }},
        {"window closed", PressEnd::WindowClosed, true, false,
         [](R r, K, QWidget*) { r.w->close(); }},
        {"another control pressed", PressEnd::AnotherPress, true, false,
         [](R r, K, QWidget*) { r.w->holdToRun->press(r.dummy, HoldEngine{}); }},
        {"screen silent past 100 ms", PressEnd::ScreenSilent, false, false,
         [](R, K, QWidget*) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }},
        {"the whole process frozen 1 s", PressEnd::ScreenSilent, false, false,
         [](R, K, QWidget*) { freezeProcess(1000); }},
        {"command connection cut", PressEnd::ConnectionCut, false, false,
         [](R r, K, QWidget*) {
             r.vc->control(QStringLiteral("POST"), QStringLiteral("/drop"),
                           {{"channel", "command"}});
         }},
        {"link lost", PressEnd::LinkLost, false, false,
         [](R, K, QWidget*) {
             // The link watcher's own way out: its pings failed.
             LinkIo io;
             // Every ping reports failure and the sleeps return at once, so run() comes to its end
             // without real waiting and the join does not hang.
             io.ping = [] { return 1; };
             io.sleep = [](double) {};
             Socket_Checker watcher(io);
             std::thread t([&watcher] { watcher.run(); });
             t.join();
         }},
        {"controller stall", PressEnd::ControllerStall, false, false,
         [](R r, K, QWidget*) {
             // The stall outlasts the action; restore() clears the fault before the next press.
             r.vc->injectFault(QStringLiteral("stall"), {{"seconds", 0.6}});
         }},
    };
}

// Back to a control that can be held: the window shown and active, the control's page,
// nothing armed against it, the channel open, the robot where it started.
void restore(Rig& r, const Kind& k, QWidget* c) {
    // The end by another control leaves the dummy held, and it would still own the helper at the
    // next press.
    r.w->holdToRun->release(r.dummy);
    if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isDown())
        QTest::mouseRelease(b, Qt::LeftButton);
    else if (k.touch)
        QTest::mouseRelease(c, Qt::LeftButton);
    // An open modal box would keep input from the window, so the next press waits until it has
    // gone.
    pump([&] { return !QApplication::activeModalWidget(); }, 3000);
    r.vc->clearFaults();
    if (!motionState().rb()) {
        // After the link watcher: the old connection keeps the permission it had.
        r.vc->set({{"permission", QJsonValue()}});
        r.openChannel();
    }
    // The queue has to be empty before the joints are set below, or a leftover motion would carry
    // the robot away from its start.
    pump([&] { return r.vc->state()["queue"].toInt() == 0; }, 5000);
    // From here on the ends are undone one by one: disabled, hidden, window closed, window
    // deactivated, application inactive, focus moved and page changed. All of it is done whatever
    // the last end was, so the order of the table does not matter.
    c->setEnabled(true);
    c->show();
    r.w->show();
    QApplication::setActiveWindow(r.w.get());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    r.focusSinks[0]->setFocus();
    r.w->ui.pageList->setCurrentWidget(k.page(*r.w));
    // The same start joints for every press keep the relative targets and the stored path rows
    // reachable by the same way.
    r.vc->set({{"joints", QJsonArray{10, 80, 5, 0, 15, 0, 0, 0}}});
    // Starts with the outputs off, so an output that is on later was switched on by the press.
    if (k.output)
        r.vc->set({{"digital_outputs", 0}});
}

// Runs one control through every end on the same window. Each round restores, prepares, presses,
// waits for the motion, ends the press and then reads the journal. A failed ASSERT gives up the
// remaining ends of this control; a failed EXPECT lets them go on.
void runKind(Rig& r, const Kind& k) {
    for (const End& e : ends()) {
        QWidget* c = r.find<QWidget>(k.control);
        const bool button = qobject_cast<QAbstractButton*>(c) != nullptr;
        if (e.buttons && !button)
            continue;
        SCOPED_TRACE(std::string(k.name) + ", " + e.name);
        restore(r, k, c);
        k.prepare(r);
        // Marked after the preparation, so what the arming taps sent does not count as the press's
        // own traffic.
        const qint64 before = r.lastSeq();
        QTest::mousePress(c, Qt::LeftButton);
        auto moving = [&](const std::vector<QJsonObject>& j) {
            int n = 0;
            // Each comparison adds 0 or 1, so n is the number of matching journal entries.
            for (const auto& x : j)
                n += k.output ? output1(x) == 1 : kMotionCommands.count(x["cmd"].toInt()) > 0;
            return n;
        };
        ASSERT_TRUE(pump([&] { return moving(r.since(before)) >= k.started; }, 5000))
            << "the press did not move";
        ASSERT_EQ(r.w->holdToRun->held(), c);
        // Marked before the action, because the stop can go out while the action is still running.
        // Marked later, it would be missed.
        const qint64 atEnd = r.lastSeq();
        e.act(r, k, c);
        if (e.screen) {
            // A press on another control hands the helper over to the dummy; after any other end
            // nothing may be held.
            QWidget* now = e.why == PressEnd::AnotherPress ? r.dummy : nullptr;
            EXPECT_EQ(r.w->holdToRun->held(), now) << "the helper missed it";
            EXPECT_EQ(r.w->holdToRun->lastEnd(), e.why);
        }
        // The witness: the stop after the end, and nothing moving for the press after it.
        auto stopAt = [&](const std::vector<QJsonObject>& j) -> long {
            // Gives the place of the first stop, or -1 if there is none. With a motion, a queue
            // query and an abortm in the journal the result is 2.
            for (size_t i = 0; i < j.size(); ++i)
                if (k.output ? output1(j[i]) == 0 : j[i]["cmd"].toInt() == kAbortm)
                    return static_cast<long>(i);
            return -1;
        };
        EXPECT_TRUE(pump([&] { return stopAt(r.since(atEnd)) >= 0; }, 5000)) << "no stop";
        // A stop that was sent is not enough: the controller's own state must show it. For an
        // output that is bit 0 of the output word, for a motion an empty queue.
        EXPECT_TRUE(pump(
            [&] {
                return k.output ? (r.vc->state()["digital_outputs"].toInt() & 1) == 0
                                : r.vc->state()["queue"].toInt() == 0;
            },
            5000))
            << "still moving";
        // Gives a late motion time to reach the journal before it is read for the last time.
        pumpFor(150);
        const auto after = r.since(atEnd);
        const long stop = stopAt(after);
        // Motions between the mark and the stop are allowed, so the search starts at the stop.
        // Without a stop it starts at 0 and covers everything after the mark.
        for (size_t i = stop < 0 ? 0 : static_cast<size_t>(stop); i < after.size(); ++i) {
            EXPECT_FALSE(k.output ? output1(after[i]) == 1
                                  : kMotionCommands.count(after[i]["cmd"].toInt()) > 0)
                << "moved after the stop: " << after[i]["raw"].toString().toStdString();
        }
        // The engine keeps its own reason, apart from the helper's. It has to match for the ends
        // the screen never sees as well.
        const std::optional<PressEnd> engine =
            k.output ? r.w->io->panel().hold().endedBy() : r.w->motion->press.endedBy();
        EXPECT_EQ(engine, e.why) << "the engine's end";
        // The press's permission: taken before its first motion, on its connection; never
        // taken again on another one after the end; no motion refused for lack of it.
        if (!k.output) {
            const auto all = r.since(before);
            // Both are filled in while walking the journal from the press on. The loop ends at the
            // first motion, so an acquisition seen after it does not count.
            int pressConn = -1;
            bool acq = false;
            for (const auto& x : all) {
                if (x["cmd"].toInt() == kAcq)
                    acq = true;
                if (kMotionCommands.count(x["cmd"].toInt())) {
                    EXPECT_TRUE(acq) << "a motion before the permission";
                    pressConn = x["conn"].toInt();
                    const QJsonArray res = x["results"].toArray();
                    // A refusal for lack of permission is the three-part result false, 3, 1. Other
                    // results are not judged here.
                    EXPECT_FALSE(res.size() == 3 && !res[0].toBool() && res[1].toInt() == 3 &&
                                 res[2].toInt() == 1)
                        << "refused for lack of permission";
                    break;
                }
            }
            for (const auto& x : after)
                EXPECT_FALSE(x["cmd"].toInt() == kAcq && x["conn"].toInt() != pressConn &&
                             r.w->holdToRun->held())
                    << "the permission taken again for the ended press";
        }
        // A release that comes after the screen ended the press is not the press's: nothing
        // goes out for it (the queue queries are the alarm watcher's).
        if (e.screen && e.why != PressEnd::Released) {
            // A fresh mark, so only what this late release causes is looked at.
            const qint64 lateRelease = r.lastSeq();
            QTest::mouseRelease(c, Qt::LeftButton);
            pumpFor(50);
            for (const auto& x : r.since(lateRelease))
                EXPECT_EQ(x["cmd"].toInt(), 19)
                    << "sent on a late release: " << x["raw"].toString().toStdString();
        }
    }
    // Undoes the last end as well, so the next control starts on a shown window with no fault left
    // in the controller.
    restore(r, k, r.find<QWidget>(k.control));
}

class PressEnds : public ::testing::Test {
  protected:
    // Runs once for all tests of the fixture: the application object must exist before any widget
    // is made.
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
    }
    void TearDown() override {
        // The Rig is local to the test body and already gone here. These states outlive it, so the
        // robot pointer and the I/O state are cleared for the next test.
        motionState().setRb(nullptr);
        ioState().reset();
    }
    // A member and not a local, so it is in place before the Rig is built and outlasts it.
    test::AnswerEveryBox boxes;
};

TEST_F(PressEnds, EveryEndOfEveryMotionControl) {
    MotionState& ms = motionState();
    // The model and its options are set before the Rig is built, so the window starts with them.
    ms.setModelname("KTE");
    ms.use_aux = false;
    ms.tp_jog_setting = false;
    Rig r("KTE0650P01");
    // The encoder reset row moves to this position, so the run stops here if there is none.
    ASSERT_FALSE(r.w->motion->moves.encreset_position().empty()) << "from identification";
    // Slow enough that every move is still on its way when its press ends.
    r.vc->set({{"speed_scale", 0.05}});
    for (const Kind& k : kinds())
        if (!k.output)
            runKind(r, k);
}

TEST_F(PressEnds, EveryEndOfEveryHeldOutput) {
    Rig r("RQMNU-01");
    // The output rows rely on press mode, where the output is on only while its control is held,
    // so the mode is checked before any of them runs.
    ASSERT_EQ(r.w->io->IOstate_mode, QStringLiteral("Press"));
    for (const Kind& k : kinds())
        if (k.output)
            runKind(r, k);
}

}  // namespace
}  // namespace pendant
