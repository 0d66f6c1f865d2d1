#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <utility>

namespace pendant {

// Runs `f` on `screen`'s thread: at once when called there, else queued, and then only if
// the screen still exists (a worker's change may arrive after the screen is gone).
template <class F>
void postToScreen(QObject* screen, F&& f) {
    if (QThread::currentThread() == screen->thread()) {
        f();
        return;
    }
    QPointer<QObject> alive(screen);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, f = std::forward<F>(f)]() mutable {
            if (alive)
                f();
        },
        Qt::QueuedConnection);
}

}  // namespace pendant
