/*
 * Connects the posture, coordinate, tool and crossover-counter dialogs to the teaching page and
 * applies what the widget-free logic decides. The touch router's hooks open a dialog, a button
 * click goes through the matching logic function, and the result lands in a page field or in the
 * selected viewer cell. Which of the two is decided by the router's obj_target, which is cleared
 * once a cell has been written. Tool choices pass through tool_, which talks to the controller and
 * calls back into this object for error boxes and history. The counter dialog keeps its state in
 * shown_ and choice_ from Show_CC until Apply_CC.
 */
#include "ui/motion/SelectionScreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "base/History.h"
#include "device/Devices.h"
#include "motion/MotionState.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/Services.h"
#include "ui/kit/Shown.h"
#include "ui/kit/TextTarget.h"
#include "ui/kit/ToolField.h"
#include "ui/kit/TouchRouter.h"

namespace pendant {

namespace {

// The position here is the second index of joints_, and the letter is the end of the button's
// name, as in "J1_F".
const char kCounterLetters[3] = {'F', '0', '1'};
// Same order as the arrays of ToolLogic, X, Y, Z, Rz, Ry, Rx. Reordering one side alone would send
// values to the wrong axis.
const char* const kOffsetFields[6] = {"TchToolX",  "TchToolY",  "TchToolZ",
                                      "TchToolRz", "TchToolRy", "TchToolRx"};

void run(QDialog* d) {
    if (d)
        d->exec();
}

}  // namespace

namespace {

// The caller supplies the file callbacks and the robot lookup is set here. It is evaluated at each
// send, so a robot replaced in the meantime is picked up.
ToolIo withRobot(ToolIo io) {
    io.robot = [] { return motionState().rb(); };
    return io;
}

}  // namespace

// The QObject base is initialized before the members, so services->root is read before `services`
// is moved from. tool_ gets *this as its view and own_ as its offsets, and only stores their
// addresses here.
SelectionScreen::SelectionScreen(std::shared_ptr<const Services> services, ToolIo file)
    : QObject(services->root),
      services_(std::move(services)),
      tool_(*this, own_, withRobot(std::move(file))) {
    using forms::child;
    const TouchRouter::Dialogs& d = services_->touch->dialogs;
    QWidget* page = services_->form->teachingPage;
    viewer_ =
        child<QTableWidget>(services_->form->viewerPage, QStringLiteral("tchFileTblWgt_View"));
    posture_ = child<QLineEdit>(page, QStringLiteral("Tch_Target_Posture_1"));
    rbcoord_ = child<QLineEdit>(page, QStringLiteral("Tch_Target_Rbcoord"));
    counter_ = child<QLineEdit>(page, QStringLiteral("Tch_Target_Mt_1"));
    toolField_ = child<QLineEdit>(page, QStringLiteral("Tch_Select_Tool"));
    useCC_ = child<QCheckBox>(page, QStringLiteral("Tch_UseCC"));

    for (int n = 0; n <= 7; ++n)
        connect(child<QPushButton>(d.posture, QStringLiteral("Sel_Posture_%1").arg(n)),
                &QPushButton::clicked, this, [this, n] { Sel_Posture_clicked(n); });
    for (int n = 1; n <= 4; ++n)
        connect(child<QPushButton>(d.rbcoord, QStringLiteral("Sel_Rbcoord_%1").arg(n)),
                &QPushButton::clicked, this, [this, n] { Sel_Rbcoord_clicked(n); });
    for (int n = 0; n <= 8; ++n)
        connect(child<QPushButton>(d.tool, QStringLiteral("Sel_Tool_%1").arg(n)),
                &QPushButton::clicked, this, [this, n] { Sel_Tool_clicked(n); });
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 3; ++k) {
            const QString name =
                QStringLiteral("J%1_%2").arg(j + 1).arg(QLatin1Char(kCounterLetters[k]));
            QAbstractButton* b = child<QAbstractButton>(d.crossover, name);
            // Checkable, so that showChoice can display the choice. It uses setChecked, which does
            // not emit clicked, so redrawing does not call CC_Btn_clicked again.
            b->setCheckable(true);
            joints_[std::size_t(j)][std::size_t(k)] = b;
            connect(b, &QAbstractButton::clicked, this, [this, name] { CC_Btn_clicked(name); });
        }
    ccUseCC_ = child<QCheckBox>(d.crossover, QStringLiteral("Tch_UseCC"));
    connect(child<QPushButton>(d.crossover, QStringLiteral("OKBtn")), &QPushButton::clicked, this,
            [this] { Apply_CC(); });
    // toggled also fires when code changes the box, so Apply_CC reaches Teach_UseCC_changed
    // through setChecked, but only if the state really changes.
    connect(useCC_, &QCheckBox::toggled, this, [this](bool on) { Teach_UseCC_changed(on); });

    toolw = forms::loadFormAs<QDialog>(QStringLiteral("Tool_Setting_Box.ui"), services_->root);
    toolNoLbl_ = child<QLabel>(toolw, QStringLiteral("TchToolNoLbl"));
    for (std::size_t i = 0; i < 6; ++i)
        offsetFields_[i] = child<QLineEdit>(toolw, QString::fromLatin1(kOffsetFields[i]));
    connect(child<QPushButton>(toolw, QStringLiteral("TchToolSetOK")), &QPushButton::clicked, this,
            [this] { TchToolSetOK_clicked(); });
    connect(child<QPushButton>(toolw, QStringLiteral("TchToolSetCancel")), &QPushButton::clicked,
            this, [this] { TchToolSetCancel_clicked(); });

    if (TouchRouter* touch = services_->touch) {
        for (QLineEdit* e : offsetFields_)
            touch->watch(e);
        touch->hooks.posture = [touch] { run(touch->dialogs.posture); };
        touch->hooks.rbcoord = [touch] { run(touch->dialogs.rbcoord); };
        touch->hooks.tool = [touch] { run(touch->dialogs.tool); };
        // The counter dialog goes through Show_CC instead of run(), because its buttons must be
        // set from the current text before it opens.
        touch->hooks.crossover = [this] { Show_CC(); };
    }
    // toggled reports changes only, so the state at start has to be applied by hand.
    counter_->setEnabled(useCC_->isChecked());
}

const TouchRouter::Dialogs& SelectionScreen::dialogs() const {
    return services_->touch->dialogs;
}

// Teach_Tool_Set_Load refuses numbers below 1, so tool 0 is sent directly. sendTool does not use
// the offsets passed for it.
bool SelectionScreen::toolLoad(int n, int inForce) {
    if (n == 0) {
        ToolOffsets& o = tool_.offsets();
        return tool_.sendTool(0, o[0], inForce);
    }
    return Teach_Tool_Set_Load(n, inForce);
}

SelectionScreen::~SelectionScreen() = default;

// Both conditions are needed: the viewer can still be the target after its selection has gone, and
// the choice then goes to the page field.
bool SelectionScreen::cellTarget() const {
    return services_->touch->obj_target && services_->touch->obj_target.data() == viewer_ &&
           !viewer_->selectedItems().isEmpty();
}

// Clearing obj_target sends the next choice to the page field unless a target is set again.
// Closing the dialog ends the exec() that opened it.
void SelectionScreen::write(const SelectionWrite& s, QLineEdit* field, QDialog* dialog) {
    if (s.intoCell) {
        setTargetText(viewer_, s.text);
        services_->touch->obj_target = nullptr;
    } else {
        field->setText(s.text);
    }
    if (dialog)
        dialog->close();
}

void SelectionScreen::Sel_Posture_clicked(int n) {
    // The qualification is needed, since the plain name would find this member function.
    // cellTarget() must be asked before write(), which clears the target.
    const SelectionWrite s = pendant::Sel_Posture_clicked(n, cellTarget());
    write(s, posture_, dialogs().posture);
    history(QStringLiteral("posture"), QStringLiteral("Changed to"), QString::number(n));
}

void SelectionScreen::Sel_Rbcoord_clicked(int n) {
    const SelectionWrite s = pendant::Sel_Rbcoord_clicked(n, cellTarget());
    write(s, rbcoord_, dialogs().rbcoord);
    history(QStringLiteral("rbcoord"), QStringLiteral("Changed to"), QString::number(n));
}

void SelectionScreen::Sel_Tool_clicked(int n) {
    // The list goes first, so that the offset dialog does not stand over it.
    if (dialogs().tool)
        dialogs().tool->close();
    // This runs inside the list's own exec(), which returns only after the offset dialog opened
    // here has finished.
    Teach_Tool_Set_Open(n);
}

// Redraws all joints from choice_, so at most one button per joint is on, and none for a joint
// whose entry is 0.
void SelectionScreen::showChoice() {
    for (std::size_t j = 0; j < 6; ++j)
        for (std::size_t k = 0; k < 3; ++k)
            joints_[j][k]->setChecked(choice_[j] == kCounterLetters[k]);
}

void SelectionScreen::Show_CC() {
    const QString img = QStringLiteral("../image/Button_general/button_checkBox_%1.png");
    ccUseCC_->setStyleSheet(
        QStringLiteral("QCheckBox { font: bold 10pt \"esamanru\"; }"
                       "QCheckBox::indicator { width: 25px; height: 25px; }"
                       "QCheckBox::indicator:unchecked { image: url(%1); }"
                       "QCheckBox::indicator:checked { image: url(%2); }")
            .arg(img.arg(QStringLiteral("off")), img.arg(QStringLiteral("on"))));
    QDialog* d = dialogs().crossover;
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint |
                      Qt::WindowStaysOnTopHint);
    d->setGeometry(380, 214, 521, 373);
    ccUseCC_->setChecked(useCC_->isChecked());
    // Kept until Apply_CC, where joints without a choice take their character from it. Nothing is
    // written back before then.
    shown_ = cellTarget() ? targetText(viewer_) : counter_->text();
    choice_ = counterChoice(shown_);
    showChoice();
    d->exec();
}

// A click on a checked button switches it off in Qt, and the redraw switches it on again: with J3
// at 'F', clicking J3_F leaves 'F'. A choice can be changed this way but not cleared.
void SelectionScreen::CC_Btn_clicked(const QString& name) {
    counterButton(choice_, name);
    showChoice();
}

// The check box goes first, so a history entry about enabling or disabling precedes the one with
// the new text. If the dialog opened on "0x00F010" and J6_1 was clicked, "0x10F010" is written.
void SelectionScreen::Apply_CC() {
    useCC_->setChecked(ccUseCC_->isChecked());
    const QString text = counterText(choice_, shown_);
    if (cellTarget()) {
        setTargetText(viewer_, text);
        services_->touch->obj_target = nullptr;
    } else {
        counter_->setText(text);
    }
    dialogs().crossover->close();
    history(QStringLiteral("crossover counter"), QStringLiteral("Changed to"), text);
}

void SelectionScreen::Teach_UseCC_changed(bool checked) {
    history(QStringLiteral("crossover counter"),
            checked ? QStringLiteral("is enabled") : QStringLiteral("is disabled"), QString());
    counter_->setEnabled(checked);
}

// The number is derived from the field's text each time, so that text must name the tool the
// controller uses. sendTool goes back to this tool after a refusal.
int SelectionScreen::toolInForce() const {
    return toolFieldNumber(toolField_->text());
}

// A new field text arrives here only for tool 0 once the controller has accepted it. For tools 1
// to 8 the dialog is filled first, and exec() then blocks until it closes.
void SelectionScreen::Teach_Tool_Set_Open(int n) {
    const ToolOpen o = tool_.Teach_Tool_Set_Open(n, toolInForce());
    if (o.toolField)
        toolField_->setText(*o.toolField);
    if (!o.dialog)
        return;
    toolNoLbl_->setText(o.label);
    for (std::size_t i = 0; i < 6; ++i)
        offsetFields_[i]->setText(o.fields[i]);
    toolw->setGeometry(510, 270, 260, 320);
    toolw->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint |
                          Qt::WindowStaysOnTopHint);
    toolw->exec();
}

void SelectionScreen::TchToolSetOK_clicked() {
    std::array<QString, 6> fields;
    for (std::size_t i = 0; i < 6; ++i)
        fields[i] = offsetFields_[i]->text();
    const ToolOk ok = tool_.TchToolSetOK_clicked(fields, toolInForce());
    // Set even when saving the file failed, because the controller is already using the new tool.
    if (ok.toolField)
        toolField_->setText(*ok.toolField);
    // Stays open after a bad field or a refused send, with the typed values still there to
    // correct.
    if (ok.close)
        toolw->close();
}

void SelectionScreen::TchToolSetCancel_clicked() {
    tool_.TchToolSetCancel_clicked();
    toolw->close();
}

// Leaves the tool field as it is, whatever the result.
bool SelectionScreen::Teach_Tool_Set_Load(int n, int inForce) {
    return tool_.Teach_Tool_Set_Load(n, inForce);
}

void SelectionScreen::errorBox(const QString& title, const QString& text) {
    // Over the offset dialog, which stays on top, while it is open.
    services_->messages.error(title, text, toolw && toolw->isVisible() ? toolw : nullptr);
}

// Serves both tool_, through ToolView, and the handlers here. The parts are joined by spaces into
// one entry, such as "tool Changed to 3".
void SelectionScreen::history(const QString& a, const QString& b, const QString& c) {
    services_->history.add(a + QLatin1Char(' ') + b + QLatin1Char(' ') + c);
}

}  // namespace pendant
