// Teaching_data against the virtual controller: pre-processor, fetch, store with backups.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <tuple>

#include "teach/transfer/Transfer.h"
#include "tests/controller/host/HostTestFiles.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Every test gets a virtual controller and a temporary local folder of its own, with both waits
// set to zero. The member order matters: td is declared last, so it is destroyed first, while the
// controller it talks to, its folder and the clock text still exist.
class TransferTest : public ::testing::Test {
  protected:
    test::VirtualController vc;
    QTemporaryDir tmp;
    std::string clock = "2026-12-18 15:40:07";
    std::unique_ptr<Teaching_data> td;

    void SetUp() override {
        TransferOptions o;
        o.localFolder = tmp.path().toStdString();
        o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
        // The lambda reads the member at the time of the call, so a test moves the pendant's time
        // by assigning to clock between two stores.
        o.clock = [this] { return clock; };
        td = std::make_unique<Teaching_data>(vc.settings(), o);
    }

    // Gives the place on this machine where the virtual controller keeps the file, so a test can
    // prepare and check controller files directly, without going through the FTP code under test.
    std::string home(const std::string& name) const {
        return vc.controllerPath(QString::fromStdString("/home/m470usr/" + name)).toStdString();
    }
    std::string backups() const { return home("backup_teachdata"); }
    // A directory iterator promises no order, so the names are sorted before they are compared. A
    // missing folder gives an empty list instead of an exception, which lets tests compare before
    // and after even when the folder was removed.
    std::vector<std::string> backupNames() const {
        std::vector<std::string> out;
        if (!fs::exists(backups()))
            return out;
        for (const auto& e : fs::directory_iterator(backups()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TransferTest, OpensProgramTeachFileAndDefaultOne) {
    vc.clearJournal();
    EXPECT_EQ(td->pre_processor("pick"), 3001);
    // The journal was cleared first, so this is the whole list of commands: exactly one, with the
    // program name in single quotes.
    EXPECT_EQ(test::sshCommands(vc),
              std::vector<std::string>{"python /opt/m470/tools/preprocessor.py 'pick'"});
    const Json pick = td->Json_Store("pick");
    EXPECT_TRUE(pick.contains("version"));
    // Compared as text, not as parsed JSON: the local copy must equal the controller's file
    // character for character, because a later store sends that copy back.
    EXPECT_EQ(readFile(td->localPath("pick")), readFile(home("pick")));

    vc.clearJournal();
    const Json def = td->Json_Store("teach_data");
    EXPECT_TRUE(def.contains("version"));
    EXPECT_TRUE(test::sshCommands(vc).empty()) << "no pre-processor for the default file";
}

TEST_F(TransferTest, PreprocessorResultCodes) {
    const std::pair<const char*, int> cases[] = {
        {"pick", 3001}, {"too_big", 3002}, {"too_many", 3003}, {"twice", 3004}};
    for (const auto& [program, code] : cases)
        EXPECT_EQ(td->pre_processor(program), code) << program;
    // An unknown program must still come back with some code. An exception here would fail the
    // test just as 3001 would.
    EXPECT_NE(td->pre_processor("no_such_program"), 3001);
}

TEST_F(TransferTest, PreprocessorFailures) {
    // The faults below are matched on the command's text, so this must stay equal to what
    // pre_processor sends; with a different text the fault would not be met.
    const std::string cmd = "python /opt/m470/tools/preprocessor.py 'pick'";
    // The output starts with words instead of a number, so there is no result code to return and
    // the call has to throw.
    vc.injectFault("ssh_fail", {{"command", QString::fromStdString(cmd)},
                                {"stdout", "Traceback (most recent call last):\n"}});
    EXPECT_THROW(td->pre_processor("pick"), TransferError);
    vc.injectFault("ssh_fail", {{"command", QString::fromStdString(cmd)}, {"stdout", ""}});
    EXPECT_THROW(td->pre_processor("pick"), TransferError) << "no output at all";
    // Here the connection itself goes away during the command, and the caller must see the same
    // exception type as for unusable output.
    vc.injectFault("ssh_drop", {{"command", QString::fromStdString(cmd)}});
    EXPECT_THROW(td->pre_processor("pick"), TransferError);
}

TEST_F(TransferTest, StoreFailures) {
    // Three kinds of failure end in the same exception: a file the controller does not have, a
    // file that arrives but does not parse, and a name that is not one plain file name.
    EXPECT_THROW(td->Json_Store("no_such_file"), TransferError);
    writeFile(home("broken"), "{ not json");
    EXPECT_THROW(td->Json_Store("broken"), TransferError);
    // A slash, an empty name or ".." would lead out of the teach folder, on the controller as well
    // as in the local folder.
    for (const char* bad : {"../outside", "a/b", "", ".."})
        EXPECT_THROW(td->Json_Store(bad), TransferError) << bad;
    EXPECT_NO_THROW(td->Json_Store("pick")) << "the connection survives the failures";
}

TEST_F(TransferTest, FirstUpdateMakesBackupFolderThenReplaces) {
    // With the folder gone, the store has to make it before it can move the current file there.
    fs::remove_all(backups());
    // Read before the store, since afterwards this text should exist only as the backup.
    const std::string before = readFile(home("pick"));
    td->Json_Store("pick");
    writeFile(td->localPath("pick"), "{\"version\": \"100\", \"changed\": 1}");

    EXPECT_TRUE(td->Json_Update("pick"));
    // The stamp is the fixture's clock with its separators changed: 2026-12-18 15:40:07 becomes
    // 20261218_154007.
    EXPECT_EQ(backupNames(), std::vector<std::string>{"pick_20261218_154007"});
    EXPECT_EQ(readFile(backups() + "/pick_20261218_154007"), before);
    EXPECT_EQ(readFile(home("pick")), readFile(td->localPath("pick")));
    // The new text is first uploaded under this name and then renamed, so a finished store must
    // not leave it behind.
    EXPECT_FALSE(test::exists(home(".pick.new")));
}

TEST_F(TransferTest, KeepsFiftyBackupsOfThatFileOnly) {
    fs::remove_all(backups());
    fs::create_directory(backups());
    // Fifty valid, distinct dates, 28 to a month: i = 1 gives 20250101, i = 28 gives 20250128, i =
    // 29 gives 20250201 and i = 50 gives 20250222.
    for (int i = 1; i <= 50; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "pick_2025%02d%02d_120000", 1 + (i - 1) / 28,
                      1 + (i - 1) % 28);
        writeFile(backups() + "/" + name, "old");
    }
    // These carry stamps from 2000, older than any backup of "pick". A rotation that matched names
    // loosely, or took the oldest files of the whole folder, would delete them first.
    const std::vector<std::string> others = {"pick2_20000101_000000", "apick_20000101_000000",
                                             "teach_data_20000101_000000",
                                             "picking_20000101_000000"};
    for (const auto& o : others)
        writeFile(backups() + "/" + o, "other");

    td->Json_Store("pick");
    EXPECT_TRUE(td->Json_Update("pick"));
    const auto names = backupNames();
    int mine = 0;
    // rfind with position 0 is a starts-with test. The underscore belongs to the prefix, so
    // "pick2_", "picking_" and "apick_" are not counted.
    for (const auto& n : names)
        mine += n.rfind("pick_", 0) == 0;
    // Fifty prepared backups and the new one make 51, so exactly one has to go: the one from
    // 20250101.
    EXPECT_EQ(mine, 50);
    EXPECT_EQ(std::count(names.begin(), names.end(), "pick_20250101_120000"), 0) << "oldest gone";
    EXPECT_EQ(std::count(names.begin(), names.end(), "pick_20250102_120000"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "pick_20261218_154007"), 1) << "newest kept";
    for (const auto& o : others)
        EXPECT_EQ(std::count(names.begin(), names.end(), o), 1) << o;
}

// Whatever step of the store fails, the controller keeps a current teach file.
TEST_F(TransferTest, FailedUpdateNeverLeavesControllerWithoutCurrentFile) {
    // Each row breaks a different step of one store, in the order the steps run: upload under the
    // temporary name, make the folder, rename the current file to its backup, rename the new copy
    // into place. For the two renames the path is the target.
    struct Case {
        const char* name;
        const char* op;
        const char* path;
        bool removeBackupFolder;
    } cases[] = {
        {"new copy not stored", "STOR", "/home/m470usr/.pick.new", false},
        {"backup folder not made", "MKD", "/home/m470usr/backup_teachdata", true},
        {"current file not moved", "RNTO", "/home/m470usr/backup_teachdata/", false},
        {"new copy not put in place", "RNTO", "/home/m470usr/pick", false},
    };
    td->Json_Store("pick");
    writeFile(td->localPath("pick"), "{\"version\": \"100\", \"new\": true}");
    for (const auto& c : cases) {
        // The store makes the folder only when it is missing, so without this the MKD fault would
        // have nothing to hit.
        if (c.removeBackupFolder)
            fs::remove_all(backups());
        const std::string current = readFile(home("pick"));
        const auto backupsBefore = backupNames();
        vc.injectFault("ftp_fail", {{"op", c.op}, {"path", c.path}});

        // A failing step is reported by the return value; an exception would end the test here.
        EXPECT_FALSE(td->Json_Update("pick")) << c.name;
        // ASSERT, because the comparisons below mean nothing once the file is gone.
        ASSERT_TRUE(test::exists(home("pick"))) << c.name;
        EXPECT_EQ(readFile(home("pick")), current) << c.name;
        // By the last row's fault the current file has already been moved to the backup folder. An
        // unchanged list, together with the unchanged file above, means that the move was undone.
        EXPECT_EQ(backupNames(), backupsBefore) << c.name;
        EXPECT_FALSE(test::exists(home(".pick.new"))) << c.name;
        // Keeps one row's fault from hitting the next row or the final store, which must succeed.
        vc.clearFaults();
    }
    // After four failed stores the same object and the same local copy must still give a normal
    // store.
    EXPECT_TRUE(td->Json_Update("pick"));
    EXPECT_EQ(readFile(home("pick")), readFile(td->localPath("pick")));
}

// Stores within one second (the pendant clock says the same second each time) keep a backup
// each: the later ones take the next free seconds.
TEST_F(TransferTest, StoresWithinOneSecondKeepTheirOwnBackups) {
    // The expected names start at second 07, so no earlier backup may occupy it.
    fs::remove_all(backups());
    td->Json_Store("pick");
    // contents[i] is what the controller holds just before store i, and so what backup i must
    // contain: first the original, then n = 0, then n = 1. The fourth entry, n = 2, is the current
    // file and has no backup.
    std::vector<std::string> contents = {readFile(home("pick"))}, names;
    for (int i = 0; i < 3; ++i) {
        writeFile(td->localPath("pick"),
                  "{\"version\": \"100\", \"n\": " + std::to_string(i) + "}");
        std::string error, backup;
        EXPECT_TRUE(td->Json_Update("pick", error, backup)) << error;
        names.push_back(backup);
        contents.push_back(readFile(home("pick")));
    }
    // The clock stays at 15:40:07. The first store takes 07, the second finds it taken and gets
    // 08, the third gets 09.
    EXPECT_EQ(names, (std::vector<std::string>{"pick_20261218_154007", "pick_20261218_154008",
                                               "pick_20261218_154009"}));
    // The folder listing is sorted and names is in store order, so equality also shows that
    // shifted stamps keep the backups in order of age, which the rotation depends on.
    EXPECT_EQ(backupNames(), names);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(readFile(backups() + "/" + names[i]), contents[i]) << names[i];
}

TEST_F(TransferTest, UpdateOfFileNotYetOnController) {
    writeFile(td->localPath("fresh"), "{\"version\": \"100\"}");
    const auto before = backupNames();
    // Starts with a dummy value, so the empty result shows that the call really sets it.
    std::string error, backup = "x";
    EXPECT_TRUE(td->Json_Update("fresh", error, backup));
    EXPECT_EQ(backup, "") << "nothing to back up";
    EXPECT_EQ(readFile(home("fresh")), "{\"version\": \"100\"}");
    EXPECT_EQ(backupNames(), before);
    // A missing local copy is answered with false, not with an exception as in a failed fetch.
    EXPECT_FALSE(td->Json_Update("missing_local_copy"));
}

// A second thread fetches through the same FTP object while this thread stores. A store is a
// series of commands, and a fetch running at the same time must disturb neither side's replies.
TEST_F(TransferTest, PollerSharesTheFtpConnection) {
    td->Json_Store("pick");
    std::atomic<int> fetched{0};
    std::atomic<bool> failed{false};
    // An exception that leaves a thread function ends the whole process, so a failed fetch is
    // caught here and passed on through the flag.
    std::thread poller([&] {
        for (int i = 0; i < 15; ++i) {
            try {
                td->ftp().retrieve("/etc/mcs/TP_JOG_SETTING.json",
                                   td->localPath("TP_JOG_SETTING.json"));
                ++fetched;
            } catch (const HostError&) {
                failed = true;
            }
        }
    });
    for (int i = 0; i < 3; ++i) {
        // A different second for each store, 10, 11 and 12, so that no store has to look for a
        // free backup name.
        clock = "2026-12-18 15:40:1" + std::to_string(i);
        EXPECT_TRUE(td->Json_Update("pick"));
    }
    // The results are complete only after the join, and the thread uses td, which must not be
    // destroyed before it ends. The checks in the loop above are EXPECT for this reason: an ASSERT
    // would return with the thread still running.
    poller.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(fetched, 15);
    // Fetching from /etc/mcs must not leave the shared connection in another folder.
    EXPECT_EQ(td->ftp().folder(), "/home/m470usr");
}

// The first, second and later stores after an opening on the kept FTP connection, whatever
// the pause before them. Time-outs and pauses are scaled (PENDANT_IDLE_SCALE, 0.1 unless set;
// 1 runs the real durations): at 0.1 the FTP time-out of 10 s is 1 s, so a pause of 1.5 s
// stands for 15 s after the opening and 6 s for 60 s; the server's idle limit of 300 s
// stays unscaled, except in the case where the server closes the idle connection.
struct IdleCase {
    const char* id;  // the test's name
    const char* name;
    std::vector<double> pauses;  // before each store, in units of the FTP time-out; -1: until
                                 // the server has closed the idle connection
    double serverIdleLimit;      // in the same units; 0: the server's own (300 s)
    int logins;                  // new logins the stores need
};

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of
// IdleCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.name;
}

double idleScale() {
    // atof gives 0 for text that is not a number, so an unset, empty, unreadable, zero or negative
    // value falls back to 0.1.
    const char* s = std::getenv("PENDANT_IDLE_SCALE");
    return s != nullptr && std::atof(s) > 0 ? std::atof(s) : 0.1;
}

// On the virtual controller's own FTP server and on vsftpd (as root).
class StoreAfterPause : public ::testing::TestWithParam<std::tuple<test::HostServers, IdleCase>> {};

TEST_P(StoreAfterPause, StoresOnTheKeptConnection) {
    const auto& [servers, c] = GetParam();
    PENDANT_NEED_SERVERS(servers);
    const double unit = 10 * idleScale();  // the FTP time-out
    // The configuration has to be complete before the controller is built from it. In the
    // ServerClosed case at scale 0.1 the idle limit is 1 * 1 s.
    test::VirtualControllerConfig cfg;
    if (c.serverIdleLimit > 0)
        cfg["ftp"]["idle_timeout"] = QString::number(c.serverIdleLimit * unit);
    test::VirtualController vc(cfg, servers);
    QTemporaryDir tmp;
    Settings s = vc.settings();
    s.timeouts.ftp = unit;
    TransferOptions o;
    o.localFolder = tmp.path().toStdString();
    o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
    // Each reading of the clock moves it on by one second, which gives the stores different
    // stamps. The lambda holds a reference, so this variable must stay declared before td, which
    // keeps the lambda.
    int second = 0;
    o.clock = [&second] {
        char text[32];
        std::snprintf(text, sizeof text, "2026-12-18 15:40:%02d", second++ % 60);
        return std::string(text);
    };
    Teaching_data td(s, o);
    // The opening as an operator does it, pre-processor then fetch. Its logins are left out of the
    // count, because before is read only afterwards.
    ASSERT_EQ(td.pre_processor("pick"), 3001);
    td.Json_Store("pick");
    const auto logins = [&vc] {
        int n = 0;
        for (const auto& e : vc.journal("ftp"))
            n += e.toObject()["op"].toString() == "LOGIN";
        return n;
    };
    const int before = logins();
    for (std::size_t i = 0; i < c.pauses.size(); ++i) {
        if (c.pauses[i] < 0) {
            // Waits for the server's own TIMEOUT entry instead of a fixed time, so the store
            // surely meets a closed connection. The pause of -1 then becomes 0 below, and the
            // store follows at once.
            ASSERT_TRUE(test::waitFor([&vc] {
                for (const auto& e : vc.journal("ftp"))
                    if (e.toObject()["op"].toString() == "TIMEOUT")
                        return true;
                return false;
            })) << "the server did not close the idle connection";
        }
        std::this_thread::sleep_for(
            std::chrono::duration<double>(std::max(0.0, c.pauses[i]) * unit));
        std::string error;
        // EXPECT lets the later stores run after a failed one, so a failure shows which of them
        // are affected.
        EXPECT_TRUE(td.Json_Update("pick", error))
            << c.name << ", store " << i + 1 << ": " << error;
    }
    // Zero means that the kept connection served every store. After a server close the first store
    // logs in once and the second uses that new connection, so the count is 1, not 2.
    EXPECT_EQ(logins() - before, c.logins) << c.name;
}

// Two servers times four cases give eight tests. The names are built from id, as in
// Python_After15s, because a test name may not contain the spaces that name has.
INSTANTIATE_TEST_SUITE_P(
    Pauses, StoreAfterPause,
    ::testing::Combine(
        ::testing::Values(test::HostServers::Python, test::HostServers::OpenSshVsftpd),
        ::testing::Values(
            IdleCase{"RightAfter", "right after the opening", {0, 0, 0}, 0, 0},
            IdleCase{"After15s", "15 s after the opening and after the store", {1.5, 1.5, 0}, 0, 0},
            IdleCase{"After60s", "60 s after the opening", {6, 0}, 0, 0},
            IdleCase{
                "ServerClosed", "after the server closed the idle connection", {-1, 0}, 1, 1})),
    [](const ::testing::TestParamInfo<std::tuple<test::HostServers, IdleCase>>& p) {
        return std::string(std::get<0>(p.param) == test::HostServers::Python ? "Python_"
                                                                             : "Vsftpd_") +
               std::get<1>(p.param).id;
    });

}  // namespace
}  // namespace pendant
