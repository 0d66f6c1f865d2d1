/*
 * Sends every log line through one spdlog logger into two distributing sinks. The first,
 * `outputs`, holds the file and the console and is replaced as a whole by initLog and
 * useOnlyLogSinks; the second, `extras`, changes one sink at a time. The level filter sits on the
 * logger, in front of both. Until initLog has run, lines go to standard error alone. Each file or
 * console sink gets its own formatter, and the console's depends on whether standard error is the
 * journal's stream.
 */
#include "base/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

namespace pendant {

namespace {

// Level names as the log has always written them.
class LevelFlag : public spdlog::custom_flag_formatter {
  public:
    // A level without a case of its own, info among them, is written as INFO.
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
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
    // spdlog copies a formatter together with its custom flags, so each flag must be able to make
    // another of its own type.
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelFlag>();
    }
};

// The journal's priority prefix of its stream protocol (the syslog levels).
char priority(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::warn:
            return '4';
        case spdlog::level::err:
            return '3';
        case spdlog::level::critical:
            return '2';
        case spdlog::level::debug:
        case spdlog::level::trace:
            return '7';
        default:
            return '6';
    }
}

// Gives the first line of an entry its prefix, such as "<4>" for a warning; JournalTextFlag does
// so for the lines after it.
class PriorityFlag : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        const char text[] = {'<', priority(msg.level), '>'};
        dest.append(text, text + 3);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<PriorityFlag>();
    }
};

// The message, each of its further lines with the prefix again: the journal takes every
// line as an entry of its own.
class JournalTextFlag : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        // The line end is part of the prefix, so one append of four characters replaces each '\n'
        // of the message.
        const char prefix[] = {'\n', '<', priority(msg.level), '>'};
        for (char c : msg.payload) {
            if (c == '\n')
                dest.append(prefix, prefix + 4);
            else
                dest.push_back(c);
        }
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<JournalTextFlag>();
    }
};

std::unique_ptr<spdlog::formatter> fileFormatter() {
    auto f = std::make_unique<spdlog::pattern_formatter>();
    // The flag has to be known before set_pattern, which compiles the pattern and looks up '*'
    // there and then.
    f->add_flag<LevelFlag>('*');
    f->set_pattern("[%Y-%m-%d %H:%M:%S,%e][%s:%#][%*][%v]");
    return f;
}

// The journal stamps each entry with the time itself.
std::unique_ptr<spdlog::formatter> journalFormatter() {
    auto f = std::make_unique<spdlog::pattern_formatter>();
    f->add_flag<LevelFlag>('*');
    f->add_flag<PriorityFlag>('~');
    f->add_flag<JournalTextFlag>('&');
    f->set_pattern("%~[%s:%#][%*][%&]");
    return f;
}

spdlog::sink_ptr consoleSink() {
    auto s = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    s->set_formatter(stderrIsJournal() ? journalFormatter() : fileFormatter());
    return s;
}

using Dist = spdlog::sinks::dist_sink_mt;

// One logger for the life of the process, never destroyed: a thread that logs while the
// static destructors run still finds it. Its outputs change under the outputs' own lock.
struct Log {
    std::shared_ptr<Dist> outputs = std::make_shared<Dist>();
    std::shared_ptr<Dist> extras = std::make_shared<Dist>();
    std::shared_ptr<spdlog::logger> logger;

    Log() {
        outputs->set_sinks({consoleSink()});
        logger =
            std::make_shared<spdlog::logger>("pendant", spdlog::sinks_init_list{outputs, extras});
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
        // flush_every reaches only registered loggers; without this call, informational lines
        // would wait in the file's buffer until a warning or a flushLog.
        spdlog::register_logger(logger);
        spdlog::flush_every(std::chrono::seconds(1));
    }
};

Log& theLog() {
    // Made on first use, which the language guards against two threads at once, and deliberately
    // not deleted.
    static Log* log = new Log;
    return *log;
}

}  // namespace

bool touchFile(const std::string& path) {
    std::ifstream probe(path);
    if (probe.good())
        return true;
    // Append mode leaves the content alone when the file exists after all but could not be opened
    // for reading.
    std::ofstream create(path, std::ios::app);
    return create.good();
}

bool stderrIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (!stream)
        return false;
    unsigned long long dev = 0, ino = 0;
    if (std::sscanf(stream, "%llu:%llu", &dev, &ino) != 2)
        return false;
    // A child process inherits JOURNAL_STREAM even when its standard error was redirected, so the
    // device and inode named there are compared with those of the real descriptor.
    struct stat st {};
    if (::fstat(STDERR_FILENO, &st) != 0)
        return false;
    return static_cast<unsigned long long>(st.st_dev) == dev &&
           static_cast<unsigned long long>(st.st_ino) == ino;
}

void initLog(const std::string& path, bool console, std::size_t maxBytes, std::size_t copies,
             spdlog::level::level_enum level) {
    // The result is not needed here: a path that cannot be opened makes the sink's constructor
    // throw below.
    touchFile(path);
    std::vector<spdlog::sink_ptr> sinks;
    try {
        sinks.push_back(
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, copies));
    } catch (const spdlog::spdlog_ex& e) {
        throw LogError("cannot write the log file " + path + " (" + e.what() + ")");
    }
    // The sink gets its format before the logger can see it, so no line is written in spdlog's
    // default layout.
    sinks.back()->set_formatter(fileFormatter());
    if (console)
        sinks.push_back(consoleSink());
    // The shared log is touched only once the file is open; when initLog throws, the earlier
    // outputs and level stay in force.
    Log& log = theLog();
    log.logger->set_level(level);
    log.outputs->set_sinks(std::move(sinks));
}

spdlog::logger* logger() {
    return theLog().logger.get();
}

void setLogLevel(spdlog::level::level_enum level) {
    theLog().logger->set_level(level);
}

// The match is exact and case-sensitive, and `level` keeps its old value when nothing matches.
bool parseLogLevel(const std::string& text, spdlog::level::level_enum& level) {
    static const std::pair<const char*, spdlog::level::level_enum> names[] = {
        {"debug", spdlog::level::debug},
        {"info", spdlog::level::info},
        {"warning", spdlog::level::warn},
        {"error", spdlog::level::err},
    };
    for (const auto& [name, l] : names)
        if (text == name) {
            level = l;
            return true;
        }
    return false;
}

// The flush passes through both distributing sinks to every sink they hold.
void flushLog() {
    theLog().logger->flush();
}

void addLogSink(spdlog::sink_ptr sink) {
    theLog().extras->add_sink(std::move(sink));
}

// The sink is found by its pointer, so the caller has to keep the one it passed to addLogSink.
void removeLogSink(const spdlog::sink_ptr& sink) {
    theLog().extras->remove_sink(sink);
}

// Replaces `outputs` alone: sinks added through addLogSink go on receiving lines, and a later
// initLog brings the file back.
void useOnlyLogSinks(const std::vector<spdlog::sink_ptr>& sinks) {
    theLog().outputs->set_sinks(sinks);
}

}  // namespace pendant
