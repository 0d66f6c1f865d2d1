#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"

namespace pendant::test {

// Collects the log's messages while it lives.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%v");
        logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& s = logger()->sinks();
        s.erase(std::remove(s.begin(), s.end(), sink_), s.end());
    }
    std::string text() {
        logger()->flush();
        return out_.str();
    }
    std::vector<std::string> lines() {
        std::vector<std::string> r;
        std::istringstream in(text());
        for (std::string l; std::getline(in, l);)
            r.push_back(l);
        return r;
    }
    bool has(const std::string& part) { return text().find(part) != std::string::npos; }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace pendant::test
