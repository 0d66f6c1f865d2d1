/*
 * Connects the teaching page's move, path-check and target-list widgets to the shared jog core and
 * shows on them what the core reports back. Presses go through the hold-to-run helper to the
 * core's moves or path check, while list edits change the core's list first and the table is then
 * refilled from it. Reports such as status, armed and selectRow are posted to the screen;
 * callbacks that read or fill fields, or ask a question, touch widgets within the call and so must
 * be made on the main thread. The screen is attached to the core for its whole life, and its
 * destructor ends a held press before it detaches.
 */
#include "ui/motion/TargetScreen.h"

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
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/HoldToRun.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/PostToScreen.h"
#include "ui/kit/Services.h"
#include "ui/motion/AddTargetDialog.h"

namespace pendant {

namespace {

// Indexed by the TwoStage value, like kIdleText, kArmedText and twoStage_. Slots 2 and 3 are also
// used by number as the path-check buttons, so a new order here needs the same change in wire(),
// the destructor and the enum.
const char* kTwoStageNames[5] = {"tchMoveToHome", "tchMoveToEncReset", "tchRunTarget_Cycle",
                                 "tchRunTarget_Step", "tchMoveToHandAlign"};
const char* kIdleText[5] = {"\n\n\nHome\nPosition", "\n\n\nEncoder\nReset Position", "Cycle",
                            "Step", "\n\n\nHand\nAlignment"};
// Entry i must belong to the same button as kIdleText[i], because armed() picks from one table or
// the other with the same index.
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

template <class F>
void TargetScreen::post(F&& f) {
    // The callable may run after the caller has returned, so callers capture converted copies by
    // value and not the string references they were given.
    postToScreen(this, std::forward<F>(f));
}

// The base class reads services->root before the parameter is moved from. After that only the
// member services_ is valid, which is why hold_ is taken from it; this relies on services_ being
// declared before hold_.
TargetScreen::TargetScreen(std::shared_ptr<const Services> services, std::shared_ptr<jog> core)
    : QObject(services->root),
      services_(std::move(services)),
      hold_(services_->holdToRun),
      core_(std::move(core)) {
    QWidget* form = services_->form->tchRecordTable->window();
    using forms::child;
    table_ = services_->form->tchRecordTable;
    posBox_ = child<QStackedWidget>(form, "tchPosBox");
    posName_ = child<QLineEdit>(form, "tchFilePosName");
    // This order fixes the meaning of the pose indexes: 3 is Rz and 5 is Rx, so p[3] in showPose()
    // lands in Tch_Target_Rz.
    const char* pose[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    for (int i = 0; i < 6; ++i)
        pose_[i] = child<QLineEdit>(form, QStringLiteral("Tch_Target_") + pose[i]);
    posture_ = child<QLineEdit>(form, "Tch_Target_Posture_1");
    counter_ = child<QLineEdit>(form, "Tch_Target_Mt_1");
    rbcoord_ = child<QLineEdit>(form, "Tch_Target_Rbcoord");
    // Object names count from 1 and the arrays from 0: i = 0 finds Tch_Target_Aux1 and
    // Tch_Cur_Aux1.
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

    moveButtons_[0] = child<QAbstractButton>(form, "tchMoveToBtn");
    moveButtons_[1] = child<QAbstractButton>(form, "tchMoveBackToBtn");
    // The core is handed a plain pointer, so the destructor has to attach null before this object
    // is gone.
    core_->attach(static_cast<MoveView*>(this));
    wire();
}

TargetScreen::~TargetScreen() {
    // A move or path check held while the screen goes ends here.
    if (QAbstractButton* b = heldButton()) {
        // The loss must go to the engine that received the press: Cycle and Step were wired to
        // path, the other buttons to moves.
        if (b == twoStage_[2] || b == twoStage_[3])
            core_->path.pressLost(PressEnd::WindowClosed);
        else
            core_->moves.pressLost(PressEnd::WindowClosed);
    }
    // Detaching comes after pressLost(), so that anything the core reports while it ends the press
    // still has a view to go to.
    core_->attach(static_cast<MoveView*>(nullptr));
}

QAbstractButton* TargetScreen::heldButton() const {
    // hold_ is a QPointer and turns null by itself if the helper is destroyed before this screen.
    if (!hold_)
        return nullptr;
    for (QAbstractButton* b : twoStage_)
        if (hold_->held() == b)
            return b;
    for (QAbstractButton* b : moveButtons_)
        if (hold_->held() == b)
            return b;
    // Also reached when the helper holds a button that belongs to another screen, so null does not
    // mean that nothing is pressed.
    return nullptr;
}

bool TargetScreen::aux() const {
    // Read afresh on each call, so a change of the flag counts from the next list edit.
    return motionState().use_aux;
}

void TargetScreen::wire() {
    QWidget* form = table_->window();
    using forms::child;
    hold(moveButtons_[0], &MoveTo::Teach_movetobutton_pressed,
         &MoveTo::Teach_movetobutton_released);
    hold(moveButtons_[1], &MoveTo::Teach_movebacktobutton_pressed,
         &MoveTo::Teach_movebacktobutton_released);
    hold(twoStage_[0], &MoveTo::Teach_MoveToHome_pressed, &MoveTo::Teach_MoveToHome_released);
    hold(twoStage_[1], &MoveTo::Teach_MoveToEncReset_pressed,
         &MoveTo::Teach_MoveToEncReset_released);
    hold(twoStage_[4], &MoveTo::Teach_MoveToHandAlign_pressed,
         &MoveTo::Teach_MoveToHandAlign_released);
    // The two path-check buttons share the twoStage_ array with the moves but take their handlers
    // from PathCheck, hence holdPath().
    holdPath(twoStage_[2], &PathCheck::Teach_run_target_Cycle_pressed,
             &PathCheck::Teach_run_target_Cycle_released);
    holdPath(twoStage_[3], &PathCheck::Teach_run_target_Step_pressed,
             &PathCheck::Teach_run_target_Step_released);
    for (QAbstractButton* b : twoStage_) {
        b->setCheckable(true);
        // The logic decides the checked state; a click must not toggle it.
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            // By the time clicked arrives, Qt has already toggled the button. Clicking one that is
            // not armed leaves it checked, and setChecked(false) takes that back.
            for (int i = 0; i < 5; ++i)
                if (twoStage_[i] == b)
                    b->setChecked(core_->buttons.isArmed(static_cast<TwoStage>(i)));
        });
    }
    // Up, down and remove act as soon as the finger lands. Clearing the list waits for clicked,
    // which needs the release to happen on the button as well.
    connect(child<QAbstractButton>(form, "tchUpTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_up_target);
    connect(child<QAbstractButton>(form, "tchDownTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_down_target);
    connect(child<QAbstractButton>(form, "tchRemoveTarget"), &QAbstractButton::pressed, this,
            &TargetScreen::Teach_remove_target);
    connect(child<QAbstractButton>(form, "tchRecordClrBtn"), &QAbstractButton::clicked, this,
            &TargetScreen::Teach_target_list_clear);
    table_->setColumnCount(kRecordColumns);
}

void TargetScreen::hold(QAbstractButton* b, void (MoveTo::*press)(), void (MoveTo::*release)()) {
    // The callbacks hold the core and not this screen, so they stay valid in the helper even after
    // the screen is destroyed.
    std::shared_ptr<jog> core = core_;
    HoldEngine e;
    e.press = [core, press] { (core->moves.*press)(); };
    e.release = [core, release] { (core->moves.*release)(); };
    e.confirm = [core] { core->confirmPress(); };
    e.lost = [core](PressEnd why) { core->moves.pressLost(why); };
    // Without a helper the button is left unwired and a press starts nothing.
    if (hold_)
        hold_->wire(b, e);
}

void TargetScreen::holdPath(QAbstractButton* b, void (PathCheck::*press)(),
                            void (PathCheck::*release)()) {
    // Differs from hold() in sending press, release and loss to core->path. Confirming goes to the
    // same core->confirmPress() for both kinds of button.
    std::shared_ptr<jog> core = core_;
    HoldEngine e;
    e.press = [core, press] { (core->path.*press)(); };
    e.release = [core, release] { (core->path.*release)(); };
    e.confirm = [core] { core->confirmPress(); };
    e.lost = [core](PressEnd why) { core->path.pressLost(why); };
    if (hold_)
        hold_->wire(b, e);
}

// ---- the target list ------------------------------------------------------------------------

void TargetScreen::refreshTable() {
    const auto rows = core_->list.rows();
    table_->setColumnCount(kRecordColumns);
    // Surplus rows are dropped together with their items, and added rows start with null items,
    // which the loop below fills in.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        table_->setRowHeight(r, 50);
        for (int c = 0; c < kRecordColumns; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            // Existing items are reused and only their text changes. A new item belongs to the
            // table once setItem() has taken it.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                table_->setItem(r, c, item);
            }
            item->setText(q(rows[r][c]));
        }
    }
    // Wide enough for what the rows hold: the list scrolls sideways rather than clip a cell.
    for (int c = 0; c < kRecordColumns; ++c) {
        // Columns grow but never shrink here: with 80 before, contents needing 60 are set back to
        // 80, while contents needing 120 keep 120.
        const int before = table_->columnWidth(c);
        table_->resizeColumnToContents(c);
        if (table_->columnWidth(c) < before)
            table_->setColumnWidth(c, before);
    }
}

void TargetScreen::Teach_add_target_tchReplacePage() {
    std::string error;
    const bool joint = core_->mode == MODE_JNTMOVE;
    const auto row = rowFromFields(targetFields(), joint, aux(), core_->list.size(), &error);
    // The row is built completely before the list is touched, so a field that is not a number
    // leaves both list and table as they were. The operator sees a general message and the log
    // gets the detail.
    if (!row) {
        errorBox("Target Position Error");
        LOG_WARNING("Teach_add_target_tchReplacePage: {} is not a number", error);
        return;
    }
    core_->list.add(*row);
    refreshTable();
}

void TargetScreen::openAddTarget() {
    // Nothing is added yet; a row from the dialog enters the list through addTarget().
    emit addTargetDialogWanted(aux());
}

void TargetScreen::addTarget(const TargetRow& row) {
    core_->list.add(row);
    refreshTable();
}

void TargetScreen::Teach_up_target() {
    // No current item gives -1, which the list has to refuse. Row and column are read before the
    // refresh, because they are needed afterwards to restore the cell.
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const int c = table_->currentColumn();
    if (!core_->list.up(r, aux())) {
        std::fprintf(stderr, "Teach_up_target: no row to move up\n");
        return;
    }
    refreshTable();
    // The refresh rewrites texts in place, so the current cell would stay at r. Moving it to r - 1
    // keeps it on the same target, and a second press moves that target further: from row 3 to 2,
    // then to 1.
    table_->setCurrentCell(r - 1, c);
}

void TargetScreen::Teach_down_target() {
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const int c = table_->currentColumn();
    if (!core_->list.down(r, aux())) {
        std::fprintf(stderr, "Teach_down_target: no row to move down\n");
        return;
    }
    refreshTable();
    // The mirror of moving up: the target now sits at r + 1, and the current cell follows it in
    // the same column.
    table_->setCurrentCell(r + 1, c);
}

void TargetScreen::Teach_remove_target() {
    const int r = table_->currentItem() ? table_->currentRow() : -1;
    const auto index = core_->list.remove(r, aux());
    // Only an empty optional means that nothing was removed; index 0 is a valid result. The index
    // is passed to the path check and then used as the row to select.
    if (!index) {
        std::fprintf(stderr, "Teach_remove_target: no current row\n");
        return;
    }
    core_->path.listChanged(*index);
    refreshTable();
    // If the last target was removed the table has no rows, and the range test in selectRow()
    // leaves the current cell alone.
    selectRow(*index);
}

void TargetScreen::Teach_target_list_clear() {
    core_->list.clear();
    core_->path.listChanged(0);
    refreshTable();
    selectRow(0);
}

// ---- MoveView -------------------------------------------------------------------------------

void TargetScreen::status(const std::string& text) {
    post([this, t = q(text)] { services_->status.show(t); });
}

void TargetScreen::alarm() {
    // Runs on the caller's thread, unlike status() and history(), which are posted.
    Device_Toggle();
}

void TargetScreen::history(const std::string& entry) {
    post([this, e = q(entry)] { services_->history.add(e); });
}

void TargetScreen::armed(TwoStage button, bool on) {
    (void)on;
    // The logic's state when the change is applied, not when it was posted: a worker's
    // change may arrive after a later one made on the main thread.
    post([this, i = static_cast<int>(button)] {
        // If a worker posts "armed" and the main thread disarms before that is applied, both
        // updates read false here and the button ends with its idle text.
        const bool armedNow = core_->buttons.isArmed(static_cast<TwoStage>(i));
        QAbstractButton* b = twoStage_[i];
        b->setText(QLatin1String(armedNow ? kArmedText[i] : kIdleText[i]));
        b->setChecked(armedNow);
    });
}

void TargetScreen::selectRow(int r) {
    post([this, r] {
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The range is tested when the change is applied, as the table may have shrunk since it
        // was posted. The current cell is set as well as the selection, because the list buttons
        // work on the current row.
        if (r >= 0 && r < table_->rowCount()) {
            table_->setCurrentCell(r, 0);
            table_->selectRow(r);
        }
    });
}

void TargetScreen::notice(const std::string& title, const std::string& text) {
    // Posted, whereas showOk() opens its box within the call.
    post([this, t = q(title), x = q(text)] { services_->messages.ok(t, x); });
}

TargetFields TargetScreen::targetFields() {
    // Texts are taken as they stand, without parsing; a bad number is found later, when a row is
    // built from them.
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
    services_->messages.ok(QStringLiteral("ERR!"), q(text));
}

void TargetScreen::showOk(const std::string& title, const std::string& text) {
    services_->messages.ok(q(title), q(text));
}

bool TargetScreen::askYesNo(const std::string& title, const std::string& text) {
    return services_->messages.ask(q(title), q(text));
}

void TargetScreen::showJoints(const std::array<double, 8>& j, int count) {
    // Fields beyond count keep their old text: a count of 6 leaves J7 and J8 untouched. The second
    // test guards the eight-element arrays against a larger count.
    for (int i = 0; i < count && i < 8; ++i)
        joints_[i]->setText(f3(j[i]));
}

void TargetScreen::showPose(const std::array<double, 6>& p, int posture, int flag,
                            long long counter, const std::array<double, 4>& a, bool aux8) {
    for (int i = 0; i < 6; ++i)
        pose_[i]->setText(f3(p[i]));
    posture_->setText(QString::number(posture));
    counter_->setText(q(counterText(counter)));
    // Without aux8 the coordinate-system and auxiliary fields keep what they showed before, and
    // flag and a are ignored.
    if (aux8) {
        rbcoord_->setText(QString::number(flag));
        for (int i = 0; i < 4; ++i)
            aux_[i]->setText(f3(a[i]));
    }
}

void TargetScreen::rollback() {
    emit teachingRollbackWanted();
}

void TargetScreen::pathPage() {
    // The page is chosen by its position in the stack, so adding or moving pages in the form
    // before it changes what this shows.
    posBox_->setCurrentIndex(3);
}

int TargetScreen::currentRow() {
    return table_->currentItem() ? table_->currentRow() : -1;
}

}  // namespace pendant
