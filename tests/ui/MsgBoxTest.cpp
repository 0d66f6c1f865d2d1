/*
 * Drives real message boxes and checks their text, place, buttons and answers. A pop-up call
 * blocks in the box's own event loop, so each test first sets up a ModalDriver, whose callback
 * sees the open box from inside that loop, returns false to wait for another pass and returns true
 * once it has answered. What the callback reads is copied to locals of the test, which are checked
 * after the box has closed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <thread>

#include "tests/ui/GuiTest.h"
#include "ui/MsgBox.h"

namespace pendant {
namespace {

using test::boxButton;
using test::ModalDriver;

// Qt needs its application object before the first widget is constructed. SetUpTestSuite runs
// once, ahead of the tests that use this fixture.
class MsgBoxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::app(); }
};

// Counts the layout requests a box gets: a box that keeps refitting itself spins the loop.
class LayoutRequests : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        // False lets the event go on to the box. Returning true would swallow it, and the box
        // would never refit to its text.
        return false;
    }
};

TEST_F(MsgBoxTest, SharedBoxLookAndPlace) {
    struct Case {
        const char* text;
        bool fits;  // fits the fixed geometry; a longer text grows the box about its centre
    };
    const Case cases[] = {
        {"Doesn't support this Robot type", true},
        {"The teach file could not be stored on the controller because the controller refused "
         "the transfer of the file and its dated backup copy",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QWidget window;
        MsgBox box(&window);
        EXPECT_TRUE(box.isWindow());
        EXPECT_EQ(box.windowFlags() & MsgBox::kFlags, MsgBox::kFlags);
        LayoutRequests requests;
        box.installEventFilter(&requests);
        QString title, text;
        QRect geometry;
        // Stays -1 if the fifth pass is never reached, so the comparison with the final count then
        // fails instead of passing by chance.
        int requestsSettled = -1;
        bool centred = false;
        int passes = 0;
        ModalDriver driver([&](QWidget* modal) {
            // Passes of the box's own loop first: Qt refits a message box to its text when
            // it handles the layout request of the show.
            ++passes;
            // The count is taken at pass 5 and the box is answered at pass 50, so a box that asks
            // for a new layout in the 45 passes between shows a higher count at the end.
            if (passes == 5)
                requestsSettled = requests.count;
            if (passes < 50)
                return false;
            title = modal->windowTitle();
            text = static_cast<QMessageBox*>(modal)->text();
            geometry = modal->geometry();
            // This is the object name Qt itself gives to the text label of a QMessageBox;
            // findChild returns null if there is no such child, and centred then stays false.
            auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            centred = label && (label->alignment() & Qt::AlignHCenter);
            QTest::keyClick(modal, Qt::Key_Return);
            return true;
        });
        box.Popup_MsgBox_show("Version Error!", c.text);
        EXPECT_EQ(driver.acted(), 1);
        EXPECT_FALSE(driver.gaveUp());
        EXPECT_EQ(title, "Version Error!");
        EXPECT_EQ(text, c.text);
        if (c.fits) {
            EXPECT_EQ(geometry, MsgBox::kSharedGeometry);
        } else {
            // Qt wraps a long text, so the box grows in height.
            EXPECT_GE(geometry.width(), MsgBox::kSharedGeometry.width());
            EXPECT_GT(geometry.height(), MsgBox::kSharedGeometry.height());
            // QRect::center rounds to whole pixels, so growth by an odd number of pixels can move
            // the centre by one. The sum allows that in one direction, not in both.
            const QPoint off = geometry.center() - MsgBox::kSharedGeometry.center();
            EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 1) << "not centred";
        }
        EXPECT_EQ(requests.count, requestsSettled) << "the box keeps refitting itself";
        EXPECT_TRUE(centred);
        EXPECT_FALSE(box.isVisible());
    }
}

// A worker raising two pop-ups while the box is open: one box, showing the second message,
// closed by one OK.
TEST_F(MsgBoxTest, WorkerPopupsReplaceTheOpenBox) {
    MsgBox box;
    std::thread worker([&box] {
        box.popup_msgbox_show.run("Key Switch", "Turn to AUTO Mode");
        box.popup_msgbox_show.run("Message", "Please check your ID or password.");
        box.popup_msgbox_show.run("only", 1);  // wrong shape: no box
    });
    // Joining first makes sure that the three calls have been made before this thread handles any
    // event. No box may be open yet, because a worker must not show widgets itself.
    worker.join();
    EXPECT_FALSE(box.isVisible());

    QString title;
    ModalDriver driver([&](QWidget* modal) {
        if (static_cast<QMessageBox*>(modal)->text() != "Please check your ID or password.")
            return false;
        title = modal->windowTitle();
        QAbstractButton* ok = static_cast<QMessageBox*>(modal)->buttons().value(0);
        if (ok)
            ok->click();
        return true;
    });
    // The worker's calls take effect only when this thread handles events. The second round runs
    // what the first one may have queued, before the checks that no box is left.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(driver.acted(), 1);
    EXPECT_EQ(title, "Message");
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MsgBoxTest, PerCallOkBox) {
    QWidget window;
    MsgBox box(&window);
    QStringList buttons;
    QRect geometry;
    Qt::WindowFlags flags;
    bool isWindow = false;
    int passes = 0;
    ModalDriver driver([&](QWidget* modal) {
        // The per-call box is a separate object, so the shared one is passed over. The order of
        // the two tests matters: passes of the shared box are not counted, and the other box is
        // read on its fifth pass, once its layout has had time to settle.
        if (modal == &box || ++passes < 5)
            return false;
        for (QAbstractButton* b : static_cast<QMessageBox*>(modal)->buttons())
            buttons << b->text();
        geometry = modal->geometry();
        flags = modal->windowFlags();
        isWindow = modal->isWindow();
        if (QAbstractButton* ok = boxButton(modal, "&OK"))
            ok->click();
        return true;
    });
    box.Popup_MsgBox("Failed to Login", "Please switch to Teach mode first");
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(buttons, QStringList{"&OK"});
    EXPECT_EQ(geometry, MsgBox::kCallGeometry);
    EXPECT_EQ(flags & MsgBox::kFlags, MsgBox::kFlags);
    EXPECT_TRUE(isWindow);
}

struct ChoiceCase {
    const char* name;
    std::function<void(QWidget*)> answer;
    QMessageBox::StandardButton expected;
};

TEST_F(MsgBoxTest, ChoiceBoxAnswers) {
    const ChoiceCase cases[] = {
        {"YES", [](QWidget* m) { boxButton(m, "&YES")->click(); }, QMessageBox::Yes},
        {"NO", [](QWidget* m) { boxButton(m, "&NO")->click(); }, QMessageBox::No},
        {"escape", [](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); }, QMessageBox::No},
        {"closed otherwise", [](QWidget* m) { m->close(); }, QMessageBox::No},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBox box;
        box.reply = QMessageBox::Yes;  // a stale answer must not leak into this one
        // Equal start values make the check of the button order fail if the driver never reads the
        // positions.
        int yesX = -1, noX = -1;
        ModalDriver driver([&](QWidget* modal) {
            QAbstractButton* yes = boxButton(modal, "&YES");
            QAbstractButton* no = boxButton(modal, "&NO");
            if (!yes || !no || !modal->isVisible())
                return false;
            // Global coordinates can be compared whatever parent each button has. They are read
            // before the answer, which closes the box.
            yesX = yes->mapToGlobal(QPoint()).x();
            noX = no->mapToGlobal(QPoint()).x();
            c.answer(modal);
            return true;
        });
        // The answer is delivered twice, as the return value and in reply, and the two must agree.
        const QMessageBox::StandardButton got =
            box.Popup_MsgBox_Choice("A/S Info", "Do you want to clear AS Information?");
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(box.reply, c.expected);
        EXPECT_LT(yesX, noX) << "YES must come before NO";
    }
}

}  // namespace
}  // namespace pendant
