/*
 * Checks the operator history, which is spread over three files of up to 10000 lines, with
 * historyNum.txt telling which one is current. The tests prepare a temporary folder, often by
 * writing these files directly, let a History object save entries, and read the files back. The
 * serial number is static state shared by all History objects, so the fixture clears it before
 * each test. Besides rotation and repair, the tests cover a full disk, saves from several threads
 * and the text box that shows entries on screen.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <csignal>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "base/History.h"
#include "tests/support/LogCapture.h"

using pendant::History;

namespace {

// A file that cannot be opened gives an empty list, the same as an empty file. The last character
// of each line is cut off as its line end, so the files read here must end with one.
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    while (!f.atEnd())
        out << QString::fromUtf8(f.readLine()).chopped(1);
    return out;
}

// A failed ASSERT_TRUE leaves only this helper, which must return void for that; the calling test
// is marked as failed but runs on.
void writeLines(const QString& path, int n, const QString& tag = "old") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray all;
    for (int i = 0; i < n; ++i)
        all += (tag + " " + QString::number(i) + "\n").toUtf8();
    f.write(all);
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        History::setControllerData("");
    }
    QString path(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

const char* kTime = "2024-01-05 10:03:07";

}  // namespace

TEST_F(HistoryTest, FirstEntryCreatesNumberAndFile) {
    History h(nullptr, dir.path());
    h.save_historyFile("login USER oper", kTime);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"1"});
    // Before model identification the serial number is empty: time, blank, nothing, tab.
    EXPECT_EQ(lines(path("history.txt")), QStringList{"2024-01-05 10:03:07 \tlogin USER oper"});
}

TEST_F(HistoryTest, FileLineCarriesTheSerialNumber) {
    History::setControllerData("SN-0042");
    History h(nullptr, dir.path());
    h.save_historyFile("io 3 ON", kTime);
    EXPECT_EQ(lines(path("history.txt")), QStringList{"2024-01-05 10:03:07 SN-0042\tio 3 ON"});
}

TEST_F(HistoryTest, TenThousandthLineThenRotation) {
    writeLines(path("history.txt"), 9999);
    // Leftovers from an earlier round: the rotation has to empty the second file before writing,
    // so the five stale lines must be gone afterwards.
    writeLines(path("history2.txt"), 5, "stale");
    History h(nullptr, dir.path());
    h.save_historyFile("e10000", kTime);
    EXPECT_EQ(lines(path("history.txt")).size(), 10000);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"1"});

    // The first file now holds 9999 + 1 = 10000 lines and is full, so this entry moves the number
    // to 2 and leaves the first file alone.
    h.save_historyFile("e10001", kTime);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"2"});
    EXPECT_EQ(lines(path("history2.txt")), QStringList{"2024-01-05 10:03:07 \te10001"});
    EXPECT_EQ(lines(path("history.txt")).size(), 10000);
}

TEST_F(HistoryTest, ThirdFileFullWrapsToTheFirst) {
    writeLines(path("history.txt"), 10000);
    writeLines(path("history3.txt"), 10000);
    // With the third file current and full, the next one is the first again, and its 10000 old
    // lines give way to the single new entry.
    writeText(path("historyNum.txt"), "3\n");
    History h(nullptr, dir.path());
    h.save_historyFile("wrapped", kTime);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"1"});
    EXPECT_EQ(lines(path("history.txt")), QStringList{"2024-01-05 10:03:07 \twrapped"});
    EXPECT_EQ(lines(path("history3.txt")).size(), 10000);
}

TEST_F(HistoryTest, BadNumberFileIsRepaired) {
    // The text 12 starts with a valid digit and still counts as bad, so the whole content is
    // judged, not just its first character.
    for (const char* bad : {"4\n", "", "x\n", "12\n", "0\n"}) {
        writeText(path("historyNum.txt"), bad);
        History h(nullptr, dir.path());
        EXPECT_EQ(h.check_historyNum(), 1) << bad;
        EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"1"}) << bad;
    }
    writeText(path("historyNum.txt"), "2\n");
    EXPECT_EQ(History(nullptr, dir.path()).check_historyNum(), 2);
}

TEST_F(HistoryTest, NumberFourSendsTheEntryToTheFirstFile) {
    writeText(path("historyNum.txt"), "4\n");
    History h(nullptr, dir.path());
    h.save_historyFile("entry", kTime);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"1"});
    EXPECT_EQ(lines(path("history.txt")).size(), 1);
}

TEST_F(HistoryTest, UnreadableFileCountsAsEmpty) {
    // A folder where the file should be cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("history.txt"));
    History h(nullptr, dir.path());
    h.save_historyFile("entry", kTime);  // must not throw or crash
    EXPECT_EQ(h.check_historyNum(), 1);
}

TEST_F(HistoryTest, LastLineWithoutLineEndCounts) {
    // 9999 finished lines and one unfinished make 10000, so the file is full. Counting line ends
    // alone would give 9999 and put the next entry into the first file.
    writeText(path("history.txt"), QByteArray("a\n").repeated(9999) + "last");
    History h(nullptr, dir.path());
    h.save_historyFile("next", kTime);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"2"});
}

// No file may grow while it lives: writes fail as on a full disk (EFBIG instead of ENOSPC).
class FullDisk {
  public:
    // Going over the file size limit raises SIGXFSZ, whose default action ends the process; with
    // the signal ignored, the write just fails. Only the soft limit drops to 0, because an
    // unprivileged process could not raise a lowered hard limit again. The limit holds for the
    // whole process, so an object of this class should live only around the call under test.
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // The limit goes back before the signal handler: in the other order, a write in between could
    // end the process.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

// A full disk at login: nothing is emptied, the entry that did not fit is logged, and the
// history goes on once there is room again.
TEST_F(HistoryTest, FullDiskKeepsTheOldHistoryAndSaysSo) {
    struct Case {
        const char* name;
        int current;      // historyNum.txt
        int lines;        // in the current file
        const char* num;  // historyNum.txt's text, when not the number
    } cases[] = {{"append", 2, 10, nullptr},
                 {"rotation", 2, 10000, nullptr},
                 {"number file repaired", 1, 10, "x\n"},
                 {"number file missing", 1, 10, ""}};
    for (const Case& c : cases) {
        QTemporaryDir d;
        const auto file = [&d](int n) {
            return d.filePath(n == 1 ? QString("history.txt") : QString("history%1.txt").arg(n));
        };
        // The files that are not current get three lines, and the tag carries the file number, so
        // content that lands in the wrong file shows up.
        for (int n = 1; n <= 3; ++n)
            writeLines(file(n), n == c.current ? c.lines : 3, QString("f%1").arg(n));
        // A null text writes the current number, and an empty one leaves the number file out
        // altogether.
        if (!c.num || *c.num)
            writeText(d.filePath("historyNum.txt"),
                      c.num ? QByteArray(c.num) : QByteArray::number(c.current) + "\n");
        // The snapshot is keyed by file name, so a newly created file counts as a change just as
        // altered content does.
        const auto files = [&d] {
            std::map<std::string, std::string> out;  // name -> content
            for (const QString& n : QDir(d.path()).entryList(QDir::Files)) {
                QFile f(d.filePath(n));
                f.open(QIODevice::ReadOnly);
                out[n.toStdString()] = f.readAll().toStdString();
            }
            return out;
        };
        const auto before = files();
        History h(nullptr, d.path());
        pendant::test::LogCapture log;
        {
            FullDisk full;
            h.save_historyFile("login USER oper", kTime);
        }
        EXPECT_EQ(files(), before) << c.name;
        EXPECT_TRUE(log.has("history:")) << c.name << ": " << log.text();
        EXPECT_TRUE(log.has("not ")) << c.name;

        h.save_historyFile("after", kTime);
        // The current file is asked for rather than assumed, since in the rotation case this save
        // moves on from file 2 to file 3.
        const int now = h.check_historyNum();
        EXPECT_EQ(lines(file(now)).last(), "2024-01-05 10:03:07 \tafter") << c.name;
    }
}

TEST_F(HistoryTest, ConcurrentSavesAreNeitherLostNorTorn) {
    // 8000 lines already: the 4000 new entries cross the rotation into the second file.
    writeLines(path("history.txt"), 8000);
    History h(nullptr, dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&h, t] {
            for (int i = 0; i < 500; ++i)
                h.save_historyFile(QString("jog t%1 n%2").arg(t).arg(i), kTime);
        });
    for (auto& th : threads)
        th.join();

    const QStringList first = lines(path("history.txt"));
    const QStringList second = lines(path("history2.txt"));
    // 8 threads with 500 entries make 4000: the first 2000 fill the first file from 8000 to 10000,
    // the other 2000 go to the second.
    EXPECT_EQ(first.size(), 10000);
    EXPECT_EQ(second.size(), 2000);
    EXPECT_EQ(lines(path("historyNum.txt")), QStringList{"2"});

    std::set<QString> seen;
    // The last number seen per thread is kept across both files, read in rotation order, so a
    // thread's entries must rise even over the change of file.
    std::map<int, int> lastOfThread;
    const QRegularExpression whole("^2024-01-05 10:03:07 \tjog t(\\d) n(\\d+)$");
    for (const QStringList* file : {&first, &second})
        for (const QString& l : *file) {
            if (l.startsWith("old "))
                continue;
            const auto m = whole.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.toStdString();
            // No line may come twice; together with the final count of 4000 distinct lines this
            // shows that none was lost.
            EXPECT_TRUE(seen.insert(l).second) << "twice: " << l.toStdString();
            const int t = m.captured(1).toInt(), n = m.captured(2).toInt();
            auto it = lastOfThread.find(t);
            if (it != lastOfThread.end()) {
                EXPECT_GT(n, it->second) << "out of order";
            }
            lastOfThread[t] = n;
        }
    EXPECT_EQ(seen.size(), 4000u);
}

TEST_F(HistoryTest, BoxLinesOnTheBoxThread) {
    QTextEdit box;
    History h(&box, dir.path());
    h.set_historyFile("login USER oper", kTime);
    EXPECT_EQ(box.toPlainText(), "2024-01-05 10:03:07 login USER oper");

    // From a worker the line is posted and appears once the box's thread runs its events.
    std::thread worker([&h] { h.set_historyFile("io 5 ON", kTime); });
    // The worker has ended, yet the box is unchanged: its line waits in the event queue until
    // processEvents runs on this thread.
    worker.join();
    EXPECT_EQ(box.toPlainText(), "2024-01-05 10:03:07 login USER oper");
    QCoreApplication::processEvents();
    EXPECT_EQ(box.toPlainText(),
              "2024-01-05 10:03:07 login USER oper\n2024-01-05 10:03:07 io 5 ON");

    h.clear_historyFile();
    EXPECT_TRUE(box.toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(path("history.txt")));  // the box is not the file
}
