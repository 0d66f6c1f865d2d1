// The tool list and the tool offset dialog against a virtual controller: tool 3 with new
// offsets typed on the keypad, seen in the controller's tool table and active tool and in
// the teach file stored on the controller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "base/Settings.h"
#include "controller/Robot.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "teach/DataTable.h"
#include "teach/TeachJson.h"
#include "teach/transfer/Transfer.h"
#include "tests/support/VirtualController.h"
#include "tests/ui/GuiTest.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/KeyPad.h"
#include "ui/motion/SelectionScreen.h"
#include "ui/teaching/TeachingScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

using test::VirtualController;

// A fixture for one window on one virtual controller. The window is declared last and reset first
// in TearDown, so it never outlives the controller it talks to or the working folder it runs in.
class ToolIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, which copes with a
        // window that was never made.
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        // A working folder of its own beside the staged forms and images, so that the local
        // teach file copies stay out of the shared stage.
        const QDir s(QString::fromUtf8(stage));
        const QDir root(work.path());
        // Everything except exeFiles is linked. exeFiles becomes a real folder with copied files,
        // because the program runs inside it, and a link would send what it writes there to the
        // shared stage.
        for (const QString& e : s.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (e != QLatin1String("exeFiles"))
                QFile::link(s.absoluteFilePath(e), root.filePath(e));
        root.mkdir(QStringLiteral("exeFiles"));
        const QDir exe(s.filePath(QStringLiteral("exeFiles")));
        for (const QString& e : exe.entryList(QDir::Files))
            QFile::copy(exe.absoluteFilePath(e), root.filePath("exeFiles/" + e));
        // The program finds its forms and images by paths relative to the working folder, so this
        // has to come before the window is built.
        ASSERT_EQ(::chdir(root.filePath(QStringLiteral("exeFiles")).toLocal8Bit().constData()), 0);
        test::app();
        vc = std::make_unique<VirtualController>();
        vc->set({{"key_switch", 1}});
        setSettings(vc->settings());
        MotionState& ms = motionState();
        ms.use_aux = false;
        auto rb = std::make_shared<Robot>();
        // The robot is opened and placed in the shared motion state before the window exists, so
        // the window starts with a ready command channel.
        ASSERT_TRUE(rb->open());
        ms.setRb(rb);
        ms.rb_opened = true;
        window = std::make_unique<MainWindow>(nullptr, [] {
            // The window calls this factory when it needs a transfer. Both waits are zero, so
            // storing a teach file costs the test no fixed delay.
            TransferOptions o;
            o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
            return std::make_unique<Teaching_data>(settings(), o);
        });
        ASSERT_TRUE(window->constructionError().isEmpty())
            << window->constructionError().toStdString();
        window->show();
    }
    void TearDown() override {
        // The window goes first, while the robot is still in the shared state. Clearing the robot
        // afterwards keeps it from leaking into the next test, as the motion state outlives the
        // fixture.
        window.reset();
        motionState().setRb(nullptr);
    }
    template <class T>
    T* find(QObject* root, const char* name) {
        return forms::child<T>(root, QString::fromLatin1(name));
    }
    // The file holds NaN tokens, which only the teach file reader takes.
    Json controllerTools() {
        // Reads the file afresh on each call, so a call before the edit and one after it can be
        // compared. The array is returned by value because the parsed document is a temporary.
        QFile f(vc->controllerPath(QStringLiteral("/home/m470usr/teach_data")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return parseTeachJson(f.readAll().toStdString()).at("tool_offset");
    }

    QTemporaryDir work;
    std::unique_ptr<VirtualController> vc;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ToolIntegrationTest, ToolThreeWithNewOffsetsThroughTheDialogAndKeypad) {
    // Open the controller's default teach file from its tree.
    auto* tree = find<QTreeWidget>(window->ui.teachingPage, "treeWidget_2");
    // The row is added by hand in the tree's number and name columns, so the test needs no earlier
    // listing of the controller's files.
    auto* item = new QTreeWidgetItem(tree, {QStringLiteral("01."), QStringLiteral("teach_data")});
    tree->setCurrentItem(item);
    item->setSelected(true);
    window->teaching->Teach_FileNameClicked_2();
    ASSERT_TRUE(window->td());
    // Rows count from zero, so tool 3 is row 2 and at least three rows must exist.
    ASSERT_GE(controllerTools().size(), 3);
    // Z is never typed below, so it must come back unchanged.
    const double zBefore = controllerTools()[2].at("OfsZ").get<double>();

    QDialog* toolw = window->selection->toolw;
    QDialog* pad = window->keypad->dialog();
    const auto key = [&](const char* name) { find<QPushButton>(pad, name)->click(); };
    // Runs the action from the event loop after the driver's callback has returned. A click that
    // opens another modal dialog would otherwise block inside the callback.
    const auto later = [](std::function<void()> f) { QTimer::singleShot(0, std::move(f)); };
    int step = 0;
    QString label;
    // A state machine over the open modal dialogs: a step is taken only when both its number and
    // its dialog match. The offset dialog comes up three times, before X, between X and Rz, and
    // after Rz, and the step number tells these apart. Returning true ends the driver.
    test::ModalDriver driver([&](QWidget* m) {
        if (step == 0 && m == window->tool_ui) {
            // The step moves on before the click is posted, so another call for the same dialog
            // cannot post it twice.
            step = 1;
            later([&] { find<QPushButton>(window->tool_ui, "Sel_Tool_3")->click(); });
        } else if (step == 1 && m == toolw) {
            label = find<QLabel>(toolw, "TchToolNoLbl")->text();
            step = 2;
            later([&] { QTest::mousePress(find<QLineEdit>(toolw, "TchToolX"), Qt::LeftButton); });
        } else if (step == 2 && m == pad) {
            // Clear, 1, 2, point, 5 and enter give 12.5; clear drops the value already there.
            for (const char* k : {"clear_pushButton", "num_pushButton_1", "num_pushButton_2",
                                  "dot_pushButton", "num_pushButton_5", "enter_pushButton"})
                key(k);
            step = 3;
        } else if (step == 3 && m == toolw) {
            step = 4;
            later([&] { QTest::mousePress(find<QLineEdit>(toolw, "TchToolRz"), Qt::LeftButton); });
        } else if (step == 4 && m == pad) {
            // The sign key comes after the digits and turns 45 into -45.
            for (const char* k : {"clear_pushButton", "num_pushButton_4", "num_pushButton_5",
                                  "pm_pushButton", "enter_pushButton"})
                key(k);
            step = 5;
        } else if (step == 5 && m == toolw) {
            step = 6;
            later([&] { find<QPushButton>(toolw, "TchToolSetOK")->click(); });
            return true;
        }
        return false;
    });
    QTest::mousePress(find<QLineEdit>(window->ui.teachingPage, "Tch_Select_Tool"), Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    // Covers the case where the mouse press returns while the dialog is still open; it gives up
    // after 10 seconds.
    while (toolw->isVisible() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(driver.done()) << "step " << step;
    EXPECT_EQ(label, "Tool 3 Offset");
    EXPECT_EQ(find<QLineEdit>(window->ui.teachingPage, "Tch_Select_Tool")->text(), "Tool 3");

    const QJsonObject state = vc->state();
    EXPECT_EQ(state.value("tool").toInt(), 3);
    const QJsonArray tool3 = state.value("tools").toObject().value("3").toArray();
    ASSERT_EQ(tool3.size(), 6);
    // Index 0 holds X, 2 holds Z and 3 holds Rz.
    EXPECT_NEAR(tool3[0].toDouble(), 12.5, 1e-9);
    EXPECT_NEAR(tool3[2].toDouble(), zBefore, 1e-9);
    EXPECT_NEAR(tool3[3].toDouble(), -45.0, 1e-9);

    const Json row3 = controllerTools()[2];
    // Exact comparison works because 12.5 and -45 have exact binary forms.
    EXPECT_EQ(row3.at("OfsX").get<double>(), 12.5);
    EXPECT_EQ(row3.at("OfsRz").get<double>(), -45.0);
    EXPECT_EQ(row3.at("OfsZ").get<double>(), zBefore);
}

}  // namespace
}  // namespace pendant
