#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/Version.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/Navigation.h"
#include "ui/kit/Services.h"
#include "ui/kit/TriggerSignal.h"

class QAction;
class QDialog;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolBar;

namespace pendant {

class Help;
class History;
class IoScreen;
class HoldToRun;
class JogScreen;
class jog;
class SelectionScreen;
class KeyPad;
class Keyboard;
class Keyboard_qline;
class Memo_Keyboard;
class ModelScreen;
class MsgBox;
class SettingPage;
class Style_sheet;
class Teaching_data;
class TeachingScreen;
class TargetScreen;
class TouchRouter;
class tempTeachData;

// The pendant software version, shown on the home page and written into version-check
// history lines.
inline const QString version = QString::fromLatin1(kSoftwareVersion);
// Lowest controller software version number accepted.
inline constexpr int MCS_VERSION = 124;
// The A/S information and memo files of the working folder.
inline const QString asInfoFile = QStringLiteral("asInfo.txt");
inline const QString memoFile = QStringLiteral("memo.txt");

// The pendant's one top-level window: loads the main form, creates the screen controllers
// and dialogs, builds the menu bar and the side tool bars and switches the pages. Every
// member function runs on the main thread; workers reach the window through its triggers.
class MainWindow : public QMainWindow, public Pages {
    Q_OBJECT
  public:
    // Blocks until the command channel is open (the motion state's `rb_opened`), then builds
    // the window. A failure after that is logged as "Error From mainwindow :<reason>"; the
    // window keeps what was built and constructionError() names the reason.
    // `makeTransfer` opens the teach data transfer `TeachData` (SSH and FTP to the
    // controller); its failure ends construction. Without it the window has no transfer
    // and the teaching screen says so when it needs one.
    using TransferMaker = std::function<std::unique_ptr<Teaching_data>()>;
    explicit MainWindow(QWidget* startWindow = nullptr, TransferMaker makeTransfer = {});
    ~MainWindow() override;

    // The touch entry routing (TouchRouter) of every watched object; never consumes.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sleeps with `sleepOnce` (one second by default) until `rb_opened` is set.
    static void waitForCommandChannel(const std::function<void()>& sleepOnce = {});

    // What the window shares with its screens, built once (ui/kit/Services.h).
    const Services& services() const { return *services_; }
    std::shared_ptr<const Services> sharedServices() const { return services_; }

    // Empty when construction completed.
    const QString& constructionError() const { return constructionError_; }

    MainForm ui;

    // The current teach data working set: at construction the template "org" of the working
    // folder, replaced whole on the main thread when a teach file opens. Any thread may take
    // one copy and work on it; it stays valid while held.
    std::shared_ptr<tempTeachData> td() const { return tdSlot_->get(); }
    void setTd(std::shared_ptr<tempTeachData> set) { tdSlot_->set(std::move(set)); }
    // The slot that holds it, for workers: they keep the slot, never the window.
    struct TdSlot {
        std::shared_ptr<tempTeachData> get() const { return std::atomic_load(&td); }
        void set(std::shared_ptr<tempTeachData> set) { std::atomic_store(&td, std::move(set)); }

      private:
        std::shared_ptr<tempTeachData> td;
    };
    std::shared_ptr<TdSlot> tdSlot() const { return tdSlot_; }

    // The page and tool bar state (`flag`, `check_jog_view`, `TOOLBAR_INDEX`, the clicked
    // counters, the current page and `last_page`); the page switches apply its transitions.
    Navigation nav;
    // Records last_page and shows `page`: the one way to switch pages outside the switches.
    void showPage(Page page) override;
    int keySwitch() const override { return I_CPU_MODE21.load(); }
    void loginEntryChanged() override;
    // The widget of a page of pageList, and back (Page::None for anything else).
    QWidget* pageWidget(Page page) const;
    Page pageOf(const QWidget* widget) const;
    // Applies what a switch of `nav` returned to the widgets.
    void applyNav(const NavStep& step);
    // A working set on a local teach file, with the program's auxiliary-axes flag and the
    // pendant clock (replace stamps its "DateTime").
    static std::shared_ptr<tempTeachData> openWorkingSet(const std::string& file);

    // State other screens read and write.
    QString mode = QStringLiteral("advanced");
    int changeJustOneTime = 0;
    bool posclickChk = false;
    // Why the window was closed on purpose (a software update): the terminate window says it.
    QString exitReason;
    // Key switch from the status line, posted by the state poller: 3 teach, 0 auto. Written on
    // the main thread only; atomic so that any worker may read it.
    std::atomic<int> I_CPU_MODE21{3};

    // Raised by workers; the slots run on the main thread.
    TriggerSignal set_manipType;          // triggered_str (model string): modelIdent
    TriggerSignal disable_pitch;          // triggered: cover the jog areas for a step move
    TriggerSignal enable_pitch;           // triggered: uncover them
    TriggerSignal show_encoder_resetter;  // triggered: system status 3 opens the wizard

    // Objects the window creates and hands to the screens.
    pendant::MsgBox* MsgBox = nullptr;
    QMessageBox* MsgBoxS = nullptr;
    std::shared_ptr<History> history;
    Style_sheet* set_style = nullptr;
    // Model identification (set_manipType_triggered and the version check).
    ModelScreen* modelIdent = nullptr;
    SettingPage* setting = nullptr;  // the settings page, the service information and the memo
    // The I/O page and the teaching page's output tiles; its io() is the main window's IOSet.
    IoScreen* io = nullptr;
    Help* help = nullptr;                  // the help viewer, opened by actionHelp
    SelectionScreen* selection = nullptr;  // the selection and tool offset dialogs
    // The one held-press helper of every hold-to-run control of the window.
    HoldToRun* holdToRun = nullptr;
    // The jog controller `jog`, the owner of the motion state; shared with the screens that
    // show it, so it goes when the last of them does.
    std::shared_ptr<jog> motion;
    // The teaching page's jog part (JOG_init).
    JogScreen* jogScreen = nullptr;
    QLabel* statusLbl = nullptr;
    QDialog* tool_ui = nullptr;
    QDialog* cc_ui = nullptr;
    QDialog* posture_ui = nullptr;
    QDialog* rbcoord_ui = nullptr;
    std::unique_ptr<Teaching_data> TeachData;
    // Entry dialogs: reusable by every screen (run them with the field to write into).
    KeyPad* keypad = nullptr;
    Keyboard* keyboard = nullptr;
    Keyboard_qline* keyboardQline = nullptr;
    Memo_Keyboard* memoKeyboard = nullptr;
    // Touch routing: touch->watch(field) makes a field open its entry dialog; touch->hooks
    // reach the selection dialogs and the output tiles.
    TouchRouter* touch = nullptr;
    TeachingScreen* teaching = nullptr;
    // Move-to, the two-stage buttons, the path check and the target list.
    TargetScreen* targets = nullptr;

    // Menu bar and side tool bars.
    QToolBar* homeToolbar = nullptr;
    QToolBar* tchToolbar = nullptr;
    QToolBar* programToolbar = nullptr;
    QLabel* pastBlankLbl = nullptr;
    QWidget* controllerStatusWidget = nullptr;
    QLabel* controllerStatusStaticLbl = nullptr;
    QLabel* controllerStatusLbl = nullptr;
    QPushButton* controllerResetBtn = nullptr;
    QLabel* lastBlankLbl = nullptr;
    QLabel* logo = nullptr;

    // Operations of the teaching screen that the page switches and the loading hop call:
    // the teach file table, the chosen position and the viewer's position list. The teaching
    // screen sets them when it wires itself; unset, nothing is redrawn.
    std::function<void()> DispTchFileTblWgt;
    std::function<void()> Teach_Set_TargetPosition;
    std::function<void()> PosList;

  public slots:
    void Action_home();
    void Action_teaching();
    void Action_tchPage();
    void Action_IOPage();
    void Action_viewerPage();
    void Action_setting();
    void Action_program();
    void Action_runPage();

    // Hides the side tool bar that nav.TOOLBAR_INDEX names.
    void check_toolbar();
    void reset_menuStyle();
    void reset_toolbarStyle() override;

    void disable_pitch_triggered();
    void enable_pitch_triggered();

  private:
    void loadMainForm();
    void createStatusLabel();
    void createControllers();
    void addPages();
    void loadSelectionDialogs();
    void createEntryDialogs();
    void Teaching_init();
    void ToolBar_init();
    void wireScreens();
    void Main_init();
    void finish();

    void openAddTargetDialog(bool aux);
    QDialog* loadSelectionDialog(const QString& form, const QRect& geometry);
    void hideToolbar(int index);
    QString constructionError_;
    std::shared_ptr<TdSlot> tdSlot_ = std::make_shared<TdSlot>();
    std::shared_ptr<Services> services_;
    TransferMaker makeTransfer_;
};

}  // namespace pendant
