#include "ui/kit/Keyboards.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/forms/FormLoader.h"
#include "ui/kit/TextTarget.h"

namespace pendant {

namespace {

// A password never takes Hangul: the operator could not see which jamo went in.
bool isPassword(const QObject* target) {
    const auto* line = qobject_cast<const QLineEdit*>(target);
    return line && line->echoMode() != QLineEdit::Normal;
}

}  // namespace

KeyboardBase::KeyboardBase(const QString& form, const QRect& geometry, QWidget* parent)
    : QObject(parent), geometry_(geometry) {
    dialog_ = forms::loadFormAs<QDialog>(form, parent);
    dialog_->setGeometry(geometry_);
    Keyboard_init();
}

QPushButton* KeyboardBase::key(const QString& suffix) const {
    return forms::child<QPushButton>(dialog_, QStringLiteral("keyboard_pushButton_") + suffix);
}

void KeyboardBase::Keyboard_init() {
    QStringList keys;
    for (int l = 0; l < KeyInput::kLetters; ++l) {
        const QString name(QLatin1Char(char('a' + l)));
        letters_ << key(name);
        keys << name;
    }
    for (int d = 0; d <= 9; ++d)
        keys << QString::number(d);
    keys << QStringLiteral("dot") << QStringLiteral("comma") << QStringLiteral("space")
         << QStringLiteral("bs") << QStringLiteral("symbols") << QStringLiteral("lang");
    for (const QString& name : keys)
        connect(key(name), &QPushButton::clicked, this, [this, name] { press(name); });
    QPushButton* caps = key(QStringLiteral("caps"));
    caps->setCheckable(true);
    connect(caps, &QPushButton::clicked, this,
            [this](bool checked) { press(QStringLiteral("caps"), checked); });
    key(QStringLiteral("symbols"))->setCheckable(true);
    key(QStringLiteral("lang"))->setCheckable(true);
    connect(key(QStringLiteral("enter")), &QPushButton::clicked, this, [this] { enterKey(); });
    refreshKeys();
}

void KeyboardBase::press(const QString& name, bool checked) {
    // A hardware keyboard or an input method may have changed the field meanwhile: that text
    // is what the keys go on from.
    if (destination() != input_.text())
        input_.start(destination());
    input_.press(name, checked);
    if (destination() != input_.text())
        setDestination(input_.text());
    refreshKeys();
}

void KeyboardBase::refreshKeys() {
    for (int l = 0; l < letters_.size(); ++l)
        letters_[l]->setText(input_.letterCaption(l));
    key(QStringLiteral("caps"))->setChecked(input_.capsState() == 1);
    QPushButton* symbols = key(QStringLiteral("symbols"));
    symbols->setChecked(input_.symbolState() == 1);
    symbols->setText(input_.symbolsCaption());
    QPushButton* lang = key(QStringLiteral("lang"));
    lang->setText(KeyInput::languageCaption());
    lang->setChecked(input_.hangul());
    lang->setVisible(input_.hangulAllowed());
}

void KeyboardBase::startInput(bool hangul) {
    input_.allowHangul(hangul);
    input_.start(destination());
    refreshKeys();
}

void KeyboardBase::finishInput() {
    input_.finish();
}

void KeyboardBase::type(const QString& text) {
    if (destination() != input_.text())
        input_.start(destination());
    input_.type(text);
    setDestination(input_.text());
}

int KeyboardBase::runModal() {
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    dialog_->setGeometry(geometry_);
    return dialog_->exec();
}

Keyboard::Keyboard(QWidget* parent)
    : KeyboardBase(QStringLiteral("keyboard.ui"), kGeometry, parent) {
    connect(key(QStringLiteral("ESC")), &QPushButton::clicked, dialog_, &QDialog::reject);
}

int Keyboard::run(QObject* target) {
    target_ = target;
    startInput(!isPassword(target));
    const int result = runModal();
    finishInput();
    return result;
}

QString Keyboard::destination() const {
    return targetText(target_.data());
}

void Keyboard::setDestination(const QString& text) {
    if (QObject* t = target_.data())
        setTargetText(t, text);
}

void Keyboard::enterKey() {
    finishInput();
    dialog_->accept();
}

Keyboard_qline::Keyboard_qline(QWidget* parent)
    : KeyboardBase(QStringLiteral("keyboard_qline.ui"), kGeometry, parent) {
    line_ = forms::child<QLineEdit>(dialog_, QStringLiteral("keyboard_qline"));
    connect(key(QStringLiteral("ESC")), &QPushButton::clicked, this, [this] {
        line_->clear();
        dialog_->reject();
    });
    // A hardware keyboard's Return (or an input method's commit and Return) ends like Enter.
    connect(line_, &QLineEdit::returnPressed, this, [this] { enterKey(); });
}

bool Keyboard_qline::run(QObject* target) {
    target_ = target;
    wrote_ = false;
    line_->setText(targetText(target));
    startInput(!isPassword(target));
    runModal();
    return wrote_;
}

QString Keyboard_qline::destination() const {
    return line_->text();
}

void Keyboard_qline::setDestination(const QString& text) {
    line_->setText(text);
}

void Keyboard_qline::enterKey() {
    finishInput();
    if (QObject* t = target_.data())
        wrote_ = setTargetText(t, line_->text());
    line_->clear();
    dialog_->accept();
}

Memo_Keyboard::Memo_Keyboard(QWidget* parent)
    : KeyboardBase(QStringLiteral("keyboard_memo.ui"), kGeometry, parent) {
    edit_ = forms::child<QTextEdit>(dialog_, QStringLiteral("memoEdit"));
    dialog_->setWindowTitle(QStringLiteral("Keyboard - Memo"));
    dialog_->setFixedSize(kGeometry.size());
    connect(key(QStringLiteral("OK")), &QPushButton::clicked, this, [this] {
        finishInput();
        if (QTextEdit* memo = memo_.data()) {
            memo->setPlainText(edit_->toPlainText());
            wrote_ = true;
        }
        dialog_->accept();
    });
    connect(key(QStringLiteral("Cancel")), &QPushButton::clicked, dialog_, &QDialog::reject);
}

bool Memo_Keyboard::run(QTextEdit* memo) {
    memo_ = memo;
    wrote_ = false;
    edit_->setPlainText(memo ? memo->toPlainText() : QString());
    startInput();
    runModal();
    return wrote_;
}

QString Memo_Keyboard::destination() const {
    return edit_->toPlainText();
}

void Memo_Keyboard::setDestination(const QString& text) {
    edit_->setPlainText(text);
    edit_->moveCursor(QTextCursor::End);
}

void Memo_Keyboard::enterKey() {
    type(QStringLiteral("\n"));
}

}  // namespace pendant
