/*
 * Implements three on-screen keyboards over one shared set of key connections. A character key or
 * backspace reads the whole text through destination(), changes its end and stores it again
 * through setDestination(). The subclasses decide where that text lives: Keyboard edits the target
 * directly, while the other two edit a field of their own and copy it to the target on Enter or
 * OK. Each run() sets its target first and then blocks in runModal() until the dialog closes.
 */
#include "ui/Keyboards.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/TextTarget.h"
#include "ui/forms/FormLoader.h"

namespace pendant {

namespace {

// Symbol state captions of the letter keys a..z.
const char* const kSymbols[KeyLayout::kLetters] = {"~", ">",  "\\", "+", "#", "-", "=", ":", "*",
                                                   ";", "\"", "'",  "/", "?", "(", ")", "!", "$",
                                                   "`", "%",  "&&", "<", "@", "_", "^", "|"};

}  // namespace

// The index is not checked, so it must lie in 0..25. Letter 20, the u key, gives "&&".
QString KeyLayout::symbolCaption(int letter) {
    return QString::fromLatin1(kSymbols[letter]);
}

QString KeyLayout::letterCaption(int letter) const {
    // Symbols win over caps, but the caps state is kept: letter 1 shows ">" in symbol state and
    // goes back to "B" afterwards if caps is still on.
    if (symbols_ == 1)
        return symbolCaption(letter);
    const QChar c(QLatin1Char(char('a' + letter)));
    return caps_ == 1 ? QString(c.toUpper()) : QString(c);
}

QString KeyLayout::typed(const QString& caption) {
    // Qt shows "&&" in a button caption as one "&" and takes a single one as a shortcut mark,
    // hence the doubled caption and the single typed character.
    return caption == QLatin1String("&&") ? QStringLiteral("&") : caption;
}

KeyboardBase::KeyboardBase(const QString& form, const QRect& geometry, QWidget* parent)
    : QObject(parent), geometry_(geometry) {
    dialog_ = forms::loadFormAs<QDialog>(form, parent);
    dialog_->setGeometry(geometry_);
    // Wiring the keys from the base constructor works because the virtual methods are first needed
    // on a click, when the subclass is complete.
    Keyboard_init();
}

QPushButton* KeyboardBase::key(const QString& suffix) const {
    return forms::child<QPushButton>(dialog_, QStringLiteral("keyboard_pushButton_") + suffix);
}

void KeyboardBase::Keyboard_init() {
    QStringList characters;
    for (int d = 0; d <= 9; ++d)
        characters << QString::number(d);
    characters << QStringLiteral("dot") << QStringLiteral("comma");
    for (int l = 0; l < KeyLayout::kLetters; ++l) {
        QPushButton* b = key(QString(QLatin1Char(char('a' + l))));
        // The list must stay in a..z order, because refreshLetters() uses the position in it as
        // the letter number.
        letters_ << b;
        // The caption is read at the click, not here, so one connection types "a", "A" or "~"
        // according to the current state.
        connect(b, &QPushButton::clicked, this, [this, b] { append(KeyLayout::typed(b->text())); });
    }
    for (const QString& name : characters) {
        QPushButton* b = key(name);
        connect(b, &QPushButton::clicked, this, [this, b] { append(KeyLayout::typed(b->text())); });
    }
    connect(key(QStringLiteral("space")), &QPushButton::clicked, this,
            [this] { append(QStringLiteral(" ")); });
    connect(key(QStringLiteral("bs")), &QPushButton::clicked, this, [this] { backspace(); });
    QPushButton* caps = key(QStringLiteral("caps"));
    caps->setCheckable(true);
    connect(caps, &QPushButton::clicked, this, [this](bool checked) {
        layout_.caps(checked);
        refreshLetters();
    });
    QPushButton* symbols = key(QStringLiteral("symbols"));
    symbols->setCheckable(true);
    // layout_.symbols() flips its state and ignores the checked value, so it has to run exactly
    // once per change of the key. The toggled signal gives that, also when code changes the check
    // state.
    connect(symbols, &QPushButton::toggled, this, [this, symbols](bool checked) {
        symbols->setText(KeyLayout::symbolsCaption(checked));
        layout_.symbols();
        refreshLetters();
    });
    connect(key(QStringLiteral("enter")), &QPushButton::clicked, this, [this] { enterKey(); });
    refreshLetters();
}

void KeyboardBase::refreshLetters() {
    for (int l = 0; l < letters_.size(); ++l)
        letters_[l]->setText(layout_.letterCaption(l));
}

int KeyboardBase::runModal() {
    dialog_->setWindowFlags(dialog_->windowFlags() | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    // Set again after the flags, since changing window flags can make Qt set up the window anew.
    dialog_->setGeometry(geometry_);
    return dialog_->exec();
}

void KeyboardBase::append(const QString& text) {
    // Text goes to the end of the destination, wherever a cursor may stand in the field.
    setDestination(destination() + text);
}

void KeyboardBase::backspace() {
    setDestination(withoutLastCharacter(destination()));
}

Keyboard::Keyboard(QWidget* parent)
    : KeyboardBase(QStringLiteral("keyboard.ui"), kGeometry, parent) {
    // Closing is all ESC does here: each key has already changed the target, and nothing is taken
    // back.
    connect(key(QStringLiteral("ESC")), &QPushButton::clicked, dialog_, &QDialog::reject);
}

int Keyboard::run(QObject* target) {
    target_ = target;
    return runModal();
}

QString Keyboard::destination() const {
    return targetText(target_.data());
}

void Keyboard::setDestination(const QString& text) {
    // The target may be destroyed while the dialog is open; the key press then has no effect.
    if (QObject* t = target_.data())
        setTargetText(t, text);
}

void Keyboard::enterKey() {
    dialog_->accept();
}

Keyboard_qline::Keyboard_qline(QWidget* parent)
    : KeyboardBase(QStringLiteral("keyboard_qline.ui"), kGeometry, parent) {
    line_ = forms::child<QLineEdit>(dialog_, QStringLiteral("keyboard_qline"));
    // The target is not touched and wrote_ stays false, so run() reports that nothing was written.
    connect(key(QStringLiteral("ESC")), &QPushButton::clicked, this, [this] {
        line_->clear();
        dialog_->reject();
    });
    // A hardware keyboard's Return (or an input method's commit and Return) ends like Enter.
    connect(line_, &QLineEdit::returnPressed, this, [this] { enterKey(); });
}

bool Keyboard_qline::run(QObject* target) {
    target_ = target;
    // The keyboard object can be run again, so the result of an earlier run must not carry over.
    wrote_ = false;
    line_->setText(targetText(target));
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
    // Copied before the line is cleared. If the target is gone, wrote_ stays false but the dialog
    // closes all the same.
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
    // Without a memo the editor starts empty, and OK then closes with nothing written.
    edit_->setPlainText(memo ? memo->toPlainText() : QString());
    runModal();
    return wrote_;
}

QString Memo_Keyboard::destination() const {
    return edit_->toPlainText();
}

void Memo_Keyboard::setDestination(const QString& text) {
    edit_->setPlainText(text);
    // setPlainText() puts the cursor back at the start; moving it to the end keeps the place being
    // typed at in view.
    edit_->moveCursor(QTextCursor::End);
}

void Memo_Keyboard::enterKey() {
    // Enter types a line break here, so this keyboard is closed with OK or Cancel.
    append(QStringLiteral("\n"));
}

}  // namespace pendant
