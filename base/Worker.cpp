/*
 * Runs named threads of two kinds: detached ones, listed by name in one process-wide record while
 * they run, and ones their owner joins, which stay out of it. One mutex guards that record, and
 * one condition variable announces both a thread leaving it and the request to stop. At the
 * program's end the request comes first, since it cuts sleeps short, and then the wait for the
 * list to empty.
 */
#include "base/Worker.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "base/Log.h"

namespace pendant {

namespace {

// Never destroyed: detached workers may still end while the static destructors run.
struct Workers {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> running;
    std::atomic<bool> stopping{false};
};

Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

}  // namespace

void startWorker(const std::string& name, std::function<void()> body) {
    Workers& w = workers();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        // Entered before the thread exists, so a wait begun right after this call already counts
        // it.
        w.running.push_back(name);
    }
    try {
        std::thread([name, body = std::move(body), &w] {
            // Linux refuses a longer name outright instead of cutting it.
            pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
            try {
                body();
            } catch (const std::exception& e) {
                LOG_WARNING("thread {} ended: {}", name, e.what());
            } catch (...) {
                LOG_WARNING("thread {} ended: unknown exception", name);
            }
            std::lock_guard<std::mutex> lock(w.mutex);
            // Removes one entry only: of two workers sharing a name, the other stays counted.
            w.running.erase(std::find(w.running.begin(), w.running.end(), name));
            w.changed.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> lock(w.mutex);
        // No thread started, so nothing else would remove the name.
        w.running.erase(std::find(w.running.begin(), w.running.end(), name));
        throw;
    }
}

OwnedWorker::OwnedWorker(const std::string& name, std::function<void()> body)
    : thread_([name, body = std::move(body)] {
          pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
          try {
              body();
          } catch (const std::exception& e) {
              LOG_WARNING("thread {} ended: {}", name, e.what());
          } catch (...) {
              LOG_WARNING("thread {} ended: unknown exception", name);
          }
      }) {}

void requestWorkersStop() {
    Workers& w = workers();
    std::lock_guard<std::mutex> lock(w.mutex);
    // Set under the mutex, or a sleeper between its test and its wait would miss the notification.
    w.stopping = true;
    w.changed.notify_all();
}

bool workersStopping() {
    return workers().stopping.load();
}

bool workerSleep(double seconds) {
    Workers& w = workers();
    std::unique_lock<std::mutex> lock(w.mutex);
    // A worker's end also wakes this wait; the predicate sends it back for the time left.
    return !w.changed.wait_for(lock, std::chrono::duration<double>(seconds),
                               [&w] { return w.stopping.load(); });
}

std::vector<std::string> waitForWorkers(double seconds) {
    Workers& w = workers();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait_for(lock, std::chrono::duration<double>(seconds),
                       [&w] { return w.running.empty(); });
    return w.running;
}

}  // namespace pendant
