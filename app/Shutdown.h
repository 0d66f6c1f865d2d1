#pragma once

// SIGTERM and SIGINT (systemctl stop, restart, package removal, Ctrl-C) end the program
// through its normal exit path, in both device forms. The handler does no work of its own:
// it writes the signal's number into a pipe that the main thread's event loop reads. A
// second signal ends the process at once.

#include <functional>

class QObject;

namespace pendant {

// Installs the handlers; call first thing, before any thread starts.
void installShutdownSignals();
// The first signal received, 0 while there is none.
int shutdownSignal();
// "SIGTERM", "SIGINT".
const char* signalName(int signal);
// Calls `f` once on the main thread, from whatever event loop runs when the first signal
// arrives (or at once, from the next one, when it already did). Needs the application.
void onShutdownSignal(QObject* context, std::function<void(int)> f);
// Runs the main thread's events for `seconds`, less when a signal ends the wait: false then.
bool pauseUnlessShutdown(double seconds);

}  // namespace pendant
