/*
 * Turns mouse presses and releases on watched form objects into dialogs, keyboards, the keypad or
 * output hooks. touchRoute decides from the object's name, the kind of event and the robot model
 * alone, without touching any state; TouchRouter::route then drops repeated tile events, records
 * the target and carries the decision out. The events go to the filter object given at
 * construction, which has to hand them to route. The target is recorded before a dialog runs, so
 * the dialog can already use it.
 */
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

namespace pendant {

namespace {

// 0 when the name is not a tile of that kind with a number in 1..max.
int tileNumber(const QString& name, const QString& kind, int max) {
    static const QRegularExpression re(QStringLiteral("^(tchOut|tchAOut)(Frame|Lbl)_([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch() || m.captured(1) != kind)
        return 0;
    const int n = m.captured(3).toInt();
    // "tchOutFrame_7" and "tchOutLbl_7" both give 7. "tchOutFrame_33" is over the limit of 32, and
    // "tchOutFrame_07" fails because 7 does not print back as "07". A number too large for an int
    // converts to 0 and is refused as well.
    return n >= 1 && n <= max && QString::number(n) == m.captured(3) ? n : 0;
}

// On these models the listed outputs report the end of a touch as a release; elsewhere it counts
// as a click. The press is reported in both cases.
bool holdOutput(int n, const QString& model) {
    return (model == QLatin1String("RQMNU") || model == QLatin1String("RQMYU")) &&
           (n == 1 || n == 2 || n == 3 || n == 6);
}

}  // namespace

TouchRoute touchRoute(const QString& name, bool press, bool memoViewport, const QString& model) {
    TouchRoute r;
    const int out = tileNumber(name, QStringLiteral("tchOut"), 32);
    const int arm = tileNumber(name, QStringLiteral("tchAOut"), 4);
    // A release matters only to the output tiles; for other names the action stays None.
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
    // The first match wins and most tests look for a part of the name, so their order counts: a
    // name with both "Editor" and "QLine" gets the line keyboard. The memo is known by its
    // viewport, not by name, and goes first.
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
        // The fallback: a press on any watched object not recognised above asks for the keypad.
        r.action = TouchAction::Keypad;
        r.keypad = name.contains(QLatin1String("TchTool")) ? KeyPad::kRight : KeyPad::kCentre;
    }
    return r;
}

// The filter is also the QObject parent, so the router is deleted along with it.
TouchRouter::TouchRouter(QObject* filter, Entry entry)
    : QObject(filter), filter_(filter), entry_(entry) {}

// Null is accepted, so the result of a failed lookup can be passed straight in.
void TouchRouter::watch(QObject* object) {
    if (object)
        object->installEventFilter(filter_);
}

void TouchRouter::route(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return;
    // A text edit receives its mouse events on its viewport, so that is the object to compare
    // with.
    QWidget* memoViewport = entry_.memoEdit ? entry_.memoEdit->viewport() : nullptr;
    const TouchRoute r =
        touchRoute(watched->objectName(), press, watched == memoViewport, modelname);
    // Leaves before any state changes: releasing an ordinary field keeps the target its press has
    // set.
    if (r.action == TouchAction::None)
        return;
    // A tile's label passes the touch on to its frame, which is watched too: one touch
    // operates the output once.
    if (r.number != 0) {
        // A number is set only for tile presses and releases, so the event is known to be a mouse
        // event here.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const TileTouch touch{
            event->type(), mouse->timestamp(), r.number,
            r.action == TouchAction::ArmOutputPress || r.action == TouchAction::ArmOutputClick};
        // A press on "tchOutLbl_5" arrives again from "tchOutFrame_5" with the same type,
        // timestamp and number, and is dropped. The release differs in type and gets through. The
        // last member keeps output 2 and arm output 2 apart.
        if (touch == lastTile_)
            return;
        lastTile_ = touch;
    }
    last_ = r;
    if (r.setsTarget)
        obj_target = watched;
    // A hook, where one is set, takes the place of its dialog; without either, the touch does
    // nothing more. exec() returns only when the dialog is closed.
    const auto exec = [](QDialog* d) {
        if (d)
            d->exec();
    };
    switch (r.action) {
        case TouchAction::MemoKeyboard:
            // The target recorded here is the viewport, while the keyboard is given the text edit
            // itself.
            keybord_target = watched;
            if (entry_.memoKeyboard)
                entry_.memoKeyboard->run(entry_.memoEdit);
            break;
        case TouchAction::Posture:
            hooks.posture ? hooks.posture() : exec(dialogs.posture);
            break;
        // Opens only while the "Tch_UseCC" box is checked; a missing page or box counts as
        // unchecked.
        case TouchAction::Crossover: {
            auto* useCC = entry_.teachingPage ? forms::child<QCheckBox>(entry_.teachingPage,
                                                                        QStringLiteral("Tch_UseCC"))
                                              : nullptr;
            if (useCC && useCC->isChecked())
                hooks.crossover ? hooks.crossover() : exec(dialogs.crossover);
            break;
        }
        case TouchAction::Rbcoord:
            hooks.rbcoord ? hooks.rbcoord() : exec(dialogs.rbcoord);
            break;
        case TouchAction::Tool:
            hooks.tool ? hooks.tool() : exec(dialogs.tool);
            break;
        case TouchAction::LineKeyboard:
            if (entry_.lineKeyboard)
                entry_.lineKeyboard->run(watched);
            break;
        case TouchAction::Keyboard:
            if (entry_.keyboard)
                entry_.keyboard->run(watched);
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
            // A disabled field still gets this far through the filter, so it is turned away here.
            if (w && w->isEnabled() && entry_.keypad)
                entry_.keypad->run(watched, r.keypad);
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
