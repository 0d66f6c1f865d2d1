#pragma once

// The one held-press helper of every hold-to-run control (jog buttons, move buttons,
// path-check buttons, outputs in press mode). It owns the control being held, the
// confirmation timer and the application-wide event filter, and it knows every way a press
// ends on the screen: the release, the control let go without one, disabled, hidden (its
// page or tab changed), another window shown (a box, a dialog, a pop-up), the focus moved,
// the window deactivated or closed, the application inactive, the touch cancelled, another
// control pressed. It tells the control's engine press, release, confirm (every
// kConfirmEveryMs while held) and lost(why); the engine ends the press itself when the
// confirmations stop (controller/Hold.h), which also covers a press handler that would move
// after a box it opened had ended the hold. One control is held at a time; a control held
// while its screen goes is ended by that screen.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "controller/Hold.h"

class QAbstractButton;
class QWidget;

namespace pendant {

// What the helper tells the engine of one control. The functions must stay callable as
// long as the control exists (they hold what they use, not the screen that wired them).
struct HoldEngine {
    std::function<void()> press;    // the press handler (it may open boxes)
    std::function<void()> release;  // the control's own release
    std::function<void()> confirm;  // the control is still held
    std::function<void(PressEnd)> lost;
};

inline constexpr int kConfirmEveryMs = 20;

class HoldToRun : public QObject {
    Q_OBJECT
  public:
    explicit HoldToRun(QObject* parent = nullptr);

    // A button's pressed and released signals go to `engine` through the helper.
    void wire(QAbstractButton* button, HoldEngine engine);
    // A control that press() will hold: it never takes the keyboard focus, so no key presses
    // it and no focus change releases it behind the helper's back. wire() does this.
    static void adopt(QWidget* control);
    // For controls without signals of their own (a tile's frame or label under the touch
    // routing): the press and the release.
    void press(QWidget* control, HoldEngine engine);
    void release(QWidget* control);

    QWidget* held() const { return active_ ? held_.data() : nullptr; }
    // How the last press ended.
    std::optional<PressEnd> lastEnd() const { return lastEnd_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void confirm();
    void end(PressEnd why);

    QPointer<QWidget> held_;
    bool active_ = false;  // a press is held (its control may have gone since)
    bool isButton_ = false;
    HoldEngine engine_;
    QTimer timer_;
    std::optional<PressEnd> lastEnd_;
};

}  // namespace pendant
