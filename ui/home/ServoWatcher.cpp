#include "ui/home/ServoWatcher.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "base/Log.h"
#include "base/Worker.h"
#include "motion/MotionState.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelEnv.h"

namespace pendant {

namespace {

// Namespace scope: made before the watcher thread and destroyed after it.
std::mutex gSaidMutex;
std::set<std::string> gSaid;

}  // namespace

std::optional<WidgetChanges> update_tchBtnEnable(bool servoOn, std::atomic<int>& flag,
                                                 const std::string& model, int numAxes) {
    const int f = flag.load();
    const bool turnOn = servoOn && (f == 0 || f == 2);
    const bool turnOff = !servoOn && (f == 0 || f == 1);
    if (!turnOn && !turnOff)
        return std::nullopt;
    const std::optional<MotionSet> set = motionSet(model, numAxes);
    if (!set) {
        // Said once per code: the evaluation repeats every 0.2 s for the life of the program.
        std::lock_guard<std::mutex> lock(gSaidMutex);
        if (gSaid.insert(model).second)
            LOG_INFO("{} is not defined Model!", model);
        return std::nullopt;
    }
    WidgetChanges c;
    for (const QString& cover : coverLabels())
        c.push_back(visibleChange(cover, !turnOn));
    for (const QString& name : turnOn ? set->onEnables : set->offDisables)
        c.push_back(enabledChange(name, turnOn));
    flag = turnOn ? 1 : 2;
    return c;
}

void set_opacity_tchbtn(QWidget* root, double opacity) {
    for (const QString& name : coverLabels()) {
        auto* cover = root->findChild<QLabel*>(name);
        if (!cover)
            continue;
        auto* effect = new QGraphicsOpacityEffect(cover);
        effect->setOpacity(opacity);
        cover->setGraphicsEffect(effect);
        cover->setAlignment(Qt::AlignCenter);
        cover->setWordWrap(true);
        cover->setStyleSheet(coverStyle(name == QLatin1String("tchPathCheckdisableLbl") ? 14 : 20));
    }
}

void thread_check_servo(const ServoWatcherIo& io) {
    LookState& look = lookState();
    MotionState& ms = motionState();
    auto stopped = [&io] { return io.stop && io.stop->load(); };
    while (!stopped()) {
        // 1 to 3: wait for the identification, give the covers their look, wait for MODEL.
        while (look.ServoFlag.load() != 0 && !stopped())
            io.sleep(0.3);
        if (stopped())
            return;
        io.post([](QWidget* w) { set_opacity_tchbtn(w, kCoverOpacity); });
        while (look.model().empty() && !stopped())
            io.sleep(0.3);
        // 4: forever, unless the state is reset to "not identified" (a new window in tests).
        while (!stopped() && look.ServoFlag.load() != -1) {
            if (!ms.pitch_disabled.load()) {
                auto changes = update_tchBtnEnable(look.isServoOn.load(), look.ServoFlag,
                                                   look.model(), ms.num_axes.load());
                if (changes)
                    io.post([c = std::move(*changes)](QWidget* w) { applyChanges(w, c); });
                else
                    io.sleep(0.1);
            }
            io.sleep(0.1);
        }
    }
}

namespace {

std::mutex gTargetMutex;
QPointer<QWidget> gTarget;

// The process's watcher thread. Made on the first start, after every namespace-scope object,
// so it is destroyed (stopped and joined) before them: the watcher logs and reads the look
// state until it has ended.
class Watcher {
  public:
    Watcher() : thread_("servo-watcher", [this] { run(); }) {}
    ~Watcher() { stop(); }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void run() {
        ServoWatcherIo io;
        io.stop = &stop_;
        io.sleep = [this](double s) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::duration<double>(s), [this] { return stop_.load(); });
        };
        // The window is looked up on the main thread, inside the posted change: this
        // thread never reads a window pointer that the main thread may be destroying.
        io.post = [](std::function<void(QWidget*)> f) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [f = std::move(f)] {
                    QPointer<QWidget> target;
                    {
                        std::lock_guard<std::mutex> lock(gTargetMutex);
                        target = gTarget;
                    }
                    if (target)
                        f(target.data());
                },
                Qt::QueuedConnection);
        };
        try {
            thread_check_servo(io);
        } catch (const std::exception& e) {
            LOG_WARNING("servo-button watcher: {}", e.what());
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    OwnedWorker thread_;  // last: starts once the rest is made
};

std::mutex gWatcherMutex;
Watcher* gWatcher = nullptr;

}  // namespace

void startServoWatcher(QWidget* window) {
    {
        std::lock_guard<std::mutex> lock(gTargetMutex);
        gTarget = window;
    }
    std::lock_guard<std::mutex> lock(gWatcherMutex);
    if (gWatcher)
        return;
    lookState();  // made first, so destroyed after the watcher
    static Watcher watcher;
    gWatcher = &watcher;
}

void stopServoWatcher() {
    std::lock_guard<std::mutex> lock(gWatcherMutex);
    if (gWatcher)
        gWatcher->stop();
}

}  // namespace pendant
