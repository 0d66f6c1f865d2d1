/*
 * Builds the process-wide logger and hands it out as a raw pointer that callers can fetch without
 * locking. initLog installs a logger with a rotating file and optionally standard error; if
 * logger() is called earlier, it creates one for standard error alone. Both go through makeLogger,
 * so line format, level and flushing are the same, and both replace the owner and the published
 * pointer under one mutex.
 */
#include "base/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>

namespace pendant {

namespace {

// Level names as the log has always written them.
class LevelFlag : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        // Levels without a case below, info among them, keep this name.
        const char* name = "INFO";
        switch (msg.level) {
            case spdlog::level::warn:
                name = "WARNING";
                break;
            case spdlog::level::err:
                name = "ERROR";
                break;
            case spdlog::level::critical:
                name = "CRITICAL";
                break;
            case spdlog::level::debug:
            case spdlog::level::trace:
                name = "DEBUG";
                break;
            default:
                break;
        }
        dest.append(name, name + std::char_traits<char>::length(name));
    }
    // A pattern formatter is cloned when several sinks each need their own, and its custom flags
    // are cloned with it.
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelFlag>();
    }
};

std::unique_ptr<spdlog::formatter> makeFormatter() {
    auto f = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be registered before set_pattern, which compiles the pattern at once and looks
    // up '*' then.
    f->add_flag<LevelFlag>('*');
    f->set_pattern("[%Y-%m-%d %H:%M:%S,%e][%s:%#][%*][%v]");
    return f;
}

std::shared_ptr<spdlog::logger> makeLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto l = std::make_shared<spdlog::logger>("pendant", sinks.begin(), sinks.end());
    l->set_formatter(makeFormatter());
    l->set_level(spdlog::level::info);
    // Flushing from info upwards, the lowest level let through, puts each accepted message out
    // immediately.
    l->flush_on(spdlog::level::info);
    return l;
}

std::mutex gMutex;
std::shared_ptr<spdlog::logger> gLogger;  // owner
// Holds the same logger as gLogger, for reading without gMutex.
std::atomic<spdlog::logger*> gCurrent{nullptr};
// Loggers replaced by initLog stay alive: a thread may still hold the old pointer.
std::vector<std::shared_ptr<spdlog::logger>> gRetired;

}  // namespace

void touchFile(const std::string& path) {
    std::ifstream probe(path);
    // Append mode keeps the contents if the probe failed for a reason other than a missing file.
    if (!probe.good())
        std::ofstream create(path, std::ios::app);
}

void initLog(const std::string& path, bool console, std::size_t maxBytes, std::size_t copies) {
    touchFile(path);
    std::vector<spdlog::sink_ptr> sinks;
    // Opened before the lock and before any swap, so if the sink throws, the previous logger stays
    // in use.
    sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, copies));
    if (console)
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    std::lock_guard<std::mutex> lock(gMutex);
    if (gLogger)
        gRetired.push_back(gLogger);
    gLogger = makeLogger(std::move(sinks));
    gCurrent.store(gLogger.get());
}

spdlog::logger* logger() {
    spdlog::logger* l = gCurrent.load(std::memory_order_acquire);
    if (l)
        return l;
    std::lock_guard<std::mutex> lock(gMutex);
    // Checked again under the lock, because another thread may have installed a logger since the
    // load above.
    if (!gLogger) {
        gLogger = makeLogger({std::make_shared<spdlog::sinks::stderr_sink_mt>()});
        gCurrent.store(gLogger.get());
    }
    return gLogger.get();
}

}  // namespace pendant
