/*
 * Turns key names into text held in two parts: the committed string and the syllable libhangul is
 * still composing, which is shown after it. press() sends each key to the letter, symbol or state
 * handling. Whatever appends other text or leaves the Hangul state first moves the composition
 * into the committed part, so the characters stay in typing order.
 */
#include "ui/kit/KeyInput.h"

#include <hangul.h>

#include <QTextBoundaryFinder>

namespace pendant {

namespace {

// Symbol state captions of the letter keys a..z.
const char* const kSymbols[KeyInput::kLetters] = {"~", ">",  "\\", "+", "#", "-", "=", ":", "*",
                                                  ";", "\"", "'",  "/", "?", "(", ")", "!", "$",
                                                  "`", "%",  "&&", "<", "@", "_", "^", "|"};

QString text(const ucschar* s) {
    return s ? QString::fromUcs4(reinterpret_cast<const char32_t*>(s)) : QString();
}

}  // namespace

struct HangulComposer::Context {
    HangulInputContext* ic = hangul_ic_new("2");
    ~Context() { hangul_ic_delete(ic); }
};

HangulComposer::HangulComposer() : context_(std::make_unique<Context>()) {}

HangulComposer::~HangulComposer() = default;

QString HangulComposer::key(char letter) {
    hangul_ic_process(context_->ic, letter);
    return text(hangul_ic_get_commit_string(context_->ic));
}

bool HangulComposer::backspace() {
    return hangul_ic_backspace(context_->ic);
}

QString HangulComposer::flush() {
    return text(hangul_ic_flush(context_->ic));
}

QString HangulComposer::preedit() const {
    return text(hangul_ic_get_preedit_string(context_->ic));
}

QString HangulComposer::jamo(char letter) {
    // A throwaway composer, so drawing the key captions leaves the syllable being typed alone.
    HangulComposer c;
    c.key(letter);
    return c.preedit();
}

QString withoutLastCharacter(const QString& text) {
    if (text.isEmpty())
        return text;
    // Grapheme boundaries keep a surrogate pair or a letter with combining marks whole, where
    // chopping one QChar would split it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const int start = finder.toPreviousBoundary();
    return text.left(start < 0 ? text.size() - 1 : start);
}

void KeyInput::start(const QString& text) {
    // The flushed syllable is dropped on purpose, as it belonged to the previous text. The caps,
    // symbol and language states carry over.
    composer_.flush();
    committed_ = text;
}

void KeyInput::finish() {
    committed_ += composer_.flush();
}

void KeyInput::type(const QString& s) {
    // With 한 still composing, typing "." must give 한. and not put the dot before the syllable.
    finish();
    committed_ += s;
}

QString KeyInput::typed(const QString& caption) {
    // A button caption needs "&&" to show one ampersand, because Qt reads a single "&" as a
    // shortcut mark.
    return caption == QLatin1String("&&") ? QStringLiteral("&") : caption;
}

void KeyInput::allowHangul(bool allowed) {
    hangulAllowed_ = allowed;
    if (!allowed && hangul_) {
        finish();
        hangul_ = false;
    }
}

QString KeyInput::letterCaption(int letter) const {
    // Symbols win over caps and Hangul: letter 20 (u) gives "&&" here whatever the other two
    // states are.
    if (symbols_ == 1)
        return QString::fromLatin1(kSymbols[letter]);
    const char c = char('a' + letter);
    if (hangul_)
        return HangulComposer::jamo(caps_ == 1 ? char(c - 'a' + 'A') : c);
    return caps_ == 1 ? QString(QLatin1Char(char(c - 'a' + 'A'))) : QString(QLatin1Char(c));
}

QString KeyInput::symbolsCaption() const {
    // The caption names the state the key leads to, not the current one.
    if (symbols_ == 0)
        return QStringLiteral("!?@#$");
    return hangul_ ? QStringLiteral("한글") : QStringLiteral("abc");
}

void KeyInput::letter(int l) {
    if (symbols_ == 1) {
        type(typed(letterCaption(l)));
        return;
    }
    const char c = char('a' + l);
    if (!hangul_) {
        committed_ += caps_ == 1 ? QChar(QLatin1Char(char(c - 'a' + 'A'))) : QChar(QLatin1Char(c));
        return;
    }
    committed_ += composer_.key(caps_ == 1 ? char(c - 'a' + 'A') : c);
    // Outside Hangul caps_ stays set until the caps key changes it.
    caps_ = 0;  // a shift for one jamo, as Korean keyboards have it
}

void KeyInput::press(const QString& key, bool checked) {
    if (key.size() == 1 && key[0] >= QLatin1Char('a') && key[0] <= QLatin1Char('z')) {
        letter(key[0].toLatin1() - 'a');
    } else if (key.size() == 1 && key[0].isDigit()) {
        type(key);
    } else if (key == QLatin1String("dot")) {
        type(QStringLiteral("."));
    } else if (key == QLatin1String("comma")) {
        type(QStringLiteral(","));
    } else if (key == QLatin1String("space")) {
        type(QStringLiteral(" "));
    } else if (key == QLatin1String("bs")) {
        // The composition shrinks jamo by jamo before committed text is touched: 한 becomes 하, then
        // ㅎ, then nothing, and the next press removes a whole committed character.
        if (!composer_.backspace())
            committed_ = withoutLastCharacter(committed_);
    } else if (key == QLatin1String("caps")) {
        // The composition is not ended here, since a shifted jamo may still belong to the current
        // syllable, as the final ㄲ of 밖 does.
        caps_ = checked ? 1 : 0;
    } else if (key == QLatin1String("symbols")) {
        finish();
        symbols_ = symbols_ == 0 ? 1 : 0;
    } else if (key == QLatin1String("lang")) {
        finish();
        // Where Hangul is not allowed this always yields false, so the key leaves the letters at
        // a-z.
        hangul_ = hangulAllowed_ && !hangul_;
    }
}

}  // namespace pendant
