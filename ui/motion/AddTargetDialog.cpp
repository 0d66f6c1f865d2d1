/*
 * Shows one taught point in a modal form and passes a target row to a callback when the user
 * confirms. The constructor loads the form, connects the buttons and fills the fields through
 * AT_Open; exec then runs it. OK reads the shared working set again, so its current row must stay
 * on the same point while the dialog is open. The radio buttons add the choice of position or
 * joint and of linear or PTP, and a joint target rules out linear.
 */
#include "ui/motion/AddTargetDialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "base/Log.h"
#include "teach/WorkingSet.h"
#include "ui/forms/FormLoader.h"

namespace pendant {

namespace {

// The sheet names %1 six times, and the single arg call replaces them all with the resolved path
// prefix; each rule then adds its own ending, such as "checked.png".
QString radioLook() {
    const QString img = QStringLiteral("../image/QRadioButton/QRadiobutton_");
    return QStringLiteral(
               "QRadioButton { font: 14pt \"esamanru\"; font-weight: bold; min-height: 40px; "
               "max-height: 40px; min-width: 75px; max-width: 75px; }"
               "QRadioButton:hover { background-color: #4472C4; }"
               "QRadioButton::indicator { width: 25px; height: 25px; }"
               "QRadioButton::indicator:unchecked { image: url(%1unchecked.png); }"
               "QRadioButton::indicator:unchecked:hover { image: url(%1unchecked_hover.png); }"
               "QRadioButton::indicator:unchecked:pressed { image: url(%1unchecked_pressed.png); }"
               "QRadioButton::indicator:checked { image: url(%1checked.png); }"
               "QRadioButton::indicator:checked:hover { image: url(%1checked_hover.png); }"
               "QRadioButton::indicator:checked:pressed { image: url(%1checked_pressed.png); }")
        .arg(forms::resolveImage(img));
}

const QString kButtonLook = QStringLiteral(
    "QPushButton { background-color: #203864; color: white; font: 20pt \"esamanru\"; "
    "font-weight: bold; border-radius: 5px; }"
    "QPushButton:pressed { background-color: #4472C4; }");

// Rounds to three decimals and keeps trailing zeros: 12.34567 gives "12.346" and 0 gives "0.000".
QString f3(double v) {
    return QString::asprintf("%0.3f", v);
}

}  // namespace

Add_Target_Dialog::Add_Target_Dialog(QWidget* parent, std::shared_ptr<tempTeachData> td,
                                     const QString& posName, bool aux,
                                     std::function<void(const TargetRow&)> onAdd)
    : QObject(parent), td_(std::move(td)), aux_(aux), onAdd_(std::move(onAdd)) {
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("Add_Target.ui"), parent);
    dialog_->setGeometry(435, 95, 410, 710);
    dialog_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog_->setModal(true);
    using forms::child;
    pos_ = child<QRadioButton>(dialog_, "AT_Radiobtn_Pos");
    jnt_ = child<QRadioButton>(dialog_, "AT_Radiobtn_Jnt");
    linear_ = child<QRadioButton>(dialog_, "AT_Radiobtn_Linear");
    ptp_ = child<QRadioButton>(dialog_, "AT_Radiobtn_PTP");
    connect(child<QPushButton>(dialog_, "AT_Btn_OK"), &QPushButton::clicked, this,
            &Add_Target_Dialog::AT_Btn_OK_clicked);
    connect(child<QPushButton>(dialog_, "AT_Btn_Cancel"), &QPushButton::clicked, this,
            &Add_Target_Dialog::AT_Btn_Cancel_clicked);
    connect(pos_, &QRadioButton::clicked, this, &Add_Target_Dialog::AT_Radiobtn_Pos_clicked);
    connect(jnt_, &QRadioButton::clicked, this, &Add_Target_Dialog::AT_Radiobtn_Jnt_clicked);
    // 0 stands for linear and 1 for PTP. Starting at 1 agrees with AT_Open, which checks PTP for
    // both kinds of point.
    last_radiobtn_path = 1;
    child<QLabel>(dialog_, "AT_PosName")->setText(posName);
    // Comes last because it uses the radio button pointers set above.
    AT_Open();
}

Add_Target_Dialog::~Add_Target_Dialog() {
    delete dialog_;
}

bool Add_Target_Dialog::selectPoint(tempTeachData& td, int source) {
    // A negative row is refused before the working set is asked. Other bad rows show up as an
    // exception from setCurIndex, which is logged and turned into false.
    if (source < 0)
        return false;
    try {
        td.setCurIndex(source);
        return true;
    } catch (const std::exception& e) {
        LOG_WARNING("add target: {}", e.what());
        return false;
    }
}

int Add_Target_Dialog::exec() {
    // Blocks until the dialog closes. Both buttons end in close(), which QDialog treats as a
    // rejection, so the returned code does not tell OK from Cancel; the callback does.
    return dialog_->exec();
}

void Add_Target_Dialog::AT_Open() {
    using forms::child;
    const TeachPoint p = teachPointOf(*td_);
    // A point with data type 2 opens as a joint target. Linear is then made uncheckable, so PTP is
    // the only path left until the position button is clicked.
    if (p.dataType == 2) {
        jnt_->setChecked(true);
        ptp_->setChecked(true);
        linear_->setCheckable(false);
    } else {
        pos_->setChecked(true);
        ptp_->setChecked(true);
    }
    const char* auxNames[] = {"Aux1", "Aux2", "Aux3", "Aux4", "J7", "J8"};
    // The six fields draw on two arrays: i = 0 to 3 reads aux[0] to aux[3], while i = 4 and 5 read
    // joints[6] and joints[7], shown as J7 and J8. Without auxiliary axes the fields are disabled
    // and keep the text from the form.
    for (int i = 0; i < 6; ++i) {
        const QString n = QLatin1String(auxNames[i]);
        child<QLabel>(dialog_, "AT_Label_" + n)->setEnabled(aux_);
        auto* field = child<QLineEdit>(dialog_, "AT_Target_" + n);
        field->setEnabled(aux_);
        if (aux_)
            field->setText(f3(i < 4 ? p.aux[i] : p.joints[2 + i]));
    }
    // The order must match the layout of `pose`, where index 3 is Rz and index 5 is Rx.
    const char* pose[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    for (int i = 0; i < 6; ++i) {
        child<QLineEdit>(dialog_, QStringLiteral("AT_Target_") + pose[i])->setText(f3(p.pose[i]));
        child<QLineEdit>(dialog_, QStringLiteral("AT_Target_J%1").arg(i + 1))
            ->setText(f3(p.joints[i]));
    }
    child<QPushButton>(dialog_, "AT_Btn_OK")->setStyleSheet(kButtonLook);
    child<QPushButton>(dialog_, "AT_Btn_Cancel")->setStyleSheet(kButtonLook);
    const QString look = radioLook();
    for (QRadioButton* b : {pos_, jnt_, linear_, ptp_})
        b->setStyleSheet(look);
}

void Add_Target_Dialog::AT_Radiobtn_Pos_clicked() {
    // Has to come before the check below, since Qt ignores setChecked on a button that is not
    // checkable.
    linear_->setCheckable(true);
    (last_radiobtn_path == 0 ? linear_ : ptp_)->setChecked(true);
}

void Add_Target_Dialog::AT_Radiobtn_Jnt_clicked() {
    // Saves the path only while linear can still be chosen. With linear checked, the first click
    // on joint stores 0; a second click skips this line, so the 0 survives and a click on position
    // brings linear back.
    if (linear_->isCheckable())
        last_radiobtn_path = linear_->isChecked() ? 0 : 1;
    ptp_->setChecked(true);
    linear_->setCheckable(false);
}

void Add_Target_Dialog::AT_Btn_OK_clicked() {
    // The row is built at this moment from the working set and the radio buttons, and the callback
    // runs while the dialog is still open. With no callback set, OK merely closes it.
    if (onAdd_)
        onAdd_(rowFromPoint(teachPointOf(*td_), pos_->isChecked(), linear_->isChecked(), aux_));
    dialog_->close();
}

void Add_Target_Dialog::AT_Btn_Cancel_clicked() {
    dialog_->close();
}

}  // namespace pendant
