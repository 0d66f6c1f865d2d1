#pragma once

// Times the first show and paint of a window; shared by the pendant bench and its floor.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <functional>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Times the first show and the first paint of a window, from construction of this filter.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(const char* windowClass) : windowClass_(windowClass) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Paint) && o->isWidgetType()) {
            QWidget* w = static_cast<QWidget*>(o)->window();
            if (w->inherits(windowClass_)) {
                const double t = seconds(Clock::now() - t0_);
                if (e->type() == QEvent::Show && shown < 0)
                    shown = t;
                if (e->type() == QEvent::Paint && painted < 0)
                    painted = t;
            }
        }
        return false;
    }
    bool done() const { return painted >= 0; }
    double shown = -1, painted = -1;

  private:
    const char* windowClass_;
    Clock::time_point t0_ = Clock::now();
};

inline void waitFor(const std::function<bool()>& condition, double limit) {
    const auto t0 = Clock::now();
    while (!condition() && seconds(Clock::now() - t0) < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace bench
