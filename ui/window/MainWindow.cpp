/*
 * Builds the pendant's main window from a Qt form in a fixed sequence and turns menu and tool bar
 * actions into page changes. The constructor runs its steps in order because later ones use what
 * earlier ones left in ui, services_ and the member pointers; a std::exception on the way ends the
 * sequence and its text is kept in constructionError_. From then on a triggered action asks nav
 * for a NavStep, and applyNav carries that step out on the widgets. The screens are joined by
 * signals and by callbacks set in createControllers, Teaching_init and wireScreens, and several of
 * those read a member pointer only when they run.
 */
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "base/History.h"
#include "base/Log.h"
#include "controller/Robot.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"
#include "teach/WorkingSet.h"
#include "teach/transfer/Transfer.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/Login.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelScreen.h"
#include "ui/io/IoScreen.h"
#include "ui/kit/HoldToRun.h"
#include "ui/kit/KeyPad.h"
#include "ui/kit/Keyboards.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Services.h"
#include "ui/kit/TouchRouter.h"
#include "ui/motion/AddTargetDialog.h"
#include "ui/motion/JogScreen.h"
#include "ui/motion/SelectionScreen.h"
#include "ui/motion/TargetScreen.h"
#include "ui/settings/Help.h"
#include "ui/settings/SettingPage.h"
#include "ui/teaching/TeachingScreen.h"
#include "ui/window/Look.h"

namespace pendant {

namespace {

const QString kIcons = QStringLiteral("../image/Button_icon/");

QIcon menuIcon(const QString& file) {
    return forms::icon(kIcons + file);
}

}  // namespace

// Blocks the calling thread until rb_opened is true, looking once a second when sleepOnce is
// empty. No event loop runs here, so the flag has to be set by another thread or by sleepOnce
// itself. If it is already set, the method returns without sleeping.
void MainWindow::waitForCommandChannel(const std::function<void()>& sleepOnce) {
    while (!motionState().rb_opened.load()) {
        if (sleepOnce)
            sleepOnce();
        else
            QThread::sleep(1);
    }
}

MainWindow::MainWindow(QWidget* startWindow, TransferMaker makeTransfer)
    : QMainWindow(nullptr),
      services_(std::make_shared<Services>()),
      makeTransfer_(std::move(makeTransfer)) {
    Q_UNUSED(startWindow);
    // 1. Size, place, the triggers and the working set. set_manipType is connected once
    // model identification exists (createControllers).
    setFixedSize(1280, 800);
    move(0, 0);
#ifdef Q_OS_LINUX
    // Before the form's widgets arrive: set later, the change reparents the window and
    // repolishes every styled widget in it (a fifth of a second).
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
#endif
    // The jog screen's coversWanted signal, connected in wireScreens, runs these two triggers to
    // show or hide the labels that cover the jog tabs.
    connect(&disable_pitch, &TriggerSignal::triggered, this, &MainWindow::disable_pitch_triggered);
    connect(&enable_pitch, &TriggerSignal::triggered, this, &MainWindow::enable_pitch_triggered);

    try {
        // A missing or broken template is reported like every other construction fault
        // instead of ending the program.
        try {
            setTd(openWorkingSet("org"));
        } catch (const std::exception& e) {
            // The inner handler only puts the file's name before the message. The new exception
            // goes on to the outer handler, so a cause "x" is kept as "template teach file org: x"
            // and none of the steps below runs.
            throw std::runtime_error(std::string("template teach file org: ") + e.what());
        }
        // First of the steps, since it fills ui, and the status label, tool bars, pages and
        // screens all work on those widgets.
        loadMainForm();           // 2
        createStatusLabel();      // 3
        // Has to be over before createControllers, where the output screen gets a channel that
        // asks motionState for rb().
        waitForCommandChannel();  // 4
        createControllers();      // 5
        addPages();               // 6
        loadSelectionDialogs();   // 7
        // Must precede wireScreens: Main_init there calls Action_home, and applyNav may then show
        // or hide the side tool bars made here.
        ToolBar_init();           // 8
        wireScreens();
        finish();  // 9
    } catch (const std::exception& e) {
        // The exception does not leave the constructor, so a caller learns of a failed step only
        // from this text. The window object exists, but what the steps not reached would have
        // created is absent.
        constructionError_ = QString::fromStdString(e.what());
        LOG_WARNING("Error From mainwindow :{}", e.what());
    }
}

MainWindow::~MainWindow() {
    // The screens the motion threads report to go first, while everything they use of the
    // window is still whole: a press they hold stops, and no report reaches them afterwards.
    delete targets;
    targets = nullptr;
    // Goes after targets, the reverse of the order in which wireScreens creates them; both work on
    // the same motion object.
    delete jogScreen;
    jogScreen = nullptr;
}

// Touches no state of the window, so Teaching_init can hand it to the teaching screen as a plain
// function. The aux flag and the clock go in as callables, not as values read here. What the set's
// constructor throws reaches the caller.
std::shared_ptr<tempTeachData> MainWindow::openWorkingSet(const std::string& file) {
    return std::make_shared<tempTeachData>([] { return motionState().use_aux.load(); }, file,
                                           [] { return RTC1307_TimeRead(); });
}

// The router sees the event first, but its answer is not used. The base class filter returns
// false, so a watched widget still gets its event. touch is tested because it exists only from
// createEntryDialogs on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (touch)
        touch->route(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::loadMainForm() {
    // The loader has checked the whole form against its contract; the lookups below only
    // type what the window itself uses.
    // Loaded without a parent: a QMainWindow parent would take the form as its central
    // widget, and setCentralWidget below would then delete it, actions and all.
    auto* form = forms::loadFormAs<QMainWindow>(QStringLiteral("TP_9.ui"));
    // From here the window owns the form. Reparenting without flags also drops its top-level
    // window type, so it becomes an ordinary child widget.
    form->setParent(this);
    // An explicit hide is needed: a child that was not hidden on purpose is shown together with
    // its parent, and the emptied form would then appear inside the window.
    form->hide();
    using forms::child;
    MainForm& u = ui;
    u.centralwidget = child<QWidget>(form, "centralwidget");
    u.menu = child<QToolBar>(form, "menu");
    u.pageList = child<QStackedWidget>(form, "pageList");
    // actions and actionNames are read with the same index, so an entry added to one needs its
    // partner at the same place in the other. Index 3, for example, stores the action found as
    // "actionSetting" in u.actionSetting.
    QAction** actions[] = {&u.actionHome,   &u.actionTeaching, &u.actionProgram, &u.actionSetting,
                           &u.actionLogin,  &u.actionHelp,     &u.actionTch,     &u.actionIO,
                           &u.actionViewer, &u.actionRun,      &u.actionIOPress};
    const char* actionNames[] = {"actionHome",   "actionTeaching", "actionProgram", "actionSetting",
                                 "actionLogin",  "actionHelp",     "actionTch",     "actionIO",
                                 "actionViewer", "actionRun",      "actionIOPress"};
    for (size_t i = 0; i < std::size(actions); ++i)
        *actions[i] = child<QAction>(form, actionNames[i]);
    // Paired by index in the same way as the actions. The order here does not set the order in the
    // stack; addPages does that.
    QWidget** pages[] = {&u.mainPage,    &u.teachingPage, &u.IOPage,
                         &u.viewerPage,  &u.programPage,  &u.settingPage,
                         &u.loadingPage, &u.loginPage,    &u.errorPage};
    const char* pageNames[] = {"mainPage",    "teachingPage", "IOPage",
                               "viewerPage",  "programPage",  "settingPage",
                               "loadingPage", "loginPage",    "errorPage"};
    for (size_t i = 0; i < std::size(pages); ++i)
        *pages[i] = child<QWidget>(form, pageNames[i]);
    u.modelWidget = child<QStackedWidget>(form, "modelWidget");
    u.NonePage = child<QWidget>(form, "NonePage");
    u.versionNumber = child<QLabel>(form, "versionNumber");
    u.memoEdit = child<QTextEdit>(form, "memoEdit");
    u.memoClearBtn = child<QPushButton>(form, "memoClearBtn");
    u.historyClearBtn = child<QPushButton>(form, "historyClearBtn");
    u.historyLine = child<QTextEdit>(form, "historyLine");
    u.tempTeachModeBtn = child<QPushButton>(form, "tempTeachModeBtn");
    u.tempAutoModeBtn = child<QPushButton>(form, "tempAutoModeBtn");
    u.tchPosSelectBtn = child<QPushButton>(form, "tchPosSelectBtn");
    u.tchPosBox = child<QStackedWidget>(form, "tchPosBox");
    u.page = child<QWidget>(form, "page");
    u.tchPosPage = child<QWidget>(form, "tchPosPage");
    u.tchFilePage = child<QWidget>(form, "tchFilePage");
    u.tchRecordTable = child<QTableWidget>(form, "tchRecordTable");
    u.tchTabWidget = child<QTabWidget>(form, "tchTabWidget");
    u.tchXYTab = child<QWidget>(form, "tchXYTab");
    u.Tch_IO_Control = child<QStackedWidget>(form, "Tch_IO_Control");
    u.tchXYdisableLbl = child<QLabel>(form, "tchXYdisableLbl");
    u.tchJntdisableLbl = child<QLabel>(form, "tchJntdisableLbl");
    u.tchAuxdisableLbl = child<QLabel>(form, "tchAuxdisableLbl");
    // Whoever changes the page stack, nav.page names what shows.
    nav.page = pageOf(u.pageList->currentWidget());
    // The assignment above covers the page the form opens with, for which no signal comes. The
    // connection covers later changes, including those addPages can cause by taking pages out and
    // putting them back.
    connect(u.pageList, &QStackedWidget::currentChanged, this,
            [this] { nav.page = pageOf(ui.pageList->currentWidget()); });
    // The form stays a hidden child so that its actions live as long as the window.
    setCentralWidget(u.centralwidget);
}

// The label is made before createControllers because the status service and Style_sheet both take
// it there. It gets its place in the menu bar only in ToolBar_init.
void MainWindow::createStatusLabel() {
    statusLbl = new QLabel(this);
    statusLbl->setObjectName(QStringLiteral("statusLbl"));
    statusLbl->setFixedSize(400, 70);
    statusLbl->setWordWrap(true);
    statusLbl->setAlignment(Qt::AlignCenter);
    statusLbl->setStyleSheet(QStringLiteral(
        "QLabel { background-color: white; color: black; font: bold 12pt \"esamanru\";"
        " border: 2px solid black; border-radius: 10px; }"));
    // Needs the form loaded, as it styles ui.menu and resets the menu actions.
    reset_menuStyle();
}

void MainWindow::createControllers() {
    holdToRun = new HoldToRun(this);
    MsgBox = new pendant::MsgBox(this);
    MsgBoxS = new QMessageBox(this);
    MsgBoxS->setGeometry(320, 272, 640, 256);
    history = std::make_shared<History>(ui.historyLine);
    // The entries down to pages are filled before ModelScreen, the first screen to receive
    // services_. touch follows only in createEntryDialogs, so the constructors of ModelScreen,
    // IoScreen and Help run before the router is there.
    services_->root = this;
    services_->form = &ui;
    services_->messages = Messages(MsgBox, MsgBoxS);
    services_->history = HistoryLog(history);
    services_->status = StatusText(statusLbl);
    services_->holdToRun = holdToRun;
    services_->pages = this;
    // jog (form, status label, the teaching screen's rollback, window, td, MsgBox) and the
    // encoder-reset wizard are created here, before the look, as they are added.
    set_style = new Style_sheet(this, statusLbl, history.get());
    modelIdent = new ModelScreen(services_);
    // io is read when the signal arrives, not when it is connected. pressModeFound must therefore
    // not be emitted before io is created just below.
    connect(modelIdent, &ModelScreen::pressModeFound, this,
            [this] { io->IOstate_mode = QStringLiteral("Press"); });
    connect(&set_manipType, &TriggerSignal::triggered_str, modelIdent,
            &ModelScreen::set_manipType_triggered);
    // The channel gets a callable, so it can ask for rb() at the time of use instead of holding
    // what was current during construction.
    io = new IoScreen(services_, robotIoChannel([] { return motionState().rb(); }));
    // Uses touch, which createEntryDialogs makes at the end of this method, so the callback must
    // not run before that.
    modelIdent->match_IOType = [this](const QString& code) {
        io->setModel(code);
        touch->modelname = code;
    };
    // Then the transfer, Help and the entry dialogs.
    if (makeTransfer_)
        TeachData = makeTransfer_();
    help = new Help(*services_);
    createEntryDialogs();
    nav.fileClickedAtLeastOnce = 0;
    nav.posClickedAtLeastOnce = 0;
}

// The router is built last because it takes the four entry dialogs as arguments, along with the
// memo field and the teaching page.
void MainWindow::createEntryDialogs() {
    keypad = new KeyPad(this);
    keypad->dialog()->setGeometry(KeyPad::kCentre);
    keyboard = new Keyboard(this);
    keyboardQline = new Keyboard_qline(this);
    memoKeyboard = new Memo_Keyboard(this);
    touch = new TouchRouter(
        this, {keypad, keyboard, keyboardQline, memoKeyboard, ui.memoEdit, ui.teachingPage});
    services_->touch = touch;
    // A QTextEdit is a scroll area and receives its mouse and touch input on the viewport, so
    // watching the memo field itself would miss the presses.
    touch->watch(ui.memoEdit->viewport());
}

// Gathers what the teaching screen needs from outside into one TeachingIo. With a transfer object
// the file calls go to the controller; without one (no maker was given, or it returned null)
// listing, pre-processing and fetching throw a "no connection" error that the screen can report,
// and transfer and store keep the defaults of TeachingIo.
void MainWindow::Teaching_init() {
    TeachingIo tio;
    tio.openWorkingSet = &MainWindow::openWorkingSet;
    tio.clock = [] { return RTC1307_TimeRead(); };
    tio.useAux = [] { return motionState().use_aux.load(); };
    // The rights are worked out from the level in force at each call, so a change of level counts
    // without rebuilding the screen.
    tio.historyRights = [] {
        const TeachRights r = teachRights(levelInForce());
        return HistoryRights{r.openPrograms, r.store};
    };
    // The callbacks below capture the raw pointer while TeachData keeps the ownership. TeachData
    // must therefore not be reset or replaced as long as the teaching screen can still call them.
    if (Teaching_data* t = TeachData.get()) {
        tio.transfer = t;
        tio.listHome = [t] { return t->ssh().exec("ls").out; };
        tio.preProcessor = [t](const std::string& name) { return t->pre_processor(name); };
        tio.fetch = [t](const std::string& file) { return t->Json_Store(file); };
        tio.store = [t](const std::string& file, std::string& error, std::string& backup) {
            return t->Json_Update(file, error, backup);
        };
    } else {
        // none builds the exception and each callback throws it. The return types are spelled out
        // because a lambda that only throws would be deduced as void and would not fit a callback
        // that returns a value.
        const auto none = [] { return std::runtime_error("no connection to the controller"); };
        tio.listHome = [none]() -> std::string { throw none(); };
        tio.preProcessor = [none](const std::string&) -> int { throw none(); };
        tio.fetch = [none](const std::string&) -> Json { throw none(); };
    }
    teaching = new TeachingScreen(*this, std::move(tio));
    teaching->Teaching_init();
}

// Puts the six working pages at indexes 0 to 5, whatever order the form has them in. When a page
// is placed at index n, those at 0 to n-1 are already settled and the page comes from further back
// or from outside the stack, so the earlier ones do not move. removeWidget does not delete the
// page. The loading, login and error pages end up behind the six.
void MainWindow::addPages() {
    QWidget* const six[] = {ui.mainPage,   ui.teachingPage, ui.IOPage,
                            ui.viewerPage, ui.programPage,  ui.settingPage};
    int index = 0;
    for (QWidget* page : six) {
        if (ui.pageList->indexOf(page) >= 0)
            ui.pageList->removeWidget(page);
        ui.pageList->insertWidget(index++, page);
    }
    // These three keep the form's relative order and are only checked. A missing one throws, which
    // ends construction with the page's name in constructionError_.
    for (QWidget* page : {ui.loadingPage, ui.loginPage, ui.errorPage})
        if (ui.pageList->indexOf(page) < 0)
            throw std::runtime_error("TP_9.ui: page " + page->objectName().toStdString() +
                                     " is not in pageList");
}

QDialog* MainWindow::loadSelectionDialog(const QString& form, const QRect& geometry) {
    auto* dialog = forms::loadFormAs<QDialog>(form, this);
    // Flags come before the geometry, since changing them can recreate the native window.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint |
                           Qt::WindowStaysOnTopHint);
    dialog->setGeometry(geometry);
    // The frameless dialog has no title bar to close it with, so each selection form must contain
    // a push button named CancelBtn.
    connect(forms::child<QPushButton>(dialog, QStringLiteral("CancelBtn")), &QPushButton::clicked,
            dialog, &QDialog::close);
    return dialog;
}

// The rectangles are screen positions, as the dialogs are top-level windows. With the frameless
// main window at 0,0 they are window positions too: setTool.ui spans x 514 to 766, whose middle,
// 640, is the centre of the 1280-pixel width.
void MainWindow::loadSelectionDialogs() {
    tool_ui = loadSelectionDialog(QStringLiteral("setTool.ui"), QRect(514, 280, 252, 278));
    cc_ui =
        loadSelectionDialog(QStringLiteral("setCrossoverCounter.ui"), QRect(380, 214, 521, 373));
    posture_ui = loadSelectionDialog(QStringLiteral("setPosture.ui"), QRect(515, 314, 249, 217));
    rbcoord_ui = loadSelectionDialog(QStringLiteral("setRbcoord.ui"), QRect(515, 315, 250, 170));
    if (touch)
        touch->dialogs = {posture_ui, cc_ui, rbcoord_ui, tool_ui};
    // Their choice buttons (Sel_Tool_0.., J1_F.., OKBtn, Sel_Posture_0.., Sel_Rbcoord_1..)
    // are connected to the jog controller when it is added.
}

void MainWindow::ToolBar_init() {
    // 1. Side tool bars beside the form's menu bar.
    homeToolbar = new QToolBar(QStringLiteral("Exit"), this);
    homeToolbar->setObjectName(QStringLiteral("homeToolbar"));
    tchToolbar = new QToolBar(QStringLiteral("Exit"), this);
    tchToolbar->setObjectName(QStringLiteral("tchToolbar"));
    programToolbar = new QToolBar(QStringLiteral("Exit"), this);
    programToolbar->setObjectName(QStringLiteral("programToolbar"));
    // Moves the menu bar out of the hidden form into this window; as a child of the form it would
    // never be seen.
    addToolBar(Qt::TopToolBarArea, ui.menu);
    ui.menu->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::LeftToolBarArea, homeToolbar);
    addToolBar(Qt::LeftToolBarArea, tchToolbar);
    addToolBar(Qt::LeftToolBarArea, programToolbar);
    homeToolbar->setMovable(false);
    tchToolbar->setMovable(false);

    // 2. What follows the menu entries.
    pastBlankLbl = new QLabel(this);
    pastBlankLbl->setObjectName(QStringLiteral("pastBlankLbl"));
    pastBlankLbl->setFixedWidth(140);
    ui.menu->addWidget(pastBlankLbl);
    ui.menu->addWidget(statusLbl);

    controllerStatusWidget = new QWidget(this);
    controllerStatusWidget->setObjectName(QStringLiteral("controllerStatusWidget"));
    // Caption, gap and status add up to 10 + 2 + 60 = 72 pixels, which fits the 89-pixel height
    // that reset_menuStyle gives the bar.
    auto* column = new QVBoxLayout(controllerStatusWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString small = QStringLiteral("font: bold 8pt \"esamanru\"; color: black;");
    // This label and controllerStatusLbl are created without a parent; adding them to the column
    // makes controllerStatusWidget their owner.
    controllerStatusStaticLbl = new QLabel(QStringLiteral("Controller Status"));
    controllerStatusStaticLbl->setObjectName(QStringLiteral("controllerStatusStaticLbl"));
    controllerStatusStaticLbl->setFixedSize(150, 10);
    controllerStatusStaticLbl->setAlignment(Qt::AlignCenter);
    controllerStatusStaticLbl->setStyleSheet("QLabel { " + small + " }");
    controllerStatusLbl = new QLabel;
    controllerStatusLbl->setObjectName(QStringLiteral("controllerStatusLbl"));
    controllerStatusLbl->setFixedSize(150, 60);
    controllerStatusLbl->setWordWrap(true);
    controllerStatusLbl->setAlignment(Qt::AlignCenter);
    // Its font is its own, not the sheet's: the status takes the largest size that fits
    // (setFittedText), 8 pt at the least.
    controllerStatusLbl->setFont(QFont(QStringLiteral("esamanru"), 8, QFont::Bold));
    controllerStatusLbl->setStyleSheet(
        QStringLiteral("QLabel { background-color: white; color: "
                       "black; border: 2px solid black; "
                       "border-radius: 10px; }"));
    column->addWidget(controllerStatusStaticLbl);
    column->addWidget(controllerStatusLbl);
    ui.menu->addWidget(controllerStatusWidget);

    // One letter to a line, so that the caption fits a button only 30 pixels wide.
    controllerResetBtn = new QPushButton(QStringLiteral("R\nS\nT"), this);
    controllerResetBtn->setObjectName(QStringLiteral("controllerResetBtn"));
    controllerResetBtn->setFixedSize(30, 70);
    // Enabled by the state poller while the controller reports an error; the settings page
    // handles it.
    controllerResetBtn->setEnabled(false);
    ui.menu->addWidget(controllerResetBtn);

    lastBlankLbl = new QLabel(this);
    lastBlankLbl->setObjectName(QStringLiteral("lastBlankLbl"));
    lastBlankLbl->setFixedWidth(20);
    ui.menu->addWidget(lastBlankLbl);
    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(200, 54);
    setImage(logo, QStringLiteral("Main/logo.png"));
    ui.menu->addWidget(logo);

    // 3.
    for (QAction* a : {ui.actionHome, ui.actionTeaching, ui.actionSetting, ui.actionLogin,
                       ui.actionHelp, ui.actionTch, ui.actionIO, ui.actionViewer, ui.actionRun})
        a->setCheckable(true);
    ui.actionIOPress->setCheckable(false);
    ui.actionIOPress->setVisible(false);

    // 4. actionLogin (Login_Open), actionHelp (open_help), actionIOPress (Action_IOPress)
    // and the login dialog's buttons are connected by the login, help and output screens.
    connect(ui.actionHome, &QAction::triggered, this, &MainWindow::Action_home);
    connect(ui.actionTeaching, &QAction::triggered, this, &MainWindow::Action_teaching);
    connect(ui.actionProgram, &QAction::triggered, this, &MainWindow::Action_program);
    connect(ui.actionSetting, &QAction::triggered, this, &MainWindow::Action_setting);
    connect(ui.actionTch, &QAction::triggered, this, &MainWindow::Action_tchPage);
    connect(ui.actionIO, &QAction::triggered, this, &MainWindow::Action_IOPage);
    connect(ui.actionViewer, &QAction::triggered, this, &MainWindow::Action_viewerPage);
    connect(ui.actionRun, &QAction::triggered, this, &MainWindow::Action_runPage);

    // 5.
    homeToolbar->addAction(ui.actionLogin);
    homeToolbar->addAction(ui.actionHelp);
    tchToolbar->addAction(ui.actionTch);
    tchToolbar->addAction(ui.actionIO);
    tchToolbar->addAction(ui.actionViewer);
    tchToolbar->addAction(ui.actionIOPress);
    programToolbar->addAction(ui.actionRun);
    for (QToolBar* bar : {homeToolbar, tchToolbar, programToolbar}) {
        bar->setIconSize(QSize(65, 65));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The three bars start hidden; applyNav shows the one a step names.
        bar->hide();
    }
}

// Creates the screens and joins them. The teaching screen comes first because the later wiring
// hangs callbacks on it, and motion comes before the jog and target screens, which share it. Where
// teaching is null, its connections are left out.
void MainWindow::wireScreens() {
    Teaching_init();
    ToolIo file;
    file.workingSet = [this] { return td(); };
    // Without a teaching screen there is no open file to store, and the answer is false.
    file.storeOpenFile = [this] { return teaching && teaching->logic().storeOpenFile(); };
    selection = new SelectionScreen(services_, std::move(file));
    if (teaching)
        teaching->toolLoad = [s = selection](int n, int inForce) {
            return s->toolLoad(n, inForce);
        };
    motion = std::make_shared<jog>();
    jogScreen = new JogScreen(services_, motion);  // JOG_init
    // The sense is easy to misread: true means the covers are to be shown, which is what the
    // disable_pitch handler does.
    connect(jogScreen, &JogScreen::coversWanted, this,
            [this](bool shown) { shown ? disable_pitch.run() : enable_pitch.run(); });
    if (teaching) {
        teaching->coordinateChanged = [j = jogScreen](int radioOrTab, CoordKind kind) {
            j->coordinateChanged(radioOrTab, kind);
        };
        teaching->coordinateChanged2 = [j = jogScreen](CoordKind kind) {
            j->coordinateChanged2(kind);
        };
        // The tab shown now rules as a tab change would: the set-up leaves the form on a jog
        // tab without one, and Linear would stay out of reach.
        teaching->Teach_coordinate_changed(1);
    } else {
        jogScreen->followTabs();
    }
    selection->useOffsets(motion->tool_offset);
    targets = new TargetScreen(services_, motion);
    if (teaching) {
        // Both callbacks capture the window and read targets when called, so they are usable only
        // while the target screen exists.
        teaching->openAddTarget = [this] { targets->openAddTarget(); };
        teaching->addTargetFromFields = [this] { targets->Teach_add_target_tchReplacePage(); };
        // Looked up from the window rather than the form, because setCentralWidget has moved the
        // form's contents here.
        connect(forms::child<QPushButton>(this, "tchAddTarget"), &QPushButton::pressed, teaching,
                [t = teaching] { t->Teach_add_target(); });
        connect(targets, &TargetScreen::teachingRollbackWanted, teaching,
                [t = teaching] { t->rollbackTeachTargetWidget(); });
    }
    connect(targets, &TargetScreen::addTargetDialogWanted, this,
            [this](bool aux) { openAddTargetDialog(aux); });
    // A weak pointer, so that the callback held by modelIdent does not keep the motion object
    // alive. Once that object is gone the callback does nothing.
    std::weak_ptr<jog> weak = motion;
    modelIdent->setEncresetPosition = [weak](const std::vector<double>& joints) {
        if (auto j = weak.lock())
            j->moves.setEncresetPosition(joints);
    };
    // Catches up on a position found before the callback above was set, which would otherwise
    // never reach the moves. If none is known yet, the moves are left as they are.
    if (const auto& known = modelIdent->encreset_position())
        motion->moves.setEncresetPosition(*known);
    // The output screen is set up before Main_init, whose Action_home already applies a navigation
    // step. The settings page comes last and is given the window itself.
    io->IO_init();
    Main_init();
    setting = new SettingPage(this);  // Setting_init
}

void MainWindow::openAddTargetDialog(bool aux) {
    // Teach_add_target on the file page: the dialog for the teach file table's current row.
    const auto td = this->td();
    auto* files = forms::child<QTableWidget>(this, "tchFileTblWgt");
    // The table row is translated by the teaching screen instead of being used directly. With no
    // teaching screen or no current item the row is -1.
    const int source =
        teaching && files->currentItem() ? teaching->sourceRow(files->currentRow()) : -1;
    // The order of the tests matters: *td is reached only when teaching and td are both set. A
    // missing working set and a row that selectPoint refuses end in the same message.
    if (!teaching || !td || !Add_Target_Dialog::selectPoint(*td, source)) {
        targets->errorBox("Select Your Position");
        return;
    }
    // The QPointer turns null if the target screen is deleted while the dialog is open; a target
    // confirmed after that is dropped instead of reaching a deleted object.
    Add_Target_Dialog d(this, td, teaching->FILE_NAME, aux,
                        [t = QPointer<TargetScreen>(targets)](const TargetRow& r) {
                            if (t)
                                t->addTarget(r);
                        });
    // Runs a nested event loop until the dialog closes, so d can live on the stack while timers
    // and signals of the rest of the program go on.
    d.exec();
}

// The width is the one ToolBar_init gives the spacer. Before that step there is no spacer, and the
// call does nothing.
void MainWindow::loginEntryChanged() {
    if (pastBlankLbl)
        pastBlankLbl->setFixedWidth(140);
}

void MainWindow::Main_init() {
    // The A/S information, the memo and the temporary mode buttons are the settings page's.
    connect(ui.historyClearBtn, &QPushButton::clicked, this,
            [this] { history->clear_historyFile(); });

    ui.modelWidget->setCurrentWidget(ui.NonePage);

    ui.actionTeaching->setIcon(menuIcon(QStringLiteral("button_icon_menu_teaching_disable.png")));
    // The entry cannot be clicked while it is disabled. The icon is a separate matter: it has to
    // be changed along with the state, as in the line above.
    ui.actionTeaching->setEnabled(false);
    ui.actionProgram->setVisible(false);
    ui.actionSetting->setEnabled(true);
    ui.actionSetting->setIcon(menuIcon(QStringLiteral("button_icon_menu_setting.png")));

    // Comes after the icons are set, because the step it applies can reset the menu and choose
    // them again according to the login state.
    Action_home();
    ui.versionNumber->setText(version);
}

void MainWindow::finish() {
    setWindowTitle(QStringLiteral("Teaching Pendant"));
    showPage(Page::mainPage);
    // Repeated as the last step so that the entry is hidden whatever the set-up of the screens
    // after Main_init did to it.
    ui.actionProgram->setVisible(false);
}

// Tells nav first and then turns the stack. A page without a widget, such as Page::None, reaches
// nav but leaves the stack on what it shows.
void MainWindow::showPage(Page page) {
    nav.showPage(page);
    if (QWidget* w = pageWidget(page))
        ui.pageList->setCurrentWidget(w);
}

// The switch has no default, so a compiler that checks enum switches can point out a page added
// without a case. Page::None gives null, and callers have to test for it.
QWidget* MainWindow::pageWidget(Page page) const {
    switch (page) {
        case Page::mainPage:
            return ui.mainPage;
        case Page::teachingPage:
            return ui.teachingPage;
        case Page::IOPage:
            return ui.IOPage;
        case Page::viewerPage:
            return ui.viewerPage;
        case Page::programPage:
            return ui.programPage;
        case Page::settingPage:
            return ui.settingPage;
        case Page::loadingPage:
            return ui.loadingPage;
        case Page::loginPage:
            return ui.loginPage;
        case Page::errorPage:
            return ui.errorPage;
        case Page::None:
            break;
    }
    return nullptr;
}

// The reverse of pageWidget, found by trying each page in turn. It relies on the pages being
// numbered from 0 without gaps and on None coming after them all. A null or unknown widget matches
// nothing and gives Page::None.
Page MainWindow::pageOf(const QWidget* widget) const {
    for (int p = 0; p < int(Page::None); ++p)
        if (widget && pageWidget(Page(p)) == widget)
            return Page(p);
    return Page::None;
}

void MainWindow::check_toolbar() {
    hideToolbar(nav.TOOLBAR_INDEX);
}

// An index that names none of the three bars is ignored.
void MainWindow::hideToolbar(int index) {
    switch (index) {
        case Navigation::HomeBar:
            homeToolbar->hide();
            break;
        case Navigation::TeachingBar:
            tchToolbar->hide();
            break;
        case Navigation::ProgramBar:
            programToolbar->hide();
            break;
        default:
            break;
    }
}

// Carries out one navigation step. The order counts: the resets uncheck entries and restore plain
// icons, so they come before the new entry is marked, and the page is turned before the hooks that
// fill it run. Parts of the step that are not set leave their widgets as they are.
void MainWindow::applyNav(const NavStep& s) {
    // A negative index means that no bar is to be hidden.
    if (s.hideBar >= 0)
        hideToolbar(s.hideBar);
    if (s.resetMenuStyle)
        reset_menuStyle();
    if (s.resetToolbarStyle)
        reset_toolbarStyle();
    switch (s.menuChecked) {
        case MenuEntry::actionHome:
            ui.actionHome->setChecked(true);
            ui.actionHome->setIcon(menuIcon(QStringLiteral("button_icon_menu_home_sel.png")));
            break;
        case MenuEntry::actionTeaching:
            ui.actionTeaching->setChecked(true);
            ui.actionTeaching->setIcon(
                menuIcon(QStringLiteral("button_icon_menu_teaching_sel.png")));
            break;
        case MenuEntry::actionProgram:
            ui.actionProgram->setChecked(true);
            break;
        case MenuEntry::actionSetting:
            ui.actionSetting->setChecked(true);
            ui.actionSetting->setIcon(menuIcon(QStringLiteral("button_icon_menu_setting_sel.png")));
            break;
        case MenuEntry::None:
            break;
    }
    switch (s.barChecked) {
        case BarEntry::actionTch:
            ui.actionTch->setChecked(true);
            ui.actionTch->setIcon(
                menuIcon(QStringLiteral("button_icon_menu_teaching_jog_sel.png")));
            break;
        case BarEntry::actionIO:
            ui.actionIO->setChecked(true);
            ui.actionIO->setIcon(menuIcon(QStringLiteral("button_icon_menu_teaching_IO_sel.png")));
            break;
        case BarEntry::actionViewer:
            ui.actionViewer->setChecked(true);
            break;
        case BarEntry::actionRun:
            ui.actionRun->setChecked(true);
            break;
        case BarEntry::None:
            break;
    }
    switch (s.showBar) {
        case Navigation::HomeBar:
            homeToolbar->show();
            break;
        case Navigation::TeachingBar:
            tchToolbar->show();
            break;
        case Navigation::ProgramBar:
            programToolbar->show();
            break;
        default:
            break;
    }
    // These four settings have three states: unset leaves the widget alone, while true and false
    // set it. Testing only the value would lose the difference between "disable" and "no change".
    if (s.viewerEnabled)
        ui.actionViewer->setEnabled(*s.viewerEnabled);
    if (s.tchEnabled)
        ui.actionTch->setEnabled(*s.tchEnabled);
    if (s.homeEnabled)
        ui.actionHome->setEnabled(*s.homeEnabled);
    if (s.posSelectEnabled)
        ui.tchPosSelectBtn->setEnabled(*s.posSelectEnabled);
    // Turns the stack directly instead of calling showPage, since the step already comes from nav.
    // The currentChanged connection keeps nav.page in line.
    if (s.page)
        if (QWidget* w = pageWidget(*s.page))
            ui.pageList->setCurrentWidget(w);
    // The enum value is used as an index: 0 is page, 1 is tchPosPage and 2 is tchFilePage. A new
    // value needs its widget at the matching place in pos.
    if (s.posBox) {
        QWidget* const pos[] = {ui.page, ui.tchPosPage, ui.tchFilePage};
        ui.tchPosBox->setCurrentWidget(pos[int(*s.posBox)]);
    }
    // Only starts the 100 ms timer and returns, so the page set above stays visible until
    // MoveStart turns to the next one.
    if (s.startLoading && set_style)
        set_style->LoadingSet();
    // This hook and the two below run only if the step asks for them and a function has been
    // assigned, so a step can be applied before the hooks are in place.
    if (s.DispTchFileTblWgt && DispTchFileTblWgt)
        DispTchFileTblWgt();
    if (s.Teach_Set_TargetPosition && Teach_Set_TargetPosition)
        Teach_Set_TargetPosition();
    if (s.PosList && PosList)
        PosList();
    // Comes last because trigger() calls the connected slots at once; what they do then finds this
    // step fully applied.
    if (s.fireLogin)
        ui.actionLogin->trigger();
}

void MainWindow::reset_menuStyle() {
    // Equal minimum and maximum heights pin the bar at 89 pixels.
    ui.menu->setStyleSheet(QStringLiteral(
        "QToolBar { background-color: white; min-height: 89px; max-height: 89px;"
        " min-width: 1280px; border: none; margin: 0px; }"
        "QToolButton { background-color: white; color: black; font: bold 14px \"esamanru\";"
        " width: 86px; padding-top: 5px; padding-bottom: 6px; }"
        "QToolButton:disabled { color: #B3B3B3; }"
        "QToolButton:checked { background-color: #3672D9; color: white; }"));
    ui.actionHome->setChecked(false);
    ui.actionTeaching->setChecked(false);
    ui.actionSetting->setChecked(false);
    ui.actionHome->setIcon(menuIcon(QStringLiteral("button_icon_menu_home.png")));
    // Only the picture follows login_check: 0 gives the greyed icon, any other value the normal
    // one. Whether the entry can be clicked is not changed here.
    ui.actionTeaching->setIcon(
        menuIcon(lookState().login_check.load() == 0
                     ? QStringLiteral("button_icon_menu_teaching_disable.png")
                     : QStringLiteral("button_icon_menu_teaching.png")));
    ui.actionSetting->setIcon(menuIcon(QStringLiteral("button_icon_menu_setting.png")));
}

void MainWindow::reset_toolbarStyle() {
    // A button takes 66 pixels plus margins of 10 on either side, 86 in all, which is the width of
    // the bar. The %1 is a place for an extra rule in the checked state and must be filled for
    // each bar, or the marker would stay in the style sheet.
    const QString bar = QStringLiteral(
        "QToolBar { background-color: #2E5599; spacing: 0px; min-width: 86px;"
        " max-width: 86px; border: none; margin: 0px; }"
        "QToolButton { color: white; font: 12pt \"esamanru\"; border: none;"
        " margin-top: 20px; margin-left: 10px; margin-right: 10px; width: 66px; }"
        "QToolButton:disabled { color: #3672D9; }"
        "QToolButton:checked { color: white; %1 }");
    homeToolbar->setStyleSheet(bar.arg(QString()));
    tchToolbar->setStyleSheet(bar.arg(QStringLiteral("background: none;")));
    // Entries on hidden bars are unchecked as well, so a bar that is shown again does not come up
    // with an old mark.
    for (QAction* a :
         {ui.actionLogin, ui.actionHelp, ui.actionTch, ui.actionIO, ui.actionViewer, ui.actionRun})
        a->setChecked(false);
    ui.actionTch->setIcon(menuIcon(QStringLiteral("button_icon_menu_teaching_jog.png")));
    ui.actionIO->setIcon(menuIcon(QStringLiteral("button_icon_menu_teaching_IO.png")));
}

// Like the handlers below, it leaves the decision to nav and the widgets to applyNav. The login
// state is read at each call, so it is the one in force when the entry is used.
void MainWindow::Action_home() {
    applyNav(nav.Action_home(lookState().login_check.load() != 0));
}

void MainWindow::Action_teaching() {
    applyNav(nav.Action_teaching(mode));
}

void MainWindow::Action_tchPage() {
    applyNav(nav.Action_tchPage());
}

void MainWindow::Action_IOPage() {
    applyNav(nav.Action_IOPage());
}

void MainWindow::Action_viewerPage() {
    applyNav(nav.Action_viewerPage());
}

void MainWindow::Action_setting() {
    applyNav(nav.Action_setting());
}

void MainWindow::Action_program() {
    applyNav(nav.Action_program());
}

void MainWindow::Action_runPage() {
    applyNav(nav.Action_runPage());
}

// Disabling works by laying labels over the three jog tabs; the buttons underneath are not changed
// here.
void MainWindow::disable_pitch_triggered() {
    for (QLabel* cover : {ui.tchXYdisableLbl, ui.tchJntdisableLbl, ui.tchAuxdisableLbl})
        if (cover)
            cover->show();
}

void MainWindow::enable_pitch_triggered() {
    // With the servo-off set applied the covers stay: the watcher applies a change only once.
    if (lookState().ServoFlag.load() == 2)
        return;
    for (QLabel* cover : {ui.tchXYdisableLbl, ui.tchJntdisableLbl, ui.tchAuxdisableLbl})
        if (cover)
            cover->hide();
}

}  // namespace pendant
