#include "ui/kit/KeyPad.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "teach/DataTable.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/TextTarget.h"

namespace pendant {

namespace keypad {

std::optional<QString> negated(const QString& text) {
    const std::string s = text.toStdString();
    if (text.contains(QLatin1Char('.'))) {
        const std::optional<double> v = parseDecimal(s);
        if (!v)
            return std::nullopt;
        const double n = *v == 0.0 ? 0.0 : -*v;
        return QString::fromStdString(formatReal(n));
    }
    const std::optional<std::int64_t> v = parseDecimalInteger(s);
    if (!v || *v == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return QString::number(-*v);
}

bool accepts(const QString& text) {
    return parseDecimal(text.toStdString()).has_value();
}

}  // namespace keypad

KeyPad::KeyPad(QWidget* parent) : QObject(parent) {
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("keypad.ui"), parent);
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    line_ = forms::child<QLineEdit>(dialog_, QStringLiteral("q_lineEdit"));
    using forms::child;
    for (int d = 0; d <= 9; ++d) {
        auto* b = child<QPushButton>(dialog_, QStringLiteral("num_pushButton_%1").arg(d));
        connect(b, &QPushButton::clicked, this, [this, b] { key(b->text()); });
    }
    auto* dot = child<QPushButton>(dialog_, QStringLiteral("dot_pushButton"));
    connect(dot, &QPushButton::clicked, this, [this, dot] { key(dot->text()); });
    const auto wire = [this](const char* name, void (KeyPad::*fn)()) {
        connect(child<QPushButton>(dialog_, QLatin1String(name)), &QPushButton::clicked, this,
                [this, fn] { (this->*fn)(); });
    };
    wire("del_pushButton", &KeyPad::del);
    wire("clear_pushButton", &KeyPad::clear);
    wire("pm_pushButton", &KeyPad::pm);
    wire("enter_pushButton", &KeyPad::enter);
    wire("cancel_pushButton", &KeyPad::cancel);
}

KeyPad::~KeyPad() = default;

bool KeyPad::run(QObject* target, const QRect& geometry) {
    target_ = target;
    wrote_ = false;
    dialog_->setGeometry(geometry);
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    line_->setText(targetText(target));
    dialog_->exec();
    return wrote_;
}

void KeyPad::key(const QString& caption) {
    line_->setText(line_->text() + caption);
}

void KeyPad::del() {
    QString t = line_->text();
    t.chop(1);
    line_->setText(t);
}

void KeyPad::clear() {
    line_->clear();
}

void KeyPad::pm() {
    if (const std::optional<QString> n = keypad::negated(line_->text()))
        line_->setText(*n);
}

void KeyPad::enter() {
    const QString text = line_->text();
    if (!keypad::accepts(text)) {
        MsgBox box(dialog_);
        box.Popup_MsgBox(kTitle, kNotANumber);
        return;
    }
    QObject* target = target_.data();
    if (target && setTargetText(target, text)) {
        wrote_ = true;
        emit entered(target, text);
    }
    dialog_->accept();
}

void KeyPad::cancel() {
    dialog_->reject();
}

}  // namespace pendant
