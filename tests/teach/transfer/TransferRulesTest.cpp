/*
 * Runs the transfer's text rules on plain strings, without a controller: listings become numbered
 * programs, clock text becomes a backup stamp, and pre-processor output becomes a code. The backup
 * functions share one name form, the file's name, "_" and a stamp such as 20210305_140709.
 * backupStamp makes the stamp, freeBackupName moves it on when taken, and the others pick out
 * names of that form. The stamp has a fixed width, so text order is also time order. Functions
 * that select from a listing skip what does not fit, while bad clock text, stamps or codes throw
 * TransferError.
 */
#include <gtest/gtest.h>

#include "teach/transfer/ProgramList.h"
#include "teach/transfer/Transfer.h"

namespace pendant {
namespace {

TEST(ProgramList, WhatTheTreesList) {
    struct Case {
        const char* ls;
        ProgramItems want;
    };
    // Other endings such as ".pyc" and ".py.bak" are left out, and so is the doubled ".py.py". A
    // carriage return is dropped, the last line needs no line end, and spaces, quotes and shell
    // characters stay in the name.
    const Case cases[] = {
        {"pick.py\n", {{"01.", "pick"}}},
        {"pick.py.bak\npick.py.py\nteach_data\npy\npick.pyc\n", {}},
        // ".py" names no program and takes no number.
        {".py\nrun.py\n", {{"01.", "run"}}},
        {"a.py\r\nb.py", {{"01.", "a"}, {"02.", "b"}}},
        {"a b;$(x) 'q'.py\n\xed\x99\x88.py\n", {{"01.", "a b;$(x) 'q'"}, {"02.", "\xed\x99\x88"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programList(c.ls), c.want) << c.ls;

    std::string many;
    for (int i = 1; i <= 100; ++i)
        many += "p" + std::to_string(i) + ".py\n";
    // Numbers are padded to two digits and sorted as text. "." sorts before "0", so "10." comes
    // first, then "100.", then "11.".
    const ProgramItems sorted = programList(many);
    ASSERT_EQ(sorted.size(), 100u);
    EXPECT_EQ(sorted[0], (std::pair<std::string, std::string>{"01.", "p1"}));
    EXPECT_EQ(sorted[9].first, "10.");
    EXPECT_EQ(sorted[10], (std::pair<std::string, std::string>{"100.", "p100"}))
        << "text order puts 100. between 10. and 11.";
    EXPECT_EQ(sorted[11].first, "11.");
}

TEST(BackupStamp, FromPendantClockText) {
    EXPECT_EQ(backupStamp("2021-03-05 14:07:09"), "20210305_140709");
    EXPECT_EQ(backupStamp("1999-12-31 23:59:59"), "19991231_235959");
    // Missing time, wrong separators, a letter among the digits and a two-digit year: the text
    // must fit the pattern exactly, since the stamp becomes part of a file name.
    for (const char* bad :
         {"", "2021-03-05", "2021/03/05 14:07:09", "2021-03-05 14:07:0x", "21-03-05 14:07:09"})
        EXPECT_THROW(backupStamp(bad), TransferError) << bad;
    EXPECT_NO_THROW(backupStamp(localClockText()));
}

TEST(BackupRotation, DeletesOnlyTheOldestOfThatFile) {
    std::vector<std::string> names;
    // i = 0 gives pick_20210301_120000, i = 29 the last one of that day, i = 30 gives
    // pick_20210302_120030: 51 names in rising order.
    for (int i = 0; i < 51; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "pick_202103%02d_1200%02d", 1 + i / 30, i % 60);
        names.push_back(buf);
    }
    // Other files' backups, including names that contain "pick", are never touched.
    for (const char* other : {"pick2_20000101_000000", "apick_20000101_000000",
                              "picking_20000101_000000", "pick_old", "pick", "pick_20000101_00000"})
        names.push_back(other);
    // Newest first, so the right answer cannot come from trusting the order of the listing.
    std::reverse(names.begin(), names.end());

    // 51 backups with 50 to keep leave one to delete. "pick_20000101_00000" would be older still,
    // but its time has five digits, so it is no backup.
    const auto del = backupsToDelete(names, "pick", 50);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0], "pick_20210301_120000");
    EXPECT_TRUE(backupsToDelete(names, "pick", 51).empty());
    EXPECT_EQ(backupsToDelete(names, "pick", 48).size(), 3u);
    EXPECT_TRUE(backupsToDelete(names, "pick2", 50).empty());
}

TEST(BackupName, NextFreeSecondWhenTaken) {
    // The third entry has the stamp 140711 but belongs to another file, so it does not block that
    // second for "pick".
    const std::vector<std::string> taken = {"pick_20210305_140709", "pick_20210305_140710",
                                            "other_20210305_140711", "pick_20211231_235959"};
    const struct {
        const char* stamp;
        const char* name;
    } cases[] = {{"20210305_140708", "pick_20210305_140708"},
                 {"20210305_140709", "pick_20210305_140711"},  // 09 and 10 taken
                 {"20211231_235959", "pick_20220101_000000"},  // over the year's end
                 {"20240228_235959", "pick_20240228_235959"}};
    for (const auto& c : cases)
        EXPECT_EQ(freeBackupName(taken, "pick", c.stamp), c.name) << c.stamp;
    // The next second is worked out as a real date: 2024 is a leap year, so the step leads to 29
    // February, not 1 March.
    EXPECT_EQ(freeBackupName({"pick_20240228_235959"}, "pick", "20240228_235959"),
              "pick_20240229_000000");
    EXPECT_THROW(freeBackupName({}, "pick", "2021-03-05"), TransferError);
}

// A name from the controller's listing is used as a path only when it is a backup of that
// file: one plain name, the file's name, "_" and a stamp of digits.
TEST(BackupName, OnlyBackupsOfThatFileFromAListing) {
    const std::vector<std::string> listing = {
        "pick_20261218_154007",
        "pick_20261218_154009",
        "pick_20261218_154007",
        "../pick_20261218_154007",
        "pick_20261218_154007/..",
        "pick_2026121x_154007",
        "pick_20261218_1540071",
        "pick2_20261218_154007",
        "pick_20261218_154008.bak",
        "sub/pick_20261218_154008",
        "pick_20261218-154008",
        "pick",
        "pick_20261218_154007_20261218_154007",  // a backup of "pick_20261218_154007"
    };
    // The name listed twice comes out once.
    EXPECT_EQ(backupsOf(listing, "pick"),
              (std::vector<std::string>{"pick_20261218_154007", "pick_20261218_154009"}));
    // A file's own name may look like a backup. Only the last stamp is cut off, so this entry
    // belongs to the longer name and not to "pick".
    EXPECT_EQ(backupsOf(listing, "pick_20261218_154007"),
              std::vector<std::string>{"pick_20261218_154007_20261218_154007"});
    EXPECT_TRUE(backupsOf(listing, "").empty());

    const struct {
        const char* name;
        const char* file;
        const char* time;
    } times[] = {{"pick_20261218_154007", "pick", "2026-12-18 15:40:07"},
                 {"teach_data_19991231_235959", "teach_data", "1999-12-31 23:59:59"},
                 {"pick_20261218_154007", "pic", ""},
                 {"../x_20261218_154007", "x", ""}};
    // The reverse of backupStamp, with an empty text when the name is not a backup of that file:
    // "pic" does not match "pick_...".
    for (const auto& t : times)
        EXPECT_EQ(backupTime(t.name, t.file), t.time) << t.name;
}

TEST(PreprocessorCode, FirstFieldOfFirstLine) {
    // Blanks around the field are ignored, a negative code is valid, and later lines do not count:
    // "42,a" wins over the 3001 below it.
    const std::pair<const char*, int> good[] = {
        {"3001,pick\n", 3001}, {"3002\n", 3002},    {"\t3004\t,x,y\r\n", 3004},
        {"3003", 3003},        {"-1,failed\n", -1}, {"42,a\n3001,b\n", 42},
    };
    for (const auto& [out, code] : good)
        EXPECT_EQ(preprocessorCode(out), code) << out;
    // The whole first field must be a number, so "3001x" is not read as 3001, and a value too
    // large for the result type throws instead of wrapping.
    for (const char* bad : {"", "\n", "ok,3001\n", "30o1,x", "3001x",
                            "Traceback (most recent call last):\n", "99999999999999999999"})
        EXPECT_THROW(preprocessorCode(bad), TransferError) << bad;
}

}  // namespace
}  // namespace pendant
