/*
 * Drives real message boxes through a modal event loop and checks their look, their queueing and
 * their answers. A box blocks its caller until it is closed, so each test first sets up a
 * ModalDriver, whose callback gets the open box again and again until it returns true. The
 * callback copies what it sees into local variables and closes the box; the expectations run after
 * the blocking call has returned. The tests cover the shared box, pop-ups raised from a worker
 * thread, the separate OK box and the YES/NO choice.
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
#include "ui/kit/MsgBox.h"

namespace pendant {
namespace {

using test::boxButton;
using test::ModalDriver;

// Qt needs its application object before the first widget is built, so the suite calls for it
// once, ahead of its tests.
class MsgBoxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::app(); }
};

// Counts the layout requests a box gets: a box that keeps refitting itself spins the loop.
class LayoutRequests : public QObject {
  public:
    int count = 0;
    // Returning false lets the event go on to the box, so counting does not change how the box
    // lays itself out.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

TEST_F(MsgBoxTest, SharedBoxLookAndPlace) {
    struct Case {
        const char* title;
        const char* text;
        bool fits;  // fits the fixed geometry; a title or a longer text grows it about its centre
    };
    const Case cases[] = {
        {"", "Doesn't support this Robot type", true},
        {"Version Error!", "Doesn't support this Robot type", false},
        {"Version Error!",
         "The teach file could not be stored on the controller because the controller refused "
         "the transfer of the file and its dated backup copy",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Gives the box a parent that is never shown. A child widget would normally be embedded in
        // its parent, so the window check below shows that the flags keep the box on its own.
        QWidget window;
        MsgBox box(&window);
        EXPECT_TRUE(box.isWindow());
        // Masking first allows Qt to set further flags, as long as the required ones are all
        // there.
        EXPECT_EQ(box.windowFlags() & MsgBox::kFlags, MsgBox::kFlags);
        LayoutRequests requests;
        box.installEventFilter(&requests);
        QString title, text, titleShown;
        QRect geometry, titleAt, textAt;
        // Starts at -1, which no count can equal, so the final comparison fails if the driver
        // never reaches the fifth pass.
        int requestsSettled = -1;
        bool centred = false;
        int passes = 0;
        ModalDriver driver([&](QWidget* modal) {
            // Passes of the box's own loop first: Qt refits a message box to its text when
            // it handles the layout request of the show.
            ++passes;
            if (passes == 5)
                requestsSettled = requests.count;
            // The count taken at pass 5 must still hold after the 45 passes up to this point,
            // which gives a box that refits itself in a loop time to show it.
            if (passes < 50)
                return false;
            title = modal->windowTitle();
            text = static_cast<QMessageBox*>(modal)->text();
            geometry = modal->geometry();
            // This is the object name Qt itself gives to the text label of a message box.
            auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            centred = label && (label->alignment() & Qt::AlignHCenter);
            if (label)
                textAt = label->geometry();
            // A hidden title label counts as no title, so the title shown stays empty for the row
            // with an empty title.
            if (auto* t = modal->findChild<QLabel*>(MsgBox::kTitleLabel); t && t->isVisible()) {
                titleShown = t->text();
                titleAt = t->geometry();
            }
            // Return presses the default button and closes the box, so all values are read before
            // it.
            QTest::keyClick(modal, Qt::Key_Return);
            return true;
        });
        // Blocks until the box is closed, which is why the driver has to exist already.
        box.Popup_MsgBox_show(c.title, c.text);
        EXPECT_EQ(driver.acted(), 1);
        EXPECT_FALSE(driver.gaveUp());
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.text);
        // A frameless box has no title bar: the title stands above the text.
        EXPECT_EQ(titleShown, c.title);
        if (!titleShown.isEmpty()) {
            EXPECT_LE(titleAt.bottom(), textAt.top());
            EXPECT_GT(titleAt.width(), textAt.width() / 2);
        }
        if (c.fits) {
            EXPECT_EQ(geometry, MsgBox::kSharedGeometry);
        } else {
            // The title's line, and the lines Qt wraps a long text into, grow it in height.
            EXPECT_GE(geometry.width(), MsgBox::kSharedGeometry.width());
            EXPECT_GT(geometry.height(), MsgBox::kSharedGeometry.height());
            // One pixel of slack is needed because the centre of a rectangle is rounded to whole
            // pixels: from the same top, heights of 100 and 101 give centres 49 and 50.
            const QPoint off = geometry.center() - MsgBox::kSharedGeometry.center();
            EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 1) << "not centred";
        }
        EXPECT_EQ(requests.count, requestsSettled) << "the box keeps refitting itself";
        EXPECT_TRUE(centred);
        EXPECT_FALSE(box.isVisible());
    }
}

// Pop-ups raised while the shared box is open wait their turn: each opens the box again once
// the one before is closed, in the order raised, so none is lost; the same message twice
// is shown once.
TEST_F(MsgBoxTest, PopupsWaitTheirTurn) {
    MsgBox box;
    // The pop-ups are raised from another thread, where widgets must not be touched, so each call
    // has to be handed over to the thread of the box.
    std::thread worker([&box] {
        box.popup_msgbox_show.run("Version Error!", "Doesn't support this Robot type");
        box.popup_msgbox_show.run("Key Switch", "Turn to AUTO Mode");
        box.popup_msgbox_show.run("Key Switch", "Turn to AUTO Mode");
        box.popup_msgbox_show.run("Message", "Please check your ID or password.");
        box.popup_msgbox_show.run("only", 1);  // wrong shape: no box
    });
    // After the join the calls have been made, but this thread has not run its event loop yet, so
    // the box must still be closed.
    worker.join();
    EXPECT_FALSE(box.isVisible());

    QStringList seen;
    int shows = 0;
    class Shows : public QObject {
      public:
        // Points to the counter of the test and must be set before the filter is installed,
        // because the first Show event writes through it.
        int* n;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show)
                ++*n;
            return false;
        }
    } filter;
    filter.n = &shows;
    box.installEventFilter(&filter);
    ModalDriver driver([&](QWidget* modal) {
        auto* m = static_cast<QMessageBox*>(modal);
        auto* title = m->findChild<QLabel*>(MsgBox::kTitleLabel);
        // The same box is reused for each message, so wait until its title label has caught up
        // with the window title before reading it.
        if (!m->isVisible() || !title || title->text() != m->windowTitle())
            return false;
        // The title stands in the box: a frameless window has no title bar.
        if (!title->isVisible() ||
            title->geometry().bottom() > m->findChild<QLabel*>("qt_msgbox_label")->geometry().top())
            return false;
        seen << m->windowTitle() + "|" + m->text();
        // value(0) gives null for an empty list, where an index would be out of range.
        if (QAbstractButton* ok = m->buttons().value(0))
            ok->click();
        // Returning false after the first two clicks keeps the driver running for the next
        // message; the third ends it.
        return seen.size() == 3;
    });
    // Delivers the waiting pop-ups. Each one blocks inside this call until the driver closes it,
    // so the results are complete when it returns.
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen, (QStringList{"Version Error!|Doesn't support this Robot type",
                                 "Key Switch|Turn to AUTO Mode",
                                 "Message|Please check your ID or password."}));
    // Five calls lead to three shows: the repeated message and the misshapen one open nothing.
    EXPECT_EQ(shows, 3) << "each message opens the box anew";
    EXPECT_EQ(box.pending(), 0);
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
        // This call opens a box of its own, so the shared one is passed over. The order of the
        // test matters: passes are counted only for the other box, which gets four to settle
        // before it is read.
        if (modal == &box || ++passes < 5)
            return false;
        for (QAbstractButton* b : static_cast<QMessageBox*>(modal)->buttons())
            buttons << b->text();
        // Read before the click, since the box belongs to the call and may be gone afterwards.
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

// One way to leave the choice box and the answer it must give. Anything but the YES button counts
// as NO, including Escape and a plain close.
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
        int yesX = -1, noX = -1;
        ModalDriver driver([&](QWidget* modal) {
            QAbstractButton* yes = boxButton(modal, "&YES");
            QAbstractButton* no = boxButton(modal, "&NO");
            // Wait for both buttons and a visible box, because positions mean nothing before the
            // layout is done.
            if (!yes || !no || !modal->isVisible())
                return false;
            // Screen coordinates make the two positions comparable whatever widget holds the
            // buttons.
            yesX = yes->mapToGlobal(QPoint()).x();
            noX = no->mapToGlobal(QPoint()).x();
            c.answer(modal);
            return true;
        });
        const QMessageBox::StandardButton got =
            box.Popup_MsgBox_Choice("A/S Info", "Do you want to clear AS Information?");
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(got, c.expected);
        // The answer is handed out twice, as return value and in the reply member, and both must
        // agree.
        EXPECT_EQ(box.reply, c.expected);
        // Qt orders message box buttons by platform convention, so the order is checked on screen
        // and not taken from the button list.
        EXPECT_LT(yesX, noX) << "YES must come before NO";
    }
}

}  // namespace
}  // namespace pendant
