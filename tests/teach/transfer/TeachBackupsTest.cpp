// The open program's history on the controller: two stores, the listing, the differences, a
// record's history and putting a record and a whole backup back, read back over FTP; on the
// virtual controller's own FTP server and on vsftpd (as root).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "controller/host/FtpClient.h"
#include "teach/TeachJson.h"
#include "teach/WorkingSet.h"
#include "teach/transfer/TeachBackups.h"
#include "tests/controller/host/HostTestFiles.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

const std::string kKorean = "\xec\xb6\x9c\xea\xb5\xac";  // 출구

// Starts a virtual controller with the program pick open and no backups, and builds the transfer
// and the history on top of it. Tests set clock to decide the time of the next store or restore,
// and read historyLines and retries to see what was reported.
class Backups : public ::testing::Test {
  protected:
    void SetUp() override { start(test::HostServers::Python); }
    // The order matters: the transfer needs the controller's settings, and the history is built
    // from the transfer. A fatal failure in here leaves history unset, but as it happens during
    // SetUp, the test body is not run.
    void start(test::HostServers servers) {
        vc = std::make_unique<test::VirtualController>(test::VirtualControllerConfig{}, servers);
        TransferOptions o;
        o.localFolder = tmp.path().toStdString();
        o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
        // Reads the fixture's clock at each call, so assigning to it later moves the time for the
        // transfer, and below for the history too.
        o.clock = [this] { return clock; };
        transfer = std::make_unique<Teaching_data>(vc->settings(), o);
        ASSERT_EQ(transfer->pre_processor("pick"), 3001);
        fs::remove_all(backups());  // the demo's own backup of pick
        transfer->Json_Store("pick");
        BackupOptions b;
        b.clock = [this] { return clock; };
        b.history = [this](const std::string& entry, const std::string& time) {
            historyLines.push_back(time + " " + entry);
        };
        // Records the error before asking, so an answer that looks at the size of retries already
        // counts the current failure. With no answer set, the store is not tried again.
        b.retry = [this](const std::string& error) {
            retries.push_back(error);
            return retry && retry();
        };
        history = std::make_unique<TeachBackups>(*transfer, b);
    }

    // The place on this machine's disk behind a file in the controller's home folder, for looking
    // at it or planting one without FTP.
    std::string home(const std::string& name) const {
        return vc->controllerPath(vc->homeFolder() + "/" + QString::fromStdString(name))
            .toStdString();
    }
    std::string backups() const { return home("backup_teachdata"); }
    // A controller file as the FTP server gives it.
    std::string overFtp(const std::string& remote) {
        FtpClient ftp(FtpEndpoint::user(vc->settings()));
        // Connects into the home folder, so remote names are relative to it. The local file
        // readback is overwritten by each call; only the returned content lasts.
        ftp.connect(vc->homeFolder().toStdString());
        const std::string local = tmp.filePath("readback").toStdString();
        ftp.retrieve(remote, local);
        return readFile(local);
    }
    // The working set on the local copy, one change, written and stored at `when`.
    std::string store(const std::string& when, const std::function<void(DataTable&)>& change) {
        // Set before the store because the backup's name is made from it: 2026-12-18 10:00:00
        // gives pick_20261218_100000.
        clock = when;
        // Starts from the local copy, so the changes of successive stores add up.
        tempTeachData ws({}, transfer->localPath("pick"));
        change(ws.get_dataFrame());
        // Json_Update gets only the name, so the change has to be in the local file before the
        // call.
        ws.codec().writeDataFrame();
        std::string error, backup;
        EXPECT_TRUE(transfer->Json_Update("pick", error, backup)) << error;
        // The backup holds the controller's file as it was before this change, not the changed
        // one.
        return backup;
    }

    QTemporaryDir tmp;
    std::unique_ptr<test::VirtualController> vc;
    std::unique_ptr<Teaching_data> transfer;
    // Declared after the transfer it is built from, so it is destroyed first.
    std::unique_ptr<TeachBackups> history;
    std::string clock = "2026-12-18 10:00:00";
    std::vector<std::string> historyLines;
    std::vector<std::string> retries;
    std::function<bool()> retry;  // the operator's answer after a failed store
};

class TeachBackupsTest : public Backups, public ::testing::WithParamInterface<test::HostServers> {
  protected:
    // Does not call the base SetUp, which would start the Python servers whatever the parameter
    // says.
    void SetUp() override {
        PENDANT_NEED_SERVERS(GetParam());
        start(GetParam());
    }
};

// Finds the first row by its shown name, array number included. A miss fails the test but returns
// row 0, so the caller goes on with the wrong record.
std::size_t rowNamed(DataTable& t, const std::string& shown) {
    for (std::size_t r = 0; r < t.rowCount(); ++r)
        if (cellText(t.at("Position Name", r)) == shown)
            return r;
    ADD_FAILURE() << "no record " << shown;
    return 0;
}

// One line per entry: name, time and number of changed records, with "?" where that number is not
// known.
std::vector<std::string> names(const std::vector<BackupEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.name + " " + e.time + " " +
                      (e.changedRecords ? std::to_string(*e.changedRecords) : "?"));
    return out;
}

// The steps build on each other, and each backup keeps what its step replaced. The one of 10:00
// holds the original, 10:05 the moved point, 10:10 both changes, and 10:15 the file after the
// single record was put back.
TEST_P(TeachBackupsTest, StoreTwiceListDiffAndPutBack) {
    const std::string original = readFile(home("pick"));
    const RecordKey pick2{TeachPart::Teach, "P_PICK", 2, 0};
    double x = 0;
    const std::string b1 = store("2026-12-18 10:00:00", [&](DataTable& t) {
        const std::size_t r = rowNamed(t, "P_PICK [2]");
        // Keeps the value from before the move; the differences and the restored record are
        // checked against it.
        x = *cellReal(t.at("PosX", r));
        t.set("PosX", r, x + 25.0);
        // The table is edited directly, without replace, so the date is set by hand. The record
        // therefore differs in two members.
        t.set("DateTime", r, Cell(std::string("2026-12-18 10:00:00")));
    });
    const std::string afterFirst = readFile(home("pick"));
    const std::string b2 = store("2026-12-18 10:05:00", [&](DataTable& t) {
        t.set("Description", rowNamed(t, "P_PICK [0]"), Cell(kKorean));
    });
    const std::string afterSecond = readFile(home("pick"));
    EXPECT_EQ(b1, "pick_20261218_100000");
    EXPECT_EQ(b2, "pick_20261218_100500");

    // Listed newest first, each with what its store changed.
    EXPECT_EQ(names(history->list("pick")),
              (std::vector<std::string>{"pick_20261218_100500 2026-12-18 10:05:00 1",
                                        "pick_20261218_100000 2026-12-18 10:00:00 1"}));

    // The oldest against the current file: both changes, field by field.
    const TeachDiff d = history->diff(b1);
    ASSERT_EQ(d.records.size(), 2u);
    EXPECT_EQ(d.records[0].key.displayName(), "P_PICK [0]");
    ASSERT_EQ(d.records[0].members.size(), 1u);
    EXPECT_EQ(d.records[0].members[0].member, "Description");
    EXPECT_EQ(cellText(d.records[0].members[0].after), kKorean);
    const RecordChange* moved = d.find(pick2);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->members.size(), 2u);  // DateTime, PosX
    EXPECT_EQ(moved->members[1].member, "PosX");
    EXPECT_EQ(cellReal(moved->members[1].before), x);
    EXPECT_EQ(cellReal(moved->members[1].after), x + 25.0);
    // A move of 25 in PosX is beyond the default limits.
    EXPECT_TRUE(standsOut(moved->members[1], ChangeLimits{}));

    // The point's history: it moved with the store at 10:00.
    const std::vector<PointVersion> versions = history->pointHistory(pick2);
    // The current file comes first, with an empty backup name, then the backups from new to old.
    // The move appears at b2, the first backup taken after the store of 10:00, as the difference
    // from b1. The store at 10:05 touched only P_PICK [0] and adds nothing to this point.
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].backup, "");
    EXPECT_TRUE(versions[0].changed.empty()) << "unchanged by the store at 10:05";
    EXPECT_EQ(versions[1].backup, b2);
    EXPECT_EQ(versions[1].changed, (std::vector<std::string>{"DateTime", "PosX"}));
    EXPECT_EQ(versions[2].backup, b1);
    EXPECT_EQ(versions[2].time, "2026-12-18 10:00:00");

    // One record back: the store at 10:05 stays, P_PICK [2] is as before 10:00.
    clock = "2026-12-18 10:10:00";
    tempTeachData ws({}, transfer->localPath("pick"));
    const RestoreResult one = history->restoreRecord(ws, b1, pick2);
    ASSERT_TRUE(one.stored) << one.error;
    EXPECT_EQ(one.backup, "pick_20261218_101000");
    EXPECT_EQ(overFtp("backup_teachdata/" + one.backup), afterSecond);
    {
        tempTeachData now({}, transfer->localPath("pick"));
        DataTable& t = now.get_dataFrame();
        EXPECT_EQ(cellReal(t.at("PosX", rowNamed(t, "P_PICK [2]"))), x);
        // The values come from the backup, but the date is the time of the restore.
        EXPECT_EQ(cellText(t.at("DateTime", rowNamed(t, "P_PICK [2]"))), "2026-12-18 10:10:00");
        EXPECT_EQ(cellText(t.at("Description", rowNamed(t, "P_PICK [0]"))), kKorean);
    }
    EXPECT_EQ(overFtp("pick"), readFile(transfer->localPath("pick")));

    // The whole first backup back: the controller's file is the backup again, byte for byte,
    // records and members, and what it replaced has a backup of its own.
    const std::vector<BackupEntry> three = history->list("pick");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].changedRecords, 1u);
    // Read before the restore overwrites it, to compare with the backup which that restore makes.
    const std::string replaced = overFtp("pick");
    clock = "2026-12-18 10:15:00";
    const RestoreResult whole = history->restoreBackup(b1);
    ASSERT_TRUE(whole.stored) << whole.error;
    EXPECT_EQ(whole.backup, "pick_20261218_101500");
    const std::string back = overFtp("pick");
    EXPECT_EQ(back, original);
    EXPECT_EQ(back, overFtp("backup_teachdata/" + b1));
    EXPECT_EQ(readFile(transfer->localPath("pick")), original) << "the local copy too";
    const TeachFrames want = decodeTeachText(original, false), got = decodeTeachText(back, false);
    EXPECT_EQ(got.teach, want.teach);
    EXPECT_EQ(got.frame, want.frame);
    EXPECT_EQ(got.tool, want.tool);
    EXPECT_EQ(overFtp("backup_teachdata/" + whole.backup), replaced);
    EXPECT_EQ(overFtp("backup_teachdata/" + b2), afterFirst) << "older backups untouched";

    const std::vector<BackupEntry> four = history->list("pick");
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0].name, whole.backup);
    // PosX of P_PICK [2] was already back since 10:10, so only its date still differed from the
    // original.
    EXPECT_EQ(four[0].changedRecords, 2u) << "P_PICK [0]'s description, P_PICK [2]'s date";
    EXPECT_TRUE(history->diff(b1).empty());

    // Only the two restores write a line; the stores made through the transfer leave none.
    EXPECT_EQ(historyLines,
              (std::vector<std::string>{
                  "2026-12-18 10:10:00 restore [pick] P_PICK [2] from pick_20261218_100000 Success",
                  "2026-12-18 10:15:00 restore [pick] pick_20261218_100000 Success"}));
}

// Nothing but a backup of the open file from the last listing is read or put back, and
// nothing is put back that the pendant could not open; a refusal changes nothing.
TEST_F(Backups, RefusesWhatCannotBePutBack) {
    const RecordKey pick2{TeachPart::Teach, "P_PICK", 2, 0};
    const std::string b1 = store("2026-12-18 10:00:00", [&](DataTable& t) {
        t.set("PosZ", rowNamed(t, "P_PICK [2]"), Cell(1.0));
    });
    // A backup without P_PICK [2], one that is no teach file, and names that are no backups.
    Json doc = parseTeachJson(readFile(backups() + "/" + b1));
    Json& records = doc["teach_data"];
    // Takes the record out of an otherwise valid file, so the refusal below can only come from the
    // missing record.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const Json& r) {
                                     return r["PositionName"] == "P_PICK" && r["Array"] == 2;
                                 }),
                  records.end());
    writeFile(backups() + "/pick_20261218_090000", dumpTeachJson(doc));
    writeFile(backups() + "/pick_20261218_080000", "{ not json");
    // Lies one level above the backup folder, where a name starting with "../" would reach it.
    writeFile(home("elsewhere_20261218_070000"), "{}");
    // The content is a good teach file and the name begins with pick, so only an exact match of
    // the program's name keeps it out.
    writeFile(backups() + "/pick2_20261218_070000", readFile(home("pick")));

    const std::vector<BackupEntry> list = history->list("pick");
    // The times come from the names. The backup of 09:00 differs from the one of 10:00 by the
    // removed record, so it counts 1; the unreadable one stays listed, with an error in place of a
    // count.
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"pick_20261218_100000 2026-12-18 10:00:00 1",
                                        "pick_20261218_090000 2026-12-18 09:00:00 1",
                                        "pick_20261218_080000 2026-12-18 08:00:00 ?"}));
    EXPECT_NE(list[2].error.find("does not open"), std::string::npos) << list[2].error;

    const std::string current = readFile(home("pick"));
    const auto backupsNow = [this] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(backups()))
            out.push_back(e.path().filename().string());
        // The order of a directory iterator is unspecified, so the names are sorted to make two
        // listings comparable.
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = backupsNow();
    tempTeachData ws({}, transfer->localPath("pick"));
    // Each call is wrapped in a function so that it runs in the loop below, after the state to
    // compare with has been taken.
    struct Case {
        const char* what;
        std::function<RestoreResult()> run;
        const char* error;
    } cases[] = {
        {"a path out of the backup folder",
         [&] { return history->restoreBackup("../elsewhere_20261218_070000"); },
         "is not a backup of pick"},
        {"another file's backup", [&] { return history->restoreBackup("pick2_20261218_070000"); },
         "is not a backup"},
        {"a name not listed", [&] { return history->restoreBackup("pick_20261218_100001"); },
         "is not a backup"},
        {"a backup that does not open",
         [&] { return history->restoreBackup("pick_20261218_080000"); }, "cannot be put back"},
        {"a record the backup lacks",
         [&] { return history->restoreRecord(ws, "pick_20261218_090000", pick2); },
         "P_PICK [2] is not in the backup"},
        {"a record the file lacks",
         [&] {
             // An array number of -1 stands for a point without one, so the message shows the name
             // without brackets.
             return history->restoreRecord(ws, b1, RecordKey{TeachPart::Teach, "P_GONE", -1, 0});
         },
         "P_GONE is not in the current"},
        {"a record already as in the backup",
         [&] {
             // The store changed only P_PICK [2], so this record is equal in the backup and the
             // current file and there is nothing to put back.
             return history->restoreRecord(ws, b1, RecordKey{TeachPart::Teach, "P_PICK", 0, 0});
         },
         "P_PICK [0] is already as in"},
        {"a record of an unreadable backup",
         [&] { return history->restoreRecord(ws, "pick_20261218_080000", pick2); },
         "does not open"},
    };
    for (const Case& c : cases) {
        const RestoreResult r = c.run();
        EXPECT_FALSE(r.stored) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.members.empty()) << c.what;
    }
    EXPECT_EQ(readFile(home("pick")), current);
    EXPECT_EQ(backupsNow(), before);
    EXPECT_TRUE(historyLines.empty()) << "nothing was tried";

    // A working set of another file is never stored under this one's name.
    writeFile(transfer->localPath("other"), current);
    tempTeachData other({}, transfer->localPath("other"));
    EXPECT_NE(history->restoreRecord(other, b1, pick2).error.find("not pick"), std::string::npos);
}

// A failed store is offered again; the history line tells how it ended.
TEST_F(Backups, FailedStoreOfferedAgain) {
    const RecordKey pick2{TeachPart::Teach, "P_PICK", 2, 0};
    const std::string b1 = store("2026-12-18 10:00:00", [&](DataTable& t) {
        t.set("PosZ", rowNamed(t, "P_PICK [2]"), Cell(1.0));
    });
    // A restore accepts only names from the last listing, so this call is needed although its
    // result is not used.
    history->list("pick");
    const std::string current = readFile(home("pick"));
    clock = "2026-12-18 10:10:00";
    // Fails each upload of the temporary file until the faults are cleared. The new content goes
    // to .pick.new first, so a failed upload leaves pick itself untouched.
    vc->injectFault("ftp_fail",
                    {{"op", "STOR"}, {"path", "/home/m470usr/.pick.new"}, {"count", -1}});
    // Says yes after the first failure, when one error is recorded, and no after the second.
    retry = [this] { return retries.size() < 2; };
    const RestoreResult failed = history->restoreBackup(b1);
    EXPECT_FALSE(failed.stored);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_EQ(retries.size(), 2u) << "asked after each failure until the operator gave up";
    EXPECT_EQ(readFile(home("pick")), current) << "the controller keeps its file";

    vc->clearFaults();
    // Now the upload works and the rename onto pick fails, once only. That matters because the
    // answer below is always yes and would go on forever with a lasting fault.
    vc->injectFault("ftp_fail", {{"op", "RNTO"}, {"path", "/home/m470usr/pick"}});
    retries.clear();
    retry = [] { return true; };
    tempTeachData ws({}, transfer->localPath("pick"));
    const RestoreResult again = history->restoreRecord(ws, b1, pick2);
    EXPECT_TRUE(again.stored) << again.error;
    EXPECT_EQ(retries.size(), 1u);
    EXPECT_EQ(overFtp("pick"), readFile(transfer->localPath("pick")));
    // One line for each restore, not for each attempt: two failed tries give one Fail, and a
    // failure followed by a success gives one Success.
    EXPECT_EQ(historyLines,
              (std::vector<std::string>{
                  "2026-12-18 10:10:00 restore [pick] pick_20261218_100000 Fail",
                  "2026-12-18 10:10:00 restore [pick] P_PICK [2] from pick_20261218_100000 "
                  "Success"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, TeachBackupsTest,
                         ::testing::Values(test::HostServers::Python,
                                           test::HostServers::OpenSshVsftpd),
                         [](const auto& p) { return test::serversId(p.param); });

}  // namespace
}  // namespace pendant
