#pragma once

// Process-wide state of the look and login module, shared by the main thread, the state
// poller and the servo-button watcher.

#include <QString>
#include <atomic>
#include <mutex>
#include <string>

namespace pendant {

struct LookState {
    // 0: nobody logged in; 1: logged in, or a failed model or version check.
    std::atomic<int> login_check{0};
    // A failed model or version check: no login for the rest of the run.
    std::atomic<bool> versionFailed{false};
    // Level and login ID of the last successful login; a logout keeps them. Main thread.
    QString Authority;
    QString User_Name;

    // Servo power as the state poller last reported it (through setServo).
    std::atomic<bool> isServoOn{false};
    // -1 model not identified; 0 identified, nothing applied; 1 servo-on set applied;
    // 2 servo-off set applied.
    std::atomic<int> ServoFlag{-1};

    // Model code of the environment applied last; empty before identification.
    std::string model() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return MODEL_;
    }
    void setModel(const std::string& code) {
        std::lock_guard<std::mutex> lock(mutex_);
        MODEL_ = code;
    }

  private:
    mutable std::mutex mutex_;
    std::string MODEL_;
};

LookState& lookState();

// Called by the state poller whenever the status line's servo bit changes.
void setServo(bool on);

}  // namespace pendant
