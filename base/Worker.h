#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pendant {

// Starts a worker thread that is detached and never joined: it lives until its body returns
// or the process ends. `name` (at most 15 characters are kept) names the thread for ps, top
// and the debugger. Whatever the body throws is logged with the name instead of ending the
// process. Everything the body uses must outlive it; the thread itself can fail to start
// (std::system_error).
void startWorker(const std::string& name, std::function<void()> body);

// A worker its owner joins, for a thread that must end before what it uses is freed: named
// and guarded as startWorker's, ended by the owner's own signal to its body, then joined by
// join() or the destructor. Not counted by waitForWorkers.
class OwnedWorker {
  public:
    OwnedWorker() = default;
    OwnedWorker(const std::string& name, std::function<void()> body);
    ~OwnedWorker() { join(); }
    OwnedWorker(OwnedWorker&&) = default;
    OwnedWorker& operator=(OwnedWorker&& other) {
        join();
        thread_ = std::move(other.thread_);
        return *this;
    }
    // On the worker's own thread (its body ending the owner) there is nothing to wait for:
    // the thread lets go of itself instead of waiting on itself.
    void join() {
        if (!thread_.joinable())
            return;
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }

  private:
    std::thread thread_;
};

// The end of the program: from now on workerSleep returns at once and workersStopping is
// true, so that the loops of the workers end at their next pass.
void requestWorkersStop();
bool workersStopping();

// Sleeps `seconds`, or less once the workers are asked to stop; false then.
bool workerSleep(double seconds);

// Waits until every worker started with startWorker has ended, at most `seconds`. The names
// of those still running (empty when all ended).
std::vector<std::string> waitForWorkers(double seconds);

}  // namespace pendant
