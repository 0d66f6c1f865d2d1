#pragma once

// The pendant's window on a virtual controller, for the tests of held presses: the rig, the
// journal's reading and a whole-process freeze.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "tests/support/VirtualController.h"
#include "ui/home/ModelScreen.h"
#include "ui/window/MainWindow.h"

namespace pendant::test {

inline bool pump(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void pumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pump([&] { return std::chrono::steady_clock::now() > end; }, ms + 100);
}

// The whole process stops, every thread of it, and goes on `ms` later.
inline void freezeProcess(int ms) {
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::kill(self, SIGSTOP);
        const timespec t{ms / 1000, (ms % 1000) * 1000000L};
        ::nanosleep(&t, nullptr);
        ::kill(self, SIGCONT);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

inline const std::set<int> kMotionCommands = {3, 4, 5, 6, 7, 20, 41, 43, 49, 50, 51, 59, 60};
inline constexpr int kAbortm = 21;
inline constexpr int kAcq = 24;
inline constexpr int kIoctrl = 15;
inline constexpr long long kOutput1Bit = 1LL << 16;  // output 1 is address 16: word 0, bit 16

// ioctrl writing output 1: 1, 0, or -1 when the request leaves it alone.
inline int output1(const QJsonObject& e) {
    if (e["cmd"].toInt() != kIoctrl)
        return -1;
    QJsonArray p = e["params"].toArray();
    if (p.size() < 3 || p[0].toInt() != 0)
        return -1;
    const long long data = static_cast<long long>(p[1].toDouble());
    const long long mask = static_cast<long long>(p[2].toDouble());
    if (mask & kOutput1Bit)
        return -1;
    return (data & kOutput1Bit) ? 1 : 0;
}

// The virtual controller with the pendant's window on it, and a thread that asks the queue
// length every 50 ms, as the alarm watcher does in the program (the channel's traffic is
// what shows a cut connection or a stall to a press that sends nothing of its own).
struct Rig {
    explicit Rig(const char* model) {
        vc = std::make_unique<test::VirtualController>(
            test::VirtualControllerConfig{{"robot", {{"model", model}}}});
        openChannel();
        // The template teach file has no auxiliary columns: the window opens it as a model
        // without them, as at a start before the first poll.
        const bool aux = motionState().use_aux.exchange(false);
        w = std::make_unique<MainWindow>();
        motionState().use_aux = aux;
        if (!w->constructionError().isEmpty())
            throw std::runtime_error(w->constructionError().toStdString());
        w->modelIdent->set_manipType_triggered(QString::fromLatin1(model));
        w->show();
        for (QLineEdit*& f : focusSinks) {
            f = new QLineEdit(w.get());
            f->setGeometry(0, 0, 10, 10);
            f->show();
        }
        dummy = new QWidget(w.get());
        watcher = std::thread([this] {
            while (!stop) {
                if (auto rb = motionState().rb()) {
                    try {
                        rb->syssts(5);
                    } catch (const std::exception&) {
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~Rig() {
        stop = true;
        watcher.join();
        w.reset();
        motionState().setRb(nullptr);
    }
    void openChannel() {
        auto rb = std::make_shared<Robot>("127.0.0.1", vc->commandPort(), vc->settings().timeouts);
        rb->setConsole([](const std::string&) {});
        if (!rb->open())
            throw std::runtime_error("the virtual controller does not answer");
        motionState().setRb(rb);
        motionState().rb_opened = true;
    }
    qint64 lastSeq() const {
        const QJsonArray j = vc->journal(QStringLiteral("command"));
        return j.isEmpty() ? 0 : static_cast<qint64>(j.last().toObject()["seq"].toDouble());
    }
    std::vector<QJsonObject> since(qint64 seq) const {
        std::vector<QJsonObject> out;
        for (const auto& e : vc->journal(QStringLiteral("command"), seq))
            out.push_back(e.toObject());
        return out;
    }
    template <class T>
    T* find(const char* name) const {
        auto* x = w->findChild<T*>(QString::fromLatin1(name));
        if (!x)
            throw std::runtime_error(std::string("no widget ") + name);
        return x;
    }

    std::unique_ptr<test::VirtualController> vc;
    std::unique_ptr<MainWindow> w;
    QLineEdit* focusSinks[2] = {};
    QWidget* dummy = nullptr;
    std::atomic<bool> stop{false};
    std::thread watcher;
};

}  // namespace pendant::test
