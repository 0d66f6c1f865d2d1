#pragma once

// The process-wide log: "[time][file:line][LEVEL][message]" to ./Infolog (rotating) and to
// standard error. Messages use fmt syntax: LOG_INFO("Robot {}", line). A single argument is
// written as it stands, so texts holding '{' or '%' need no escaping.
//
// Under systemd (standard error is the journal's stream) each console line starts with the
// journal's priority prefix ("<4>" for a warning) and leaves the time to the journal.
// Warnings and errors reach the file at once; informational lines within a second, so that
// a busy poller does not cost one write per line on the board's card.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace pendant {

// What a small board's card holds comfortably: at most 6 files of 10 MiB.
inline constexpr std::size_t kLogFileBytes = 10485760;
inline constexpr std::size_t kLogCopies = 5;

class LogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Opens the log. The file is created empty when missing, then appended to; it rotates at
// `maxBytes` keeping `copies` old copies (path.1 .. path.N). A second call replaces the
// outputs. Throws LogError naming the file when it cannot be opened for writing.
void initLog(const std::string& path = "./Infolog", bool console = true,
             std::size_t maxBytes = kLogFileBytes, std::size_t copies = kLogCopies,
             spdlog::level::level_enum level = spdlog::level::info);

// The logger; before initLog it writes to standard error only.
spdlog::logger* logger();

// Entries below `level` are dropped from now on.
void setLogLevel(spdlog::level::level_enum level);
// "debug", "info", "warning" or "error"; nothing for another text.
bool parseLogLevel(const std::string& text, spdlog::level::level_enum& level);

// Writes what the outputs hold back (before a test reads the file, and at the end).
void flushLog();

// Extra outputs beside the file and the console (tests, tools): added and removed under a
// lock of their own, so other threads may log meanwhile.
void addLogSink(spdlog::sink_ptr sink);
void removeLogSink(const spdlog::sink_ptr& sink);
// Only these outputs from now on, no file and no console (a tool that keeps its lines back).
void useOnlyLogSinks(const std::vector<spdlog::sink_ptr>& sinks);

// Whether standard error is the systemd journal's stream (JOURNAL_STREAM names it).
bool stderrIsJournal();

// Creates `path` empty when it does not exist (the log and the memo); false when it
// cannot be created.
bool touchFile(const std::string& path);

}  // namespace pendant

#define LOG_INFO(...) SPDLOG_LOGGER_CALL(::pendant::logger(), spdlog::level::info, __VA_ARGS__)
#define LOG_WARNING(...) SPDLOG_LOGGER_CALL(::pendant::logger(), spdlog::level::warn, __VA_ARGS__)
