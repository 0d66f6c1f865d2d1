#pragma once

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"

namespace pendant::test {

// Collects the log's messages while it lives. Other threads may log while one is made or
// ends: the log adds and removes the capture under a lock of its own, so no entry reaches
// a capture that is gone, and the text is read under the lock it is written under.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<Sink>()) {
        sink_->set_pattern("%v");
        addLogSink(sink_);
    }
    ~LogCapture() { removeLogSink(sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() { return sink_->text(); }
    std::vector<std::string> lines() {
        std::vector<std::string> r;
        std::istringstream in(text());
        for (std::string l; std::getline(in, l);)
            r.push_back(l);
        return r;
    }
    bool has(const std::string& part) { return text().find(part) != std::string::npos; }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::string text() {
            std::lock_guard<std::mutex> lock(mutex_);
            return text_;
        }

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            spdlog::memory_buf_t formatted;
            formatter_->format(msg, formatted);
            text_.append(formatted.data(), formatted.size());
        }
        void flush_() override {}

      private:
        std::string text_;
    };

    std::shared_ptr<Sink> sink_;
};

}  // namespace pendant::test
