/*
 * Drives the log shared by the whole process: a test points it at a file in its own temporary
 * folder with initLog, writes through the LOG macros and reads the file back. Info entries may be
 * held back in memory, so most tests read after a flush; only where prompt arrival matters is the
 * file read as it stands. The tests that raise the level or redirect stderr put them back, because
 * later tests in the same process would otherwise inherit them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "tests/support/LogCapture.h"

namespace {

// Reads without flushing, so entries still held back in memory are missing from the result.
std::string readNow(const QString& path) {
    std::ifstream f(path.toStdString(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// What the file holds after the log has written out what it held back.
std::string readAll(const QString& path) {
    pendant::flushLog();
    return readNow(path);
}

}  // namespace

TEST(LogTest, EntryFormatAndAwkwardMessages) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    ASSERT_FALSE(QFile::exists(path));
    pendant::initLog(path.toStdString(), false);
    EXPECT_TRUE(QFile::exists(path));

    LOG_INFO("Robot {}", "2024-01-05-10:03:07");
    // Must stay directly below the LOG_INFO line, whose own line number it works out for the
    // comparison with the entry.
    const int line = __LINE__ - 1;
    // Braces and percent signs inside an argument must come out unchanged, so an argument must not
    // be treated as a format string again.
    LOG_WARNING("main-Alarm_Checker:{}", "100% {braces} %s");
    LOG_INFO("two\nlines");
    LOG_INFO("\xed\x95\x9c\xea\xb8\x80 text");  // UTF-8 Korean

    const std::string text = readAll(path);
    const std::regex first(
        R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3}\]\[LogTest\.cpp:(\d+)\]\[INFO\]\[Robot 2024-01-05-10:03:07\]\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, first)) << text;
    EXPECT_EQ(std::stoi(m[1]), line);
    EXPECT_NE(text.find("][WARNING][main-Alarm_Checker:100% {braces} %s]\n"), std::string::npos);
    EXPECT_NE(text.find("][INFO][two\nlines]\n"), std::string::npos);
    EXPECT_NE(text.find("\xed\x95\x9c\xea\xb8\x80 text]\n"), std::string::npos);
}

TEST(LogTest, AppendsToAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    // The temporary stream is closed at the end of this statement, so the old entry is on disk
    // before the log opens the file.
    std::ofstream(path.toStdString()) << "old entry\n";
    pendant::initLog(path.toStdString(), false);
    LOG_INFO("new entry");
    const std::string text = readAll(path);
    // rfind with position 0 tries only the start of the text, so the result is 0 exactly when the
    // file still begins with the old entry.
    EXPECT_EQ(text.rfind("old entry\n", 0), 0u);
    EXPECT_NE(text.find("[new entry]"), std::string::npos);
}

TEST(LogTest, RotatesKeepingTheNewestCopies) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    // A small limit stands in for 100 MiB; the rotation rule is the same.
    pendant::initLog(path.toStdString(), false, 400, 3);
    // One entry takes roughly 85 bytes, so four fit into 400 bytes. The current file and three
    // copies then hold about 16 of the 60 entries, which forces older copies to be dropped.
    for (int i = 0; i < 60; ++i)
        LOG_INFO("entry {:04d} padding padding padding", i);

    EXPECT_TRUE(QFile::exists(path + ".1"));
    EXPECT_TRUE(QFile::exists(path + ".3"));
    EXPECT_FALSE(QFile::exists(path + ".4"));
    for (const QString& f : {path, path + ".1", path + ".2", path + ".3"})
        EXPECT_LE(QFile(f).size(), 400) << f.toStdString();
    // Nothing is lost between the copies: .1 ends just before the current file begins.
    const std::regex entry(R"(entry (\d{4}))");
    // Collects the entry numbers in file order. The iterator refers to the text and the pattern
    // without copying them, so both must live until the loop is done.
    auto numbers = [&entry](const std::string& text) {
        std::vector<int> n;
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
            n.push_back(std::stoi((*it)[1]));
        return n;
    };
    const std::vector<int> current = numbers(readAll(path));
    const std::vector<int> previous = numbers(readAll(path + ".1"));
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ(current.back(), 59);
    EXPECT_EQ(previous.back() + 1, current.front());
}

TEST(LogTest, EntriesFromManyThreadsStayWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    pendant::initLog(path.toStdString(), false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LOG_INFO("thread {} entry {} {}", t, i, std::string(50, 'x'));
        });
    for (auto& th : threads)
        th.join();
    std::istringstream in(readAll(path));
    std::string line;
    int count = 0;
    // Anchored at both ends and with exactly 50 x, so an entry cut short or mixed with another
    // thread's fails. The count of 8 * 200 = 1600 lines then shows that none is missing.
    const std::regex whole(
        R"(^\[[^\]]+\]\[LogTest\.cpp:\d+\]\[INFO\]\[thread \d entry \d+ x{50}\]$)");
    while (std::getline(in, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    EXPECT_EQ(count, 1600);
}

TEST(LogTest, WarningsReachTheFileAtOnceAndTheLevelIsASetting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    pendant::initLog(path.toStdString(), false);
    LOG_WARNING("link watcher: {}", "lost");
    // Read without a flush on purpose: a warning has to be in the file as soon as the macro
    // returns.
    EXPECT_NE(readNow(path).find("[WARNING][link watcher: lost]"), std::string::npos);

    pendant::initLog(path.toStdString(), false, pendant::kLogFileBytes, pendant::kLogCopies,
                     spdlog::level::warn);
    LOG_INFO("dropped at level warning");
    LOG_WARNING("kept at level warning");
    const std::string text = readAll(path);
    EXPECT_EQ(text.find("dropped at level warning"), std::string::npos);
    EXPECT_NE(text.find("kept at level warning"), std::string::npos);
    pendant::setLogLevel(spdlog::level::info);

    // Starts at a level that is not in the table, so a parser that reports success without setting
    // the result is caught.
    spdlog::level::level_enum l = spdlog::level::off;
    const std::pair<const char*, spdlog::level::level_enum> names[] = {
        {"debug", spdlog::level::debug},
        {"info", spdlog::level::info},
        {"warning", spdlog::level::warn},
        {"error", spdlog::level::err}};
    for (const auto& [name, level] : names) {
        EXPECT_TRUE(pendant::parseLogLevel(name, l)) << name;
        EXPECT_EQ(l, level) << name;
    }
    // Names are matched exactly: upper case is refused, and so is the short form warn, since the
    // setting is spelled warning.
    for (const char* bad : {"", "INFO", "warn", "verbose"})
        EXPECT_FALSE(pendant::parseLogLevel(bad, l)) << bad;
}

// Under systemd the console is the journal's stream: each line carries its priority, and
// the journal's own time stamp stands in for the file's.
TEST(LogTest, ConsoleLinesCarryTheJournalPriorityUnderSystemd) {
    QTemporaryDir dir;
    const QString console = dir.filePath("console");
    const int saved = ::dup(STDERR_FILENO);
    const int fd = ::open(console.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    struct stat st {};
    ::fstat(STDERR_FILENO, &st);
    // systemd puts the device and inode numbers of the journal's stream into JOURNAL_STREAM,
    // joined by a colon. Building the same text for the redirected stderr makes the temporary file
    // pass for the journal.
    const std::string stream = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    // The digit in angle brackets is the syslog priority, 6 for info and 4 for warning. The
    // journal takes each line as its own record, so the second line of the warning needs the
    // prefix again.
    struct Case {
        const char* journalStream;
        std::vector<std::string> expected;
    } cases[] = {
        {stream.c_str(),
         {"<6>[LogTest.cpp:", "][INFO][poller up]\n",
          "<4>[LogTest.cpp:", "][WARNING][Socket Checker Error\n<4>timed out]\n"}},
        // Another stream (a terminal, a pipe): the file's format.
        {"1:2", {"][LogTest.cpp:", "][INFO][poller up]\n", "][WARNING][Socket Checker Error\n"}},
    };
    // The console file is emptied and the write position set back before each case. Truncating
    // alone keeps the old position, and the next write would leave a gap of zero bytes at the
    // start.
    for (const Case& c : cases) {
        ::setenv("JOURNAL_STREAM", c.journalStream, 1);
        ::ftruncate(STDERR_FILENO, 0);
        ::lseek(STDERR_FILENO, 0, SEEK_SET);
        pendant::initLog(dir.filePath("Infolog").toStdString(), true);
        LOG_INFO("poller up");
        LOG_WARNING("Socket Checker Error\n{}", "timed out");
        pendant::flushLog();
        const std::string text = readNow(console);
        for (const std::string& part : c.expected)
            EXPECT_NE(text.find(part), std::string::npos) << c.journalStream << ": " << text;
        // The first character must be the priority bracket for the journal's stream and must not
        // be one for another stream.
        EXPECT_EQ(text.find('<') == 0, c.journalStream == stream) << text;
    }
    ::unsetenv("JOURNAL_STREAM");
    // Console output is turned off before the real stderr returns, so the log does not go on
    // writing there in later tests.
    pendant::initLog(dir.filePath("Infolog").toStdString(), false);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

TEST(LogTest, AFileThatCannotBeWrittenIsNamed) {
    QTemporaryDir dir;
    // A folder where the file should be: not writable even for root.
    const QString path = dir.filePath("Infolog");
    QDir().mkpath(path);
    try {
        pendant::initLog(path.toStdString(), false);
        FAIL() << "no error";
    } catch (const pendant::LogError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write the log file " + path.toStdString()),
                  std::string::npos)
            << e.what();
    }
}

// Captures come and go while other threads log (as the tests' captures do beside the
// program's workers): no entry reaches a capture that is gone.
TEST(LogTest, CapturesComeAndGoWhileOtherThreadsLog) {
    QTemporaryDir dir;
    pendant::initLog(dir.filePath("Infolog").toStdString(), false);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stop, t] {
            while (!stop)
                LOG_INFO("thread {} {}", t, std::string(200, 'y'));
        });
    int seen = 0;
    for (int i = 0; i < 300; ++i) {
        // Lives for one round only, so it is attached and removed 300 times while four threads
        // keep logging.
        pendant::test::LogCapture capture;
        LOG_INFO("capture {}", i);
        seen += capture.has("capture " + std::to_string(i));
    }
    // Must come before the joins, since the threads loop until they see the flag.
    stop = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(seen, 300);
}
