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

// One on-screen keyboard: its form, the key wiring (Keyboard_init) and the destination of
// the typed text, which the three kinds differ in.
class KeyboardBase : public QObject {
    Q_OBJECT
  public:
    QDialog* dialog() const { return dialog_; }
    const KeyInput& input() const { return input_; }
    QPushButton* key(const QString& suffix) const;  // "a", "caps", "lang", "enter", "ESC", ...

  protected:
    KeyboardBase(const QString& form, const QRect& geometry, QWidget* parent);
    // Frameless, on top, placed; then a modal run.
    int runModal();

    virtual QString destination() const = 0;
    virtual void setDestination(const QString& text) = 0;
    virtual void enterKey() = 0;

    // The keyboard opens on the destination's text; `hangul` false for a field that must
    // never take Hangul (a password).
    void startInput(bool hangul = true);
    // Ends the composition, which stays in the destination (Enter, OK).
    void finishInput();
    // Ends the composition and appends `text` (the memo's line end).
    void type(const QString& text);

    QDialog* dialog_ = nullptr;
    QRect geometry_;

  private:
    void Keyboard_init();
    void press(const QString& key, bool checked = false);
    void refreshKeys();

    KeyInput input_;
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
