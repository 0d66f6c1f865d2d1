#pragma once

// Servo-dependent enabling of the teaching page's motion buttons: a watcher on its own
// thread follows the servo state the state poller reports and applies each change once.

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "ui/kit/WidgetChange.h"

class QWidget;

namespace pendant {

// One evaluation: servo on with `flag` 0 or 2 gives the servo-on set (covers hidden, the
// model's motion buttons enabled) and sets `flag` to 1; servo off with `flag` 0 or 1 the
// servo-off set and 2. Nothing to change, or a model outside the table: none.
std::optional<WidgetChanges> update_tchBtnEnable(bool servoOn, std::atomic<int>& flag,
                                                 const std::string& model, int numAxes);

// Opacity of the covers: translucent, yet the buttons' own labels under a cover's text show
// only as faint shapes (at 0.8 they competed with it).
inline constexpr double kCoverOpacity = 0.93;

// The cover look: opacity effect and style of the five cover labels. Main thread.
void set_opacity_tchbtn(QWidget* root, double opacity);

// The watcher loop over the process-wide look state. `post` runs a function on the main
// thread with the window the changes go to; `sleep` waits (seconds). Returns only when
// `stop` is set.
struct ServoWatcherIo {
    std::function<void(std::function<void(QWidget*)>)> post;
    std::function<void(double)> sleep;
    const std::atomic<bool>* stop = nullptr;
};
void thread_check_servo(const ServoWatcherIo& io);

// Starts the process's watcher once, on a thread of its own, and points it at `window`
// (a later call only changes the window). Changes for a window that is gone are dropped.
// The watcher ends on stopServoWatcher (the exit path), or else when the static
// destructors run, before anything it uses is destroyed.
void startServoWatcher(QWidget* window);
// Ends the watcher and waits for its thread (at most one pass, 0.1 s); it does not start
// again.
void stopServoWatcher();

}  // namespace pendant
