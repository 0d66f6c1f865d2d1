#pragma once

// The process-wide log: "[time][file:line][LEVEL][message]" to ./Infolog (rotating) and to
// standard error. Messages use fmt syntax: LOG_INFO("Robot {}", line). A single argument is
// written as it stands, so texts holding '{' or '%' need no escaping.

#include <spdlog/spdlog.h>

#include <string>

namespace pendant {

// Opens the log. The file is created empty when missing, then appended to; it rotates at
// 104857600 bytes keeping 10 old copies (path.1 .. path.10). Safe to call once; a second
// call replaces the outputs.
void initLog(const std::string& path = "./Infolog", bool console = true,
             std::size_t maxBytes = 104857600, std::size_t copies = 10);

// The logger; before initLog it writes to standard error only.
spdlog::logger* logger();

// Creates `path` empty when it does not exist (the log and the memo).
void touchFile(const std::string& path);

}  // namespace pendant

#define LOG_INFO(...) SPDLOG_LOGGER_CALL(::pendant::logger(), spdlog::level::info, __VA_ARGS__)
#define LOG_WARNING(...) SPDLOG_LOGGER_CALL(::pendant::logger(), spdlog::level::warn, __VA_ARGS__)
