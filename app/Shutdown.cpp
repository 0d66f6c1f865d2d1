/*
 * Carries a signal out of its handler to the main thread: the handler records the number and
 * writes a byte to a pipe, whose notifier runs the callback in the event loop. The recorded number
 * is never cleared, so it can also be polled when no loop runs. The handlers must be installed
 * before a callback is registered, since registration without a pipe does nothing.
 */
#include "app/Shutdown.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>

namespace pendant {

namespace {

int gPipe[2] = {-1, -1};
std::atomic<int> gSignal{0};

void onSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    int none = 0;
    if (!gSignal.compare_exchange_strong(none, signal)) {
        // The exit path is taking too long for whoever sends the second one.
        static const char text[] = "pendant: second signal: ending at once\n";
        [[maybe_unused]] ssize_t w = ::write(STDERR_FILENO, text, sizeof text - 1);
        ::_exit(0);
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t w = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void installShutdownSignals() {
    // If the pipe cannot be made, no handler is installed and the signals keep their previous
    // action.
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

int shutdownSignal() {
    return gSignal.load();
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

void onShutdownSignal(QObject* context, std::function<void(int)> f) {
    if (gPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, f] {
        unsigned char byte = 0;
        // The pipe is non-blocking, so read fails once it is empty and the loop ends.
        while (::read(gPipe[0], &byte, 1) > 0) {
        }
        // Disabled before the call, so an event loop run inside f cannot enter this again.
        notifier->setEnabled(false);
        f(gSignal.load());
    });
}

bool pauseUnlessShutdown(double seconds) {
    if (shutdownSignal() != 0)
        return false;
    QEventLoop loop;
    // With the loop as receiver, a wait cut short drops the timer along with it.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    // The signal's handler on the main thread ends every running loop, this one with them.
    loop.exec();
    return shutdownSignal() == 0;
}

}  // namespace pendant
