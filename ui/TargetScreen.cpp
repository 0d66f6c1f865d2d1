/*
 * Ties the teaching page's move buttons, target table and entry fields to the motion logic in
 * targets_, and gives that logic its view of the screen. A press runs the logic's press handler;
 * if that leaves a move going, held_ is set and a timer keeps confirming the hold until the
 * release, or until the application-wide event filter or the timer itself ends it through lost().
 * List edits change targets_->list first, and the table is then redrawn from it. Calls that go
 * through post() may come from a worker thread, while those that read or write widgets directly
 * belong on the GUI thread.
 */
#include "ui/TargetScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <cstdio>

#include "base/History.h"
#include "base/Log.h"
#include "controller/Robot.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"
#include "ui/AddTargetDialog.h"
#include "ui/MainWindow.h"
#include "ui/MsgBox.h"
#include "ui/forms/FormLoader.h"

namespace pendant {

namespace {

// Confirms a held press well inside the logic's kHoldConfirmMs.
constexpr int kConfirmMs = 20;

// The position in this array is the button's index in twoStage_ and is cast to and from TwoStage,
// so this order, the enum and both text arrays below must agree. Index 2, for example, is the
// cycle button in all three.
const char* kTwoStageNames[5] = {"tchMoveToHome", "tchMoveToEncReset", "tchRunTarget_Cycle",
                                 "tchRunTarget_Step", "tchMoveToHandAlign"};
const char* kIdleText[5] = {"\n\n\nHome\nPosition", "\n\n\nEncoder\nReset Position", "Cycle",
                            "Step", "\n\n\nHand\nAlignment"};
// Shown while isArmed() is true for the same index; kIdleText is shown otherwise.
const char* kArmedText[5] = {"\n\n\nHome Position\n(Hold)", "\n\n\nEncoder Reset\nPosition\n(Hold)",
                             "Cycle\n(Hold)", "Step\n(Hold)", "\n\n\nHand Alignment\n(Hold)"};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string s(const QString& t) {
    return t.toStdString();
}

QString f3(double v) {
    return q(fmt3(v));
}

}  // namespace

// On this object's thread f runs before post() returns; from any other thread it is queued and
// runs later in the event loop. Callers therefore capture converted copies of their arguments,
// since a reference could be gone by then. Qt drops calls still queued when this object is
// destroyed.
template <class F>
void TargetScreen::post(F&& f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

// The widgets are looked up before targets_ is built, because the logic receives *this as its view
// and any call back needs those pointers. wire() comes after, as it takes the addresses of
// targets_->moves and targets_->path.
TargetScreen::TargetScreen(MainWindow* window, const MoveLink* link, bool threads)
    : QObject(window), window_(window) {
    QWidget* form = window->ui.tchRecordTable->window();
    using forms::child;
    table_ = window->ui.tchRecordTable;
    posBox_ = child<QStackedWidget>(form, "tchPosBox");
    posName_ = child<QLineEdit>(form, "tchFilePosName");
    const char* pose[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    for (int i = 0; i < 6; ++i)
        pose_[i] = child<QLineEdit>(form, QStringLiteral("Tch_Target_") + pose[i]);
    posture_ = child<QLineEdit>(form, "Tch_Target_Posture_1");
    counter_ = child<QLineEdit>(form, "Tch_Target_Mt_1");
    rbcoord_ = child<QLineEdit>(form, "Tch_Target_Rbcoord");
    for (int i = 0; i < 4; ++i) {
        aux_[i] = child<QLineEdit>(form, QStringLiteral("Tch_Target_Aux%1").arg(i + 1));
        curAux_[i] = child<QLabel>(form, QStringLiteral("Tch_Cur_Aux%1").arg(i + 1));
    }
    for (int i = 0; i < 8; ++i)
        joints_[i] = child<QLineEdit>(form, QStringLiteral("Tch_Target_J%1").arg(i + 1));
    useCC_ = child<QCheckBox>(form, "Tch_UseCC");
    lnr_[0] = child<QRadioButton>(form, "tchLnrBtn");
    lnr_[1] = child<QRadioButton>(form, "tchLnrBtn_2");
    for (int i = 0; i < 5; ++i)
        twoStage_[i] = child<QAbstractButton>(form, kTwoStageNames[i]);

    // Without a link from outside, the standalone one below is used, and this screen has to keep
    // its speed and mode fields current through followJogControls().
    ownFields_ = !link;
    MoveLink own = MoveLink::standalone([] { return motionState().rb(); });
    // Without the jog controller nobody else keeps the controller in asynchronous motion,
    // and a synchronous move would not return before the robot arrived.
    own.beforeMove = [](Robot& rb) { rb.asyncm(1); };
    targets_ = std::make_unique<MotionTargets>(*this, link ? *link : own, threads);
    confirm_.setInterval(kConfirmMs);
    connect(&confirm_, &QTimer::timeout, this, &TargetScreen::confirm);
    wire();
    if (ownFields_)
        followJogControls();
}

// A running hold is ended while the logic still exists. targets_ is then destroyed explicitly,
// with the rest of this object still intact, so that view calls made during its shutdown still
// find valid members.
TargetScreen::~TargetScreen() {
    if (held_)
        lost("screen closed");
    qApp->removeEventFilter(this);
    targets_.reset();
}

bool TargetScreen::aux() const {
    return motionState().use_aux;
}

// Needs targets_ to exist already. Move buttons get both a press and a release handler, while the
// list buttons act once.
void TargetScreen::wire() {
    QWidget* form = table_->window();
    using forms::child;
    MoveTo& m = targets_->moves;
    (void)m;
    hold(child<QAbstractButton>(form, "tchMoveToBtn"), &MoveTo::Teach_movetobutton_pressed,
         &MoveTo::Teach_movetobutton_released);
    hold(child<QAbstractButton>(form, "tchMoveBackToBtn"), &MoveTo::Teach_movebacktobutton_pressed,
         &MoveTo::Teach_movebacktobutton_released);
    hold(twoStage_[0], &MoveTo::Teach_MoveToHome_pressed, &MoveTo::Teach_MoveToHome_released);
    hold(twoStage_[1], &MoveTo::Teach_MoveToEncReset_pressed,
         &MoveTo::Teach_MoveToEncReset_released);
    hold(twoStage_[4], &MoveTo::Teach_MoveToHandAlign_pressed,
         &MoveTo::Teach_MoveToHandAlign_released);
    // Cycle and step belong to PathCheck and not to MoveTo, so they go through holdPath(), which
    // marks the hold as a path.
    holdPath(twoStage_[2], &PathCheck::Teach_run_target_Cycle_pressed,
             &PathCheck::Teach_run_target_Cycle_released);
    holdPath(twoStage_[3], &PathCheck::Teach_run_target_Step_pressed,
             &PathCheck::Teach_run_target_Step_released);
    for (QAbstractButton* b : twoStage_) {
        b->setCheckable(true);
        // The logic decides the checked state; a click must not toggle it.
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            // Qt emits clicked after released, so this reads the armed state that the release
            // handler has left behind.
            for (int i = 0; i < 5; ++i)
                if (twoStage_[i] == b)
                    b->setChecked(targets_->buttons.isArmed(static_cast<TwoStage>(i)));
        });
    }
    connect(child<QAbstractButton>(form, "tchUpTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_up_target);
    connect(child<QAbstractButton>(form, "tchDownTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_down_target);
    connect(child<QAbstractButton>(form, "tchRemoveTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_remove_target);
    connect(child<QAbstractButton>(form, "tchRecordClrBtn"), &QAbstractButton::clicked, this,
            &TargetScreen::Teach_target_list_clear);
    if (window_)
        TeachingLink::hook(
            *window_, [this] { openAddTarget(); }, [this] { Teach_add_target_tchReplacePage(); });
    table_->setColumnCount(kRecordColumns);
    // Installed on the application because a hold can be ended by events of other objects, such as
    // a dialog being shown or a parent page being hidden.
    qApp->installEventFilter(this);
}

// Used only with the standalone link. It copies the speed slider, the current tab and the linear
// buttons into the link's fields whenever they change.
void TargetScreen::followJogControls() {
    QWidget* form = table_->window();
    using forms::child;
    // The slots below keep this reference and not a copy, so the fields must live as long as the
    // connections.
    auto& f = fieldsOf(targets_->link);
    auto* slider = child<QSlider>(form, "tchPosSpd");
    auto* speedMode = child<QRadioButton>(form, "tchSpdBtn");
    auto speed = [&f, slider, speedMode] {
        // Outside speed mode, a slider whose maximum is not 100 is not read as a percentage, and
        // the speeds set last stay in force.
        if (!speedMode->isChecked() && slider->maximum() != 100)
            return;
        // The slider value is a percentage of both full speeds: 25 gives a quarter of MOVE_CP_SPD
        // and a quarter of JNT_SPD.
        const int p = slider->value();
        f.move_cp_spd = MOVE_CP_SPD * p / 100.0;
        f.jnt_spd = JNT_SPD * p / 100.0;
    };
    // valueChanged fires only on a change, so the starting position has to be read once here.
    speed();
    connect(slider, &QSlider::valueChanged, this, speed);
    auto* tabs = window_->ui.tchTabWidget;
    auto* jntTab = child<QWidget>(form, "tchJntTab");
    auto* xyTab = child<QWidget>(form, "tchXYTab");
    auto* auxTab = child<QWidget>(form, "tchAuxTab");
    connect(tabs, &QTabWidget::currentChanged, this, [&f, tabs, jntTab, xyTab, auxTab] {
        // Compared by widget and not by index, so reordering the tabs does no harm. A tab other
        // than these three leaves the mode as it was.
        QWidget* w = tabs->currentWidget();
        if (w == jntTab)
            f.mode = MODE_JNTMOVE;
        else if (w == xyTab || w == auxTab)
            f.mode = MODE_CPMOVE;
    });
    for (QRadioButton* b : lnr_) {
        connect(b, &QRadioButton::toggled, this,
                [&f](bool on) { f.moveto_mode = on ? MOVETO_LIN : MOVETO_PTP; });
    }
    f.moveto_mode = lnr_[0]->isChecked() ? MOVETO_LIN : MOVETO_PTP;
}

// The slots hold a plain pointer into targets_, so targets_ must not be replaced while they are
// connected.
void TargetScreen::hold(QAbstractButton* b, void (MoveTo::*press)(), void (MoveTo::*release)()) {
    MoveTo* m = &targets_->moves;
    connect(b, &QAbstractButton::pressed, this, [this, b, m, press] {
        pressed(
            b, [m, press] { (m->*press)(); }, false);
    });
    connect(b, &QAbstractButton::released, this,
            [this, b, m, release] { released(b, [m, release] { (m->*release)(); }); });
}

void TargetScreen::holdPath(QAbstractButton* b, void (PathCheck::*press)(),
                            void (PathCheck::*release)()) {
    PathCheck* p = &targets_->path;
    connect(b, &QAbstractButton::pressed, this, [this, b, p, press] {
        pressed(
            b, [p, press] { (p->*press)(); }, true);
    });
    connect(b, &QAbstractButton::released, this,
            [this, b, p, release] { released(b, [p, release] { (p->*release)(); }); });
}

// Runs the press handler, then asks the logic whether a move is really going. If none is, nothing
// is held and the timer is not started. Pressing a second button first ends the hold of the
// previous one, so at most one button is held.
void TargetScreen::pressed(QAbstractButton* b, const std::function<void()>& press, bool path) {
    if (held_ && held_ != b)
        lost("another move button was pressed");
    // An exception must not travel through Qt's signal delivery. The check below still runs after
    // one, so a move that began before the throw is either held or stopped.
    try {
        press();
    } catch (const std::exception& e) {
        LOG_WARNING("move press: {}", e.what());
    }
    const bool moving = path ? targets_->path.path_flag.load() : targets_->moves.moveHeld();
    if (moving && b->isDown()) {
        held_ = b;
        heldIsPath_ = path;
        // Confirmed at once, because the first timer tick is still kConfirmMs away and the handler
        // itself may have taken some time.
        if (path)
            targets_->path.confirmPress();
        else
            targets_->moves.confirmPress();
        confirm_.start();
    } else if (moving) {
        // The press ended while the handler ran (a box, a lost touch): stop at once.
        held_ = b;
        heldIsPath_ = path;
        lost("press ended during the handler");
    }
}

// The release handler runs even if lost() has already ended the hold, so the logic can see
// pressLost() followed by a release of the same press.
void TargetScreen::released(QAbstractButton* b, const std::function<void()>& release) {
    // Letting go of a button that is no longer the held one must not stop the confirmations. If A
    // is pressed, then B, releasing A leaves B's hold running.
    if (held_ == b) {
        held_ = nullptr;
        confirm_.stop();
    }
    try {
        release();
    } catch (const std::exception& e) {
        LOG_WARNING("move release: {}", e.what());
    }
}

// Ends the hold without a release from the button. Does nothing when no button is held, so callers
// need not check first.
void TargetScreen::lost(const char* why) {
    if (!held_)
        return;
    // Cleared before the logic is told: pressLost() may cause further events that reach the
    // filter, and these then find no hold to end a second time.
    held_ = nullptr;
    confirm_.stop();
    if (heldIsPath_)
        targets_->path.pressLost(why);
    else
        targets_->moves.pressLost(why);
}

// Each tick looks at the button again, which also catches a press that ended without an event the
// filter handles. Ticks need the event loop, so a blocked GUI thread stops the confirmations too.
void TargetScreen::confirm() {
    if (!held_)
        return confirm_.stop();
    if (!held_->isDown() || !held_->isEnabled() || !held_->isVisible())
        return lost("button no longer held");
    if (heldIsPath_)
        targets_->path.confirmPress();
    else
        targets_->moves.confirmPress();
}

// Sees the application's events before their receivers do. It always returns false, so it only
// observes and every event is still delivered.
bool TargetScreen::eventFilter(QObject* watched, QEvent* event) {
    if (!held_)
        return false;
    switch (event->type()) {
        case QEvent::TouchCancel:
            lost("touch cancelled");
            break;
        case QEvent::EnabledChange:
        case QEvent::Hide:
            // The button's own change counts only if it is now disabled or hidden. For an
            // ancestor, either event ends the hold, even an EnabledChange that enables it.
            if (watched == held_ && (!held_->isEnabled() || !held_->isVisible()))
                lost(event->type() == QEvent::Hide ? "button hidden" : "button disabled");
            else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(held_))
                lost("button hidden or disabled");
            break;
        case QEvent::Show:
            // Any other top-level widget ends the hold, popups included, since it can take the
            // input away from the button.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                watched != held_->window())
                lost("a box or dialog opened");
            break;
        case QEvent::WindowDeactivate:
            if (watched == held_->window())
                lost("window deactivated");
            break;
        case QEvent::FocusOut:
            if (watched == held_)
                lost("focus lost");
            break;
        case QEvent::Close:
            if (watched == held_->window() || watched == window_.data())
                lost("window closed");
            break;
        default:
            break;
    }
    return false;
}

// ---- the target list ------------------------------------------------------------------------

void TargetScreen::refreshTable() {
    const auto rows = targets_->list.rows();
    table_->setColumnCount(kRecordColumns);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        table_->setRowHeight(r, 50);
        for (int c = 0; c < kRecordColumns; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            // Existing items are reused and only their text changes; new ones are made just for
            // cells that have none. The table owns an item once setItem() has taken it.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                table_->setItem(r, c, item);
            }
            item->setText(q(rows[r][c]));
        }
    }
}

// Builds a row from the entry fields, in joint or Cartesian form depending on the link's mode. If
// a field does not parse, the list stays unchanged and the log names the field.
void TargetScreen::Teach_add_target_tchReplacePage() {
    std::string error;
    const bool joint = targets_->link.mode() == MODE_JNTMOVE;
    const auto row = rowFromFields(targetFields(), joint, aux(), targets_->list.size(), &error);
    if (!row) {
        errorBox("Target Position Error");
        LOG_WARNING("Teach_add_target_tchReplacePage: {} is not a number", error);
        return;
    }
    targets_->list.add(*row);
    refreshTable();
}

void TargetScreen::openAddTarget() {
    if (!window_)
        return;
    // The hold is ended before the dialog opens, without waiting for the filter to see it being
    // shown.
    lost("a box or dialog opened");
    const bool opened = TeachingLink::openDialog(*window_, aux(), [this](const TargetRow& r) {
        targets_->list.add(r);
        refreshTable();
    });
    if (!opened)
        errorBox("Select Your Position");
}

void TargetScreen::Teach_up_target() {
    // currentRow() can point at a cell without an item, so the item is checked and -1 stands for
    // no row.
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const int c = table_->currentColumn();
    if (!targets_->list.up(r, aux())) {
        std::fprintf(stderr, "Teach_up_target: no row to move up\n");
        return;
    }
    refreshTable();
    // The selection follows the moved target: moving row 3 up selects row 2, so repeated presses
    // carry the same target further.
    table_->setCurrentCell(r - 1, c);
}

void TargetScreen::Teach_down_target() {
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const int c = table_->currentColumn();
    if (!targets_->list.down(r, aux())) {
        std::fprintf(stderr, "Teach_down_target: no row to move down\n");
        return;
    }
    refreshTable();
    table_->setCurrentCell(r + 1, c);
}

// remove() returns the index to continue from, or nothing if no row was removed. The path indexes
// and the selection are both set to it so that they stay in step.
void TargetScreen::Teach_remove_target() {
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const auto index = targets_->list.remove(r, aux());
    if (!index) {
        std::fprintf(stderr, "Teach_remove_target: no current row\n");
        return;
    }
    targets_->path.setIndexes(*index);
    refreshTable();
    // Must follow refreshTable(), because selectRow() checks the index against the table's row
    // count.
    selectRow(*index);
}

void TargetScreen::Teach_target_list_clear() {
    targets_->list.clear();
    targets_->path.setIndexes(0);
    refreshTable();
    selectRow(0);
}

// ---- MoveView -------------------------------------------------------------------------------

void TargetScreen::status(const std::string& text) {
    post([this, t = q(text)] {
        if (window_ && window_->statusLbl)
            window_->statusLbl->setText(t);
    });
}

// Runs on the caller's thread, unlike the neighbouring calls that go through post().
void TargetScreen::alarm() {
    Device_Toggle();
}

void TargetScreen::history(const std::string& entry) {
    post([this, e = q(entry)] {
        if (!window_ || !window_->history)
            return;
        // Read when the queued call runs, so an entry from a worker carries the time it was
        // written, not the time it was posted.
        const QString time = q(RTC1307_TimeRead());
        window_->history->set_historyFile(e, time);
        window_->history->save_historyFile(e, time);
    });
}

void TargetScreen::armed(TwoStage button, bool on) {
    (void)on;
    // The logic's state when the change is applied, not when it was posted: a worker's
    // change may arrive after a later one made on the main thread.
    post([this, i = static_cast<int>(button)] {
        const bool armedNow = targets_->buttons.isArmed(static_cast<TwoStage>(i));
        QAbstractButton* b = twoStage_[i];
        b->setText(QLatin1String(armedNow ? kArmedText[i] : kIdleText[i]));
        b->setChecked(armedNow);
    });
}

void TargetScreen::selectRow(int r) {
    post([this, r] {
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // An index outside the table is ignored. With three rows, 0 to 2 are accepted; in an empty
        // table even 0 selects nothing.
        if (r >= 0 && r < table_->rowCount()) {
            table_->setCurrentCell(r, 0);
            table_->selectRow(r);
        }
    });
}

void TargetScreen::notice(const std::string& title, const std::string& text) {
    post([this, t = q(title), x = q(text)] {
        if (window_ && window_->MsgBox)
            window_->MsgBox->Popup_MsgBox(t, x);
    });
}

// Copies the texts as they stand, without checking them; rowFromFields() finds the ones that are
// not numbers. Reads widgets directly, so it must run on the GUI thread.
TargetFields TargetScreen::targetFields() {
    TargetFields f;
    f.posName = s(posName_->text());
    for (int i = 0; i < 6; ++i)
        f.pose[i] = s(pose_[i]->text());
    f.posture = s(posture_->text());
    f.counter = s(counter_->text());
    f.rbcoord = s(rbcoord_->text());
    for (int i = 0; i < 4; ++i) {
        f.aux[i] = s(aux_[i]->text());
        f.curAux[i] = s(curAux_[i]->text());
    }
    for (int i = 0; i < 8; ++i)
        f.joints[i] = s(joints_[i]->text());
    f.useCC = useCC_->isChecked();
    f.linear = lnr_[0]->isChecked();
    f.linear2 = lnr_[1]->isChecked();
    return f;
}

void TargetScreen::errorBox(const std::string& text) {
    lost("a box or dialog opened");
    if (window_ && window_->MsgBox)
        window_->MsgBox->Popup_MsgBox(QStringLiteral("ERR!"), q(text));
}

void TargetScreen::showOk(const std::string& title, const std::string& text) {
    if (window_ && window_->MsgBox)
        window_->MsgBox->Popup_MsgBox(q(title), q(text));
}

// Without a window or message box nobody can be asked, and the answer is no.
bool TargetScreen::askYesNo(const std::string& title, const std::string& text) {
    if (!window_ || !window_->MsgBox)
        return false;
    return window_->MsgBox->Popup_MsgBox_Choice(q(title), q(text)) == QMessageBox::Yes;
}

void TargetScreen::showJoints(const std::array<double, 8>& j, int count) {
    // Only the first count fields are written, at most eight; the others keep their old text.
    for (int i = 0; i < count && i < 8; ++i)
        joints_[i]->setText(f3(j[i]));
}

void TargetScreen::showPose(const std::array<double, 6>& p, int posture, int flag,
                            long long counter, const std::array<double, 4>& a, bool aux8) {
    for (int i = 0; i < 6; ++i)
        pose_[i]->setText(f3(p[i]));
    posture_->setText(QString::number(posture));
    counter_->setText(q(counterText(counter)));
    // Without aux8, the coordinate flag and the four auxiliary fields keep what they showed
    // before.
    if (aux8) {
        rbcoord_->setText(QString::number(flag));
        for (int i = 0; i < 4; ++i)
            aux_[i]->setText(f3(a[i]));
    }
}

void TargetScreen::rollback() {
    if (window_)
        TeachingLink::rollback(*window_);
}

void TargetScreen::pathPage() {
    // Pages count from 0, so this is the fourth page of tchPosBox; reordering the form's pages
    // would show a different one.
    posBox_->setCurrentIndex(3);
}

int TargetScreen::currentRow() {
    return table_->currentItem() ? table_->currentRow() : -1;
}

}  // namespace pendant
