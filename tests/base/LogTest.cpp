/*
 * Writes entries through the LOG macros and compares the raw text of the resulting files. The
 * macros name no target, so each test first points the logger at a file in its own temporary
 * folder with initLog. The files are read back without an explicit flush, which requires an entry
 * to be in the file once its macro returns. Format, appending, rotation and writing from several
 * threads each have a test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"

namespace {

// Binary mode keeps line ends and UTF-8 bytes exactly as written.
std::string readAll(const QString& path) {
    std::ifstream f(path.toStdString(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

TEST(LogTest, EntryFormatAndAwkwardMessages) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    ASSERT_FALSE(QFile::exists(path));
    pendant::initLog(path.toStdString(), false);
    // The file must exist after initLog alone, before the first entry.
    EXPECT_TRUE(QFile::exists(path));

    LOG_INFO("Robot {}", "2024-01-05-10:03:07");
    // Gives the line of the LOG_INFO call directly above, so nothing may be put between the two.
    const int line = __LINE__ - 1;
    // Braces and percent signs inside an argument are plain text and must not be taken as format
    // fields.
    LOG_WARNING("main-Alarm_Checker:{}", "100% {braces} %s");
    // A line break in a message is kept as it is, so one entry can cover two lines of the file.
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
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // the logger opens the file.
    std::ofstream(path.toStdString()) << "old entry\n";
    pendant::initLog(path.toStdString(), false);
    LOG_INFO("new entry");
    const std::string text = readAll(path);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the file still begins with the old text.
    EXPECT_EQ(text.rfind("old entry\n", 0), 0u);
    EXPECT_NE(text.find("[new entry]"), std::string::npos);
}

TEST(LogTest, RotatesKeepingTheNewestCopies) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Infolog");
    // A small limit stands in for 100 MiB; the rotation rule is the same.
    pendant::initLog(path.toStdString(), false, 400, 3);
    // The message alone has 34 characters, and 60 x 34 = 2040 is more than the 1600 that four
    // files of 400 can hold, so the oldest entries have to be dropped.
    for (int i = 0; i < 60; ++i)
        LOG_INFO("entry {:04d} padding padding padding", i);

    EXPECT_TRUE(QFile::exists(path + ".1"));
    EXPECT_TRUE(QFile::exists(path + ".3"));
    EXPECT_FALSE(QFile::exists(path + ".4"));
    // No file may pass the limit even by one entry, so the change of file has to come before the
    // write that would cross it.
    for (const QString& f : {path, path + ".1", path + ".2", path + ".3"})
        EXPECT_LE(QFile(f).size(), 400) << f.toStdString();
    // Nothing is lost between the copies: .1 ends just before the current file begins.
    const std::regex entry(R"(entry (\d{4}))");
    // Collects the entry numbers in file order, so the ends of neighbouring files can be compared.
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
    // If the previous copy ends with entry 55, for instance, the current file must begin with 56.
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
    // Describes a complete entry; getline has already removed the line break, so the closing
    // bracket must come last.
    const std::regex whole(
        R"(^\[[^\]]+\]\[LogTest\.cpp:\d+\]\[INFO\]\[thread \d entry \d+ x{50}\]$)");
    while (std::getline(in, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    // 8 threads with 200 entries each make 1600 lines. Together with the pattern check this rules
    // out lost, split and merged entries.
    EXPECT_EQ(count, 1600);
}
