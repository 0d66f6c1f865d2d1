/*
 * Runs a body on a detached thread that owns its copies of the name and the body.
 */
#include "base/Worker.h"

#include <pthread.h>

#include <exception>
#include <thread>

#include "base/Log.h"

namespace pendant {

void startWorker(const std::string& name, std::function<void()> body) {
    std::thread([name, body = std::move(body)] {
        // Linux takes 16 bytes including the terminator; a longer name is refused and not set.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        try {
            body();
        } catch (const std::exception& e) {
            LOG_WARNING("thread {} ended: {}", name, e.what());
        } catch (...) {
            LOG_WARNING("thread {} ended: unknown exception", name);
        }
    }).detach();
}

}  // namespace pendant
