/*
 * Gathers raw pointers to the main form's actions, pages and input widgets, so that code using
 * them shares one lookup instead of searching by name. LoginScreen, for instance, reaches it
 * through its services to connect actionLogin and to switch actionHome, actionTeaching and
 * actionSetting. The struct only points at the widgets: it has no destructor and deletes none of
 * them, so a pointer is good for as long as the form's widgets live.
 */
#pragma once

// Forward declarations are enough because the struct holds only pointers; a file that calls into a
// widget includes that class's header itself.
class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolBar;
class QWidget;

namespace pendant {

// Objects of the main form "TP_9.ui" that the window itself uses. Looked up once, right
// after loading; a missing one stops construction naming it.
struct MainForm {
    QWidget* centralwidget = nullptr;
    QToolBar* menu = nullptr;
    QStackedWidget* pageList = nullptr;

    QAction* actionHome = nullptr;
    QAction* actionTeaching = nullptr;
    QAction* actionProgram = nullptr;
    QAction* actionSetting = nullptr;
    QAction* actionLogin = nullptr;
    QAction* actionHelp = nullptr;
    QAction* actionTch = nullptr;
    QAction* actionIO = nullptr;
    QAction* actionViewer = nullptr;
    QAction* actionRun = nullptr;
    QAction* actionIOPress = nullptr;

    QWidget* mainPage = nullptr;
    QWidget* teachingPage = nullptr;
    QWidget* IOPage = nullptr;
    QWidget* viewerPage = nullptr;
    QWidget* programPage = nullptr;
    QWidget* settingPage = nullptr;
    QWidget* loadingPage = nullptr;
    QWidget* loginPage = nullptr;
    QWidget* errorPage = nullptr;

    QStackedWidget* modelWidget = nullptr;
    QWidget* NonePage = nullptr;
    QLabel* versionNumber = nullptr;

    QTextEdit* memoEdit = nullptr;
    QPushButton* memoClearBtn = nullptr;
    QPushButton* historyClearBtn = nullptr;
    QTextEdit* historyLine = nullptr;

    QPushButton* tempTeachModeBtn = nullptr;
    QPushButton* tempAutoModeBtn = nullptr;

    QPushButton* tchPosSelectBtn = nullptr;
    QStackedWidget* tchPosBox = nullptr;
    QWidget* page = nullptr;
    QWidget* tchPosPage = nullptr;
    QWidget* tchFilePage = nullptr;
    QTableWidget* tchRecordTable = nullptr;
    QTabWidget* tchTabWidget = nullptr;
    QWidget* tchXYTab = nullptr;
    QStackedWidget* Tch_IO_Control = nullptr;
    // Cover labels of the jog areas during a step move.
    QLabel* tchXYdisableLbl = nullptr;
    QLabel* tchJntdisableLbl = nullptr;
    QLabel* tchAuxdisableLbl = nullptr;
};

}  // namespace pendant
