/*
 * Runs an engine's callbacks for as long as a control is held down. press() stores the control and
 * its engine, installs an application-wide event filter and starts a timer that repeats the
 * engine's confirm. The hold then finishes either in release() or in end(), which the filter, the
 * timer, the focus and application signals, another press and the destructor call with a reason.
 * Both clear held_ before they call the engine, so one hold reports its finish through just one of
 * the two.
 */
#include "ui/HoldToRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "base/Log.h"

namespace pendant {

HoldToRun::HoldToRun(QObject* parent) : QObject(parent) {
    timer_.setInterval(kConfirmEveryMs);
    connect(&timer_, &QTimer::timeout, this, &HoldToRun::confirm);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when no widget of the application has the focus, and that
        // ends the hold too.
        if (held_ && now != held_)
            end(PressEnd::Focus);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (held_ && s != Qt::ApplicationActive)
            end(PressEnd::ApplicationInactive);
    });
}

HoldToRun::~HoldToRun() {
    if (held_)
        end(PressEnd::WindowClosed);
}

void HoldToRun::wire(QAbstractButton* button, HoldEngine engine) {
    // The lambda keeps its own copy of the engine and hands press() a fresh one each time, so the
    // move inside press() leaves the wired engine intact.
    connect(button, &QAbstractButton::pressed, this,
            [this, button, engine] { press(button, engine); });
    connect(button, &QAbstractButton::released, this, [this, button] { release(button); });
}

void HoldToRun::press(QWidget* control, HoldEngine engine) {
    // The old hold must end before engine_ is replaced below, or its engine would never hear of
    // it.
    if (held_ && held_ != control)
        end(PressEnd::AnotherPress);
    held_ = control;
    isButton_ = qobject_cast<QAbstractButton*>(control) != nullptr;
    engine_ = std::move(engine);
    owned_ = !engine_.owner.isNull();
    lastEnd_.reset();
    endedWhilePressing_.reset();
    // Filtering the application rather than the control is what lets eventFilter() see a parent
    // being hidden or another window opening.
    qApp->installEventFilter(this);
    timer_.start();
    pressing_ = true;
    try {
        if (engine_.press && engineAlive())
            engine_.press();
    } catch (const std::exception& e) {
        LOG_WARNING("press: {}", e.what());
    }
    pressing_ = false;
    // The press may have ended while its handler ran (a box it opened, a lost touch) before
    // the engine's press began: tell the engine again now that it has.
    if (endedWhilePressing_) {
        if (engine_.lost && engineAlive())
            engine_.lost(*endedWhilePressing_);
        return;
    }
    // The first confirm goes out at once instead of one timer interval later, and only if the
    // press handler left the hold standing.
    if (held_ == control && engine_.confirm && engineAlive())
        engine_.confirm();
}

void HoldToRun::release(QWidget* control) {
    // A button may still send its release after end() has finished the hold; the engine has had
    // its lost call by then and gets no second one.
    if (!held_ || held_ != control)
        return;
    held_ = nullptr;
    timer_.stop();
    qApp->removeEventFilter(this);
    lastEnd_ = PressEnd::Released;
    try {
        if (engine_.release && engineAlive())
            engine_.release();
    } catch (const std::exception& e) {
        LOG_WARNING("release: {}", e.what());
    }
}

void HoldToRun::end(PressEnd why) {
    if (!held_)
        return;
    // Cleared before the engine is called, so a focus change or a box caused by its lost handler
    // finds no hold and returns early.
    held_ = nullptr;
    timer_.stop();
    qApp->removeEventFilter(this);
    lastEnd_ = why;
    if (pressing_)
        endedWhilePressing_ = why;
    try {
        if (engine_.lost && engineAlive())
            engine_.lost(why);
    } catch (const std::exception& e) {
        LOG_WARNING("press lost: {}", e.what());
    }
}

void HoldToRun::confirm() {
    QWidget* c = held_;
    if (!c) {
        timer_.stop();
        return;
    }
    // Taking the focus away, for one, clears a button's pressed state without a release.
    if (isButton_ && !static_cast<QAbstractButton*>(c)->isDown())
        return end(PressEnd::NotDown);
    if (engine_.confirm && engineAlive())
        engine_.confirm();
}

bool HoldToRun::eventFilter(QObject* watched, QEvent* event) {
    QWidget* c = held_;
    if (!c)
        return false;
    switch (event->type()) {
        case QEvent::EnabledChange:
            // Asks the held control and not the watched object, since disabling a parent disables
            // the control as well.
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
    // The filter only observes: events go on to their receivers even when they ended the hold.
    return false;
}

}  // namespace pendant
