/*
 * Runs one held press at a time for the control under the finger. A press starts in press(), by a
 * wired button's signal or a direct call, which stores the engine, installs the application-wide
 * event filter and starts the timer. It finishes either in release() or in end(), which the timer,
 * the filter and the two application signals reach. Both clear the shared hold state before they
 * call the engine, so whichever comes first wins and the other returns at its guard.
 */
#include "ui/kit/HoldToRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "base/Log.h"

namespace pendant {

HoldToRun::HoldToRun(QObject* parent) : QObject(parent) {
    timer_.setInterval(kConfirmEveryMs);
    connect(&timer_, &QTimer::timeout, this, &HoldToRun::confirm);
    // The focus moving away from where it was (focus arriving in a window that had none is
    // its activation, not an input elsewhere).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null old widget is let through, as is focus landing on the held control itself.
        if (active_ && old && now != held_)
            end(PressEnd::Focus);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (active_ && s != Qt::ApplicationActive)
            end(PressEnd::ApplicationInactive);
    });
}

void HoldToRun::adopt(QWidget* control) {
    control->setFocusPolicy(Qt::NoFocus);
}

void HoldToRun::wire(QAbstractButton* button, HoldEngine engine) {
    adopt(button);
    connect(button, &QAbstractButton::pressed, this,
            [this, button, engine] { press(button, engine); });
    connect(button, &QAbstractButton::released, this, [this, button] { release(button); });
}

void HoldToRun::press(QWidget* control, HoldEngine engine) {
    lastEnd_.reset();
    // The old engine hears lost() before engine_ is replaced below. If the old control was
    // deleted, held_ is null and differs from the new one, so its press is ended here too.
    if (active_ && held_ != control)
        end(PressEnd::AnotherPress);
    // The hold is fully set up before the engine's press handler runs, so a dialog that handler
    // opens is seen by the filter and ends this press.
    active_ = true;
    held_ = control;
    // Remembered so that confirm() can cast without checking; a frame or label has no down state
    // to ask for.
    isButton_ = qobject_cast<QAbstractButton*>(control) != nullptr;
    engine_ = std::move(engine);
    qApp->installEventFilter(this);
    timer_.start();
    try {
        if (engine_.press)
            engine_.press();
    } catch (const std::exception& e) {
        LOG_WARNING("press: {}", e.what());
    }
}

void HoldToRun::release(QWidget* control) {
    // A press already ended gets no release: if a dialog ended it, the later released signal stops
    // here and lastEnd_ keeps BoxOrDialog.
    if (!active_ || held_ != control)
        return;
    active_ = false;
    held_ = nullptr;
    timer_.stop();
    qApp->removeEventFilter(this);
    lastEnd_ = PressEnd::Released;
    try {
        if (engine_.release)
            engine_.release();
    } catch (const std::exception& e) {
        LOG_WARNING("release: {}", e.what());
    }
}

void HoldToRun::end(PressEnd why) {
    if (!active_)
        return;
    active_ = false;
    held_ = nullptr;
    timer_.stop();
    qApp->removeEventFilter(this);
    lastEnd_ = why;
    try {
        if (engine_.lost)
            engine_.lost(why);
    } catch (const std::exception& e) {
        LOG_WARNING("press lost: {}", e.what());
    }
}

void HoldToRun::confirm() {
    // Null once the control has been deleted, which then counts as no longer down.
    QWidget* c = held_;
    // setDown(false), for one, clears a button's pressed state without a release.
    if (!c || (isButton_ && !static_cast<QAbstractButton*>(c)->isDown()))
        return end(PressEnd::NotDown);
    if (engine_.confirm)
        engine_.confirm();
}

bool HoldToRun::eventFilter(QObject* watched, QEvent* event) {
    QWidget* c = held_;
    if (!active_ || !c)
        return false;
    switch (event->type()) {
        case QEvent::EnabledChange:
            // The event may belong to another object, so the control's own effective state is
            // asked; it also turns false when a parent is disabled.
            if (!c->isEnabled())
                end(PressEnd::Disabled);
            break;
        case QEvent::Hide:
            // The control, a parent, its page or its tab.
            if (watched->isWidgetType() &&
                (watched == c || static_cast<QWidget*>(watched)->isAncestorOf(c)))
                end(PressEnd::Hidden);
            break;
        case QEvent::Show:
            if (watched->isWidgetType()) {
                auto* w = static_cast<QWidget*>(watched);
                // A tooltip is a window as well, but showing one must not end the press.
                if (w->isWindow() && w != c->window() && w->windowType() != Qt::ToolTip)
                    end(PressEnd::BoxOrDialog);
            }
            break;
        case QEvent::WindowDeactivate:
            if (watched == c->window())
                end(PressEnd::WindowDeactivated);
            break;
        case QEvent::Close:
            if (watched == c->window())
                end(PressEnd::WindowClosed);
            break;
        case QEvent::TouchCancel:
            end(PressEnd::TouchCancelled);
            break;
        default:
            break;
    }
    // The filter only watches; each event still goes on to its receiver.
    return false;
}

}  // namespace pendant
