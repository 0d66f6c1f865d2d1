#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace pendant::test {

// Waits, serving the event loop, until `done` holds; false when it never did within
// `seconds`. Tests poll for a condition instead of sleeping a fixed time.
template <class F>
bool waitFor(F done, int seconds = 20) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace pendant::test
