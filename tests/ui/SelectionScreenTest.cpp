// The selection dialogs with the staged forms: opened by a touch on the target fields,
// written into the field or the viewer cell that opened them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "motion/MotionState.h"
#include "tests/ui/GuiTest.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/TouchRouter.h"
#include "ui/motion/SelectionScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

// Builds a complete MainWindow for each test, while the application, the work folder and the
// opened flag are set up once for the suite. Dialogs are handled by a ModalDriver, whose callback
// gets the modal widget on show and returns true once its part is done.
class SelectionGui : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
        motionState().rb_opened = true;
    }
    void SetUp() override {
        w = std::make_unique<MainWindow>();
        // Stops the test here when construction fails, since the tests go on to use the window's
        // forms and dialogs.
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
    }
    template <typename T = QLineEdit>
    T* find(const char* name) const {
        return forms::child<T>(w->ui.teachingPage, QString::fromLatin1(name));
    }
    static QPushButton* button(QDialog* d, const char* name) {
        return forms::child<QPushButton>(d, QString::fromLatin1(name));
    }
    // Runs f from the event loop after the current callback has returned. A click made inside the
    // driver's callback could close the dialog or open another modal one while the driver is still
    // busy.
    static void later(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }
    std::unique_ptr<MainWindow> w;
};

TEST_F(SelectionGui, PostureAndCounterFromTheTargetFields) {
    QLineEdit* posture = find("Tch_Target_Posture_1");
    // The driver must exist before the mouse press, because the press opens a modal dialog and the
    // checks after it expect that dialog to be closed again.
    test::ModalDriver choose([&](QWidget* m) {
        if (m != w->posture_ui)
            return false;
        later([&] { button(w->posture_ui, "Sel_Posture_5")->click(); });
        return true;
    });
    QTest::mousePress(posture, Qt::LeftButton);
    EXPECT_TRUE(choose.done());
    EXPECT_EQ(posture->text(), "5");
    EXPECT_FALSE(w->posture_ui->isVisible());

    // The counter: the joints' buttons follow the text; OK writes the changed text back.
    QLineEdit* mt = find("Tch_Target_Mt_1");
    // The counter field is tied to this box: ticking it enables the field, and clearing it at the
    // end disables the field again.
    find<QCheckBox>("Tch_UseCC")->setChecked(true);
    EXPECT_TRUE(mt->isEnabled());
    mt->setText("0x10F001");
    std::vector<std::string> checked;
    test::ModalDriver counter([&](QWidget* m) {
        if (m != w->cc_ui)
            return false;
        // The first six buttons match "0x10F001" read from its last character, J1, to its first,
        // J6. The last two are other choices for J1 and J4 and must be off.
        for (const char* b : {"J1_1", "J2_0", "J3_0", "J4_F", "J5_0", "J6_1", "J1_0", "J4_1"})
            checked.push_back(std::string(b) + (button(w->cc_ui, b)->isChecked() ? "+" : "-"));
        later([&] {
            button(w->cc_ui, "J1_F")->click();
            button(w->cc_ui, "OKBtn")->click();
        });
        return true;
    });
    QTest::mousePress(mt, Qt::LeftButton);
    EXPECT_TRUE(counter.done());
    EXPECT_EQ(checked, (std::vector<std::string>{"J1_1+", "J2_0+", "J3_0+", "J4_F+", "J5_0+",
                                                 "J6_1+", "J1_0-", "J4_1-"}));
    // J1 is the last character, so J1_F changes the final 1 to F and leaves the rest.
    EXPECT_EQ(mt->text(), "0x10F00F");
    find<QCheckBox>("Tch_UseCC")->setChecked(false);
    EXPECT_FALSE(mt->isEnabled());
}

TEST_F(SelectionGui, AViewerCellTakesTheChoiceAndTheFieldStays) {
    auto* viewer = forms::child<QTableWidget>(w->ui.viewerPage, "tchFileTblWgt_View");
    viewer->setRowCount(1);
    viewer->setColumnCount(26);
    // The cell needs an item, because the check below reads the text through item(0, 25).
    viewer->setItem(0, 25, new QTableWidgetItem("1"));
    viewer->setCurrentCell(0, 25);
    QLineEdit* rbcoord = find("Tch_Target_Rbcoord");
    rbcoord->setText("1");
    // Set directly in place of a touch on the table. It is what sends the choice to the current
    // cell instead of the field, and it must be cleared once the choice is written.
    w->touch->obj_target = viewer;
    w->selection->Sel_Rbcoord_clicked(3);
    EXPECT_EQ(viewer->item(0, 25)->text(), "3");
    EXPECT_EQ(rbcoord->text(), "1");
    EXPECT_FALSE(w->touch->obj_target);
}

TEST_F(SelectionGui, ARefusedToolLeavesTheField) {
    QLineEdit* tool = find("Tch_Select_Tool");
    tool->setText("Tool 2");
    QString error;
    // Two modal widgets appear one after the other: the tool dialog first, then the error box
    // raised by the click. The step makes the callback wait for the right one.
    int step = 0;
    test::ModalDriver driver([&](QWidget* m) {
        if (step == 0 && m == w->tool_ui) {
            step = 1;
            later([&] { button(w->tool_ui, "Sel_Tool_0")->click(); });
            return false;
        }
        if (step == 1 && qobject_cast<QMessageBox*>(m)) {
            error = qobject_cast<QMessageBox*>(m)->windowTitle() + "|" +
                    qobject_cast<QMessageBox*>(m)->text();
            qobject_cast<QMessageBox*>(m)->accept();
            return true;
        }
        return false;
    });
    QTest::mousePress(tool, Qt::LeftButton);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(error, "ERR!|no connection to the controller");
    // The choice was "No Tool", but the field changes only when the controller accepts it.
    EXPECT_EQ(tool->text(), "Tool 2");
}

TEST_F(SelectionGui, OffsetsThatAreNoNumbersKeepTheDialogOpen) {
    QLineEdit* tool = find("Tch_Select_Tool");
    tool->setText("No Tool");
    QDialog* toolw = w->selection->toolw;
    QString error;
    bool openAfter = false;
    // Step 0 enters the bad offset and presses OK, step 1 closes the error box, and step 2 waits
    // to see the offset dialog as the modal widget again.
    int step = 0;
    test::ModalDriver driver([&](QWidget* m) {
        if (step == 0 && m == toolw) {
            step = 1;
            later([&] {
                forms::child<QLineEdit>(toolw, "TchToolX")->setText("abc");
                button(toolw, "TchToolSetOK")->click();
            });
            return false;
        }
        if (step == 1 && qobject_cast<QMessageBox*>(m)) {
            error = qobject_cast<QMessageBox*>(m)->text();
            qobject_cast<QMessageBox*>(m)->accept();
            step = 2;
            return false;
        }
        // Meeting the dialog again after the error box proves that OK did not close it. It must
        // then be cancelled, or the call that opened it would not return.
        if (step == 2 && m == toolw) {
            openAfter = true;
            later([&] { button(toolw, "TchToolSetCancel")->click(); });
            return true;
        }
        return false;
    });
    w->selection->Teach_Tool_Set_Open(3);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(error, "X offset \"abc\" is not a number.");
    EXPECT_TRUE(openAfter);
    EXPECT_FALSE(toolw->isVisible());
    EXPECT_EQ(tool->text(), "No Tool");
    // The rejected input must not reach the stored offsets, so tool 3 still has zeros.
    EXPECT_EQ(w->selection->tool().offsets()[3], (std::array<double, 6>{}));
}

}  // namespace
}  // namespace pendant
