#include "ui/kit/TouchRouter.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include "ui/forms/FormLoader.h"
#include "ui/kit/KeyPad.h"
#include "ui/kit/Keyboards.h"
#include "ui/window/MainWindow.h"

namespace pendant {

namespace {

// 0 when the name is not a tile of that kind with a number in 1..max.
int tileNumber(const QString& name, const QString& kind, int max) {
    static const QRegularExpression re(QStringLiteral("^(tchOut|tchAOut)(Frame|Lbl)_([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch() || m.captured(1) != kind)
        return 0;
    const int n = m.captured(3).toInt();
    return n >= 1 && n <= max && QString::number(n) == m.captured(3) ? n : 0;
}

bool holdOutput(int n, const QString& model) {
    return (model == QLatin1String("RQMNU") || model == QLatin1String("RQMYU")) &&
           (n == 1 || n == 2 || n == 3 || n == 6);
}

}  // namespace

TouchRoute touchRoute(const QString& name, bool press, bool memoViewport, const QString& model) {
    TouchRoute r;
    const int out = tileNumber(name, QStringLiteral("tchOut"), 32);
    const int arm = tileNumber(name, QStringLiteral("tchAOut"), 4);
    if (!press) {
        if (out) {
            r.action =
                holdOutput(out, model) ? TouchAction::OutputRelease : TouchAction::OutputClick;
            r.number = out;
        } else if (arm) {
            r.action = TouchAction::ArmOutputClick;
            r.number = arm;
        }
        return r;
    }
    r.setsTarget = true;
    if (memoViewport) {
        r.action = TouchAction::MemoKeyboard;
        r.setsTarget = false;
    } else if (name.contains(QLatin1String("Tch_Target_Posture_1")))
        r.action = TouchAction::Posture;
    else if (name.contains(QLatin1String("Tch_Target_Mt_1")))
        r.action = TouchAction::Crossover;
    else if (name.contains(QLatin1String("Tch_Target_Rbcoord")))
        r.action = TouchAction::Rbcoord;
    else if (name.contains(QLatin1String("Tch_Select_Tool")))
        r.action = TouchAction::Tool;
    else if (name.contains(QLatin1String("Editor")))
        r.action = TouchAction::LineKeyboard;
    else if (name.contains(QLatin1String("QLine")))
        r.action = TouchAction::Keyboard;
    else if (out) {
        r.action = TouchAction::OutputPress;
        r.number = out;
        r.setsTarget = false;
    } else if (arm) {
        r.action = TouchAction::ArmOutputPress;
        r.number = arm;
        r.setsTarget = false;
    } else {
        r.action = TouchAction::Keypad;
        r.keypad = name.contains(QLatin1String("TchTool")) ? KeyPad::kRight : KeyPad::kCentre;
    }
    return r;
}

TouchRouter::TouchRouter(MainWindow& window) : QObject(&window), window_(window) {}

void TouchRouter::watch(QObject* object) {
    if (object)
        object->installEventFilter(&window_);
}

void TouchRouter::route(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return;
    QWidget* memoViewport = window_.ui.memoEdit ? window_.ui.memoEdit->viewport() : nullptr;
    const TouchRoute r =
        touchRoute(watched->objectName(), press, watched == memoViewport, window_.modelname);
    if (r.action == TouchAction::None)
        return;
    // A tile's label passes the touch on to its frame, which is watched too: one touch
    // operates the output once.
    if (r.number != 0) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const TileTouch touch{
            event->type(), mouse->timestamp(), r.number,
            r.action == TouchAction::ArmOutputPress || r.action == TouchAction::ArmOutputClick};
        if (touch == lastTile_)
            return;
        lastTile_ = touch;
    }
    last_ = r;
    if (r.setsTarget)
        window_.obj_target = watched;
    const auto exec = [](QDialog* d) {
        if (d)
            d->exec();
    };
    switch (r.action) {
        case TouchAction::MemoKeyboard:
            window_.keybord_target = watched;
            if (window_.memoKeyboard)
                window_.memoKeyboard->run(window_.ui.memoEdit);
            break;
        case TouchAction::Posture:
            hooks.posture ? hooks.posture() : exec(window_.posture_ui);
            break;
        case TouchAction::Crossover: {
            auto* useCC =
                window_.ui.teachingPage
                    ? forms::child<QCheckBox>(window_.ui.teachingPage, QStringLiteral("Tch_UseCC"))
                    : nullptr;
            if (useCC && useCC->isChecked())
                hooks.crossover ? hooks.crossover() : exec(window_.cc_ui);
            break;
        }
        case TouchAction::Rbcoord:
            hooks.rbcoord ? hooks.rbcoord() : exec(window_.rbcoord_ui);
            break;
        case TouchAction::Tool:
            hooks.tool ? hooks.tool() : exec(window_.tool_ui);
            break;
        case TouchAction::LineKeyboard:
            if (window_.keyboardQline)
                window_.keyboardQline->run(watched);
            break;
        case TouchAction::Keyboard:
            if (window_.keyboard)
                window_.keyboard->run(watched);
            break;
        case TouchAction::OutputPress:
            if (hooks.outputPressed)
                hooks.outputPressed(r.number);
            break;
        case TouchAction::ArmOutputPress:
            if (hooks.armOutputPressed)
                hooks.armOutputPressed(r.number);
            break;
        case TouchAction::Keypad: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isEnabled() && window_.keypad)
                window_.keypad->run(watched, r.keypad);
            break;
        }
        case TouchAction::OutputRelease:
            if (hooks.outputReleased)
                hooks.outputReleased(r.number);
            break;
        case TouchAction::OutputClick:
            if (hooks.outputClicked)
                hooks.outputClicked(r.number);
            break;
        case TouchAction::ArmOutputClick:
            if (hooks.armOutputClicked)
                hooks.armOutputClicked(r.number);
            break;
        case TouchAction::None:
            break;
    }
}

}  // namespace pendant
