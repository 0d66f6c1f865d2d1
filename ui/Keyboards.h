#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include "ui/kit/KeyInput.h"

class QDialog;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace pendant {

// The key layout and key states shared by the three on-screen keyboards, free of widgets.
class KeyLayout {
  public:
    static constexpr int kLetters = 26;
    // The caption of letter key 0..25 (a..z) in the current states.
    QString letterCaption(int letter) const;
    // The symbol shown on a letter key in symbol state ("&&" on u: a button caption).
    static QString symbolCaption(int letter);
    // What a character key's caption appends ("&&" appends one "&").
    static QString typed(const QString& caption);
    // The symbols key's caption for its checked state.
    static QString symbolsCaption(bool checked) {
        return checked ? QStringLiteral("abc") : QStringLiteral("!?@#$");
    }

    void caps(bool checked) { caps_ = checked ? 1 : 0; }
    // Toggles between letters and symbols (whatever the key's checked state says).
    void symbols() { symbols_ = symbols_ == 0 ? 1 : 0; }
    int capsState() const { return caps_; }
    int symbolState() const { return symbols_; }

  private:
    int caps_ = 0;
    int symbols_ = 0;
};

// One on-screen keyboard: its form, the key wiring (Keyboard_init) and the destination of
// the typed text, which the three kinds differ in.
class KeyboardBase : public QObject {
    Q_OBJECT
  public:
    QDialog* dialog() const { return dialog_; }
    const KeyLayout& layout() const { return layout_; }
    QPushButton* key(const QString& suffix) const;  // "a", "caps", "enter", "ESC", ...

  protected:
    KeyboardBase(const QString& form, const QRect& geometry, QWidget* parent);
    // Frameless, on top, placed; then a modal run.
    int runModal();

    virtual QString destination() const = 0;
    virtual void setDestination(const QString& text) = 0;
    virtual void enterKey() = 0;

    void append(const QString& text);
    void backspace();

    QDialog* dialog_ = nullptr;
    QRect geometry_;

  private:
    void Keyboard_init();
    void refreshLetters();

    KeyLayout layout_;
    QVector<QPushButton*> letters_;
};

// Types straight into the target field, key by key (the login fields). Enter and ESC both
// close; what was typed stays.
class Keyboard : public KeyboardBase {
    Q_OBJECT
  public:
    static constexpr QRect kGeometry{35, 390, 1110, 410};
    explicit Keyboard(QWidget* parent = nullptr);
    // Sets the target and runs modally.
    int run(QObject* target);
    QObject* target() const { return target_; }

  protected:
    QString destination() const override;
    void setDestination(const QString& text) override;
    void enterKey() override;

  private:
    QPointer<QObject> target_;
};

// Types into its own line `keyboard_qline`, copied into the target on Enter (the service
// information editors, the viewer's description cells). ESC leaves the target as it was.
class Keyboard_qline : public KeyboardBase {
    Q_OBJECT
  public:
    static constexpr QRect kGeometry{35, 350, 1110, 450};
    explicit Keyboard_qline(QWidget* parent = nullptr);
    // Fills keyboard_qline with the target's text and runs modally; true when Enter wrote.
    bool run(QObject* target);
    QLineEdit* keyboard_qline() const { return line_; }
    QObject* target() const { return target_; }

  protected:
    QString destination() const override;
    void setDestination(const QString& text) override;
    void enterKey() override;

  private:
    QLineEdit* line_ = nullptr;
    QPointer<QObject> target_;
    bool wrote_ = false;
};

// Types into its own multi-line `memoEdit`; OK copies it into the memo editor.
class Memo_Keyboard : public KeyboardBase {
    Q_OBJECT
  public:
    static constexpr QRect kGeometry{135, 40, 1010, 720};
    explicit Memo_Keyboard(QWidget* parent = nullptr);
    // Copies the memo's text in and runs modally; true when OK wrote it back.
    bool run(QTextEdit* memo);
    QTextEdit* memoEdit() const { return edit_; }

  protected:
    QString destination() const override;
    void setDestination(const QString& text) override;
    void enterKey() override;

  private:
    QTextEdit* edit_ = nullptr;
    QPointer<QTextEdit> memo_;
    bool wrote_ = false;
};

}  // namespace pendant
