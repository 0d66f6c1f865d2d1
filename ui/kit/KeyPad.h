#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>

class QDialog;
class QLineEdit;
class QWidget;

namespace pendant {

// Key rules of the numeric keypad, free of widgets.
namespace keypad {
// The sign key: a text with "." reads as a real, any other as an integer; the negated
// number in its shortest form (1.50 gives -1.5, 2. gives -2.0, -0 gives 0). nullopt when
// the text is no such number (empty, 1.2.3, an integer beyond 64 bits): the text stays.
std::optional<QString> negated(const QString& text);
// Enter accepts a text that reads as a finite real number (integers included).
bool accepts(const QString& text);
}  // namespace keypad

// The numeric keypad "keypad.ui": one instance, reused. run() fills its entry line with the
// target's text and runs it modally; Enter copies the entry, unchanged, into the target.
class KeyPad : public QObject {
    Q_OBJECT
  public:
    static constexpr QRect kCentre{420, 193, 480, 440};
    static constexpr QRect kRight{766, 193, 480, 440};  // the tool offset fields
    static inline const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Keypad"));
    static inline const QString kNotANumber =
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please enter a number. (float or integer)"));

    // Loads the form (throws forms::FormError). `popup` shows the not-a-number box
    // (title, text); by default an OK box of its own.
    explicit KeyPad(QWidget* parent = nullptr);
    ~KeyPad() override;

    // Geometry, flags, entry text from `target`, modal run. Returns when it closes: true
    // when Enter wrote into the target.
    bool run(QObject* target, const QRect& geometry = kCentre);

    QDialog* dialog() const { return dialog_; }
    QLineEdit* q_lineEdit() const { return line_; }
    QObject* target() const { return target_; }
    void setTarget(QObject* target) { target_ = target; }

    // The key actions, as the buttons run them.
    void key(const QString& caption);
    void del();
    void clear();
    void pm();
    void enter();
    void cancel();

  signals:
    // Enter wrote `text` into the target.
    void entered(QObject* target, const QString& text);

  private:
    QDialog* dialog_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPointer<QObject> target_;
    bool wrote_ = false;
};

}  // namespace pendant
