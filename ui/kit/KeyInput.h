#pragma once

// What the keys of the on-screen keyboards do to the text being typed, free of widgets: the
// caps, symbol and Hangul states, the key captions in them, and the Hangul composition.

#include <QString>
#include <memory>

namespace pendant {

// Hangul syllables composed by libhangul from the jamo of the two-set (dubeolsik) layout as
// they are typed: 각 + ㅏ gives 가가, ㅗ + ㅏ gives ㅘ, ㄹ + ㄱ gives ㄺ.
class HangulComposer {
  public:
    HangulComposer();
    ~HangulComposer();
    HangulComposer(const HangulComposer&) = delete;
    HangulComposer& operator=(const HangulComposer&) = delete;

    // A letter key, 'a' to 'z', or 'A' to 'Z' for the shifted jamo (ㄲ ㄸ ㅃ ㅆ ㅉ ㅒ ㅖ):
    // returns the text the key completed (the syllable before it), often none.
    QString key(char letter);
    // Takes back the last jamo of the composition; false when nothing is being composed.
    bool backspace();
    // Ends the composition and returns it.
    QString flush();
    // What is being composed: one syllable or jamo, empty when nothing.
    QString preedit() const;

    // The jamo a letter key types on its own (its caption in the Hangul state).
    static QString jamo(char letter);

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// Removes the last character the operator sees: a whole Korean syllable (or a surrogate
// pair, or a base letter with its combining marks), never half of one.
QString withoutLastCharacter(const QString& text);

// One keyboard's input. Keys are named as in the forms after "keyboard_pushButton_": "0" to
// "9", "a" to "z", "dot", "comma", "space", "bs", "caps", "symbols" and "lang" (the
// language key, which switches the letter keys between a-z and the two-set Hangul layout).
class KeyInput {
  public:
    static constexpr int kLetters = 26;

    // Starts from the destination's text (the keyboard opening): nothing is being composed.
    void start(const QString& text);
    // The text as the field shows it: what is typed, the composition at its end.
    QString text() const { return committed_ + composer_.preedit(); }
    // The syllable being composed (the end of text()), empty when none.
    QString preedit() const { return composer_.preedit(); }
    // Ends the composition, which stays in the text (Enter, OK).
    void finish();
    // Ends the composition and appends `s` (the memo's line end).
    void type(const QString& s);

    // One key press; `checked` is the caps key's state after its click.
    void press(const QString& key, bool checked = false);

    // Caption of letter key 0..25 (a..z) in the current states ("&&" on u in symbols: a
    // button caption), and of the symbols and language keys.
    QString letterCaption(int letter) const;
    QString symbolsCaption() const;
    static QString languageCaption() { return QStringLiteral("한/영"); }
    // What a character key's caption appends ("&&" appends one "&").
    static QString typed(const QString& caption);

    int capsState() const { return caps_; }
    int symbolState() const { return symbols_; }
    bool hangul() const { return hangul_; }
    // False for a field that must never take Hangul (a password): the letters go back to a-z
    // and the language key does nothing.
    void allowHangul(bool allowed);
    bool hangulAllowed() const { return hangulAllowed_; }

  private:
    void append(const QString& s);
    void letter(int l);

    QString committed_;
    HangulComposer composer_;
    int caps_ = 0;
    int symbols_ = 0;
    bool hangul_ = false;
    bool hangulAllowed_ = true;
};

}  // namespace pendant
