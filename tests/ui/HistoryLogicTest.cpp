// What the history screens and the change questions show: the change table's lines, the
// backup list, a point's values across the backups, who may put back; in English and in
// Korean.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "base/Language.h"
#include "ui/home/Login.h"
#include "ui/home/LookState.h"
#include "ui/teaching/HistoryLogic.h"

namespace pendant {
namespace {

// The environment variable wins over the path compiled in as PENDANT_TEST_STAGE_DIR. A variable
// that is set but empty counts as unset, because qEnvironmentVariable gives an empty string in
// both cases.
QString stage() {
    const QString env = qEnvironmentVariable("PENDANT_STAGE_DIR");
    return env.isEmpty() ? QStringLiteral(PENDANT_TEST_STAGE_DIR) : env;
}

// Spelled as UTF-8 bytes, so the comparison with toStdString(), which returns UTF-8, does not
// depend on how the compiler reads this source.
const std::string kKorean = "\xec\xb6\x9c\xea\xb5\xac";  // 출구

// With the default index of -1 the record is shown by its bare name, as in "P_NEW"; with index 2
// the same key is shown as "P_PICK [2]".
RecordKey point(const std::string& name, std::int64_t index = -1) {
    return {TeachPart::Teach, name, index, 0};
}

// "record|kind|member|before|after", "!" at the end where it stands out.
std::vector<std::string> lines(const std::vector<ChangeRow>& rows) {
    std::vector<std::string> out;
    // Flattens a row into one string, so that a failed comparison prints the whole table in
    // readable form. The " !" suffix carries the standsOut flag into the same comparison.
    for (const ChangeRow& r : rows)
        out.push_back((r.record + "|" + r.kind + "|" + r.member + "|" + r.before + "|" + r.after)
                          .toStdString() +
                      (r.standsOut ? " !" : ""));
    return out;
}

// Builds one record of each kind and compares the whole table, so the order of rows is checked
// along with their texts. Record and kind stand on the first row of a record and are blank on its
// further rows.
TEST(HistoryLogic, ChangeTableLines) {
    TeachDiff d;
    // The two places are equal (3 and 3) and the flag after them is true; the expected kind is
    // still "changed, moved", so that text follows the flag and not the difference of the places.
    RecordChange changed{point("P_PICK", 2), ChangeKind::Changed, 3, 3, true, {}};
    // Description is put last on purpose: the expected table has it first, which shows that the
    // rows are sorted and not taken in the order given here. Its old value is an empty string,
    // shown as nothing, unlike a missing cell, which is shown as "(none)".
    changed.members = {{"PosX", 100.0, 125.5},
                       {"PosRz", 179.0, -178.0},  // 3 degrees the short way
                       {"PosMulti", std::int64_t{0x10}, std::int64_t{0x1F0}},
                       {"Description", Cell(std::string()), Cell(kKorean)}};
    // An added record has no old place, and its members have empty old cells. DataType 2 must come
    // out as the word "Joint", not as the number.
    RecordChange added{point("P_NEW"), ChangeKind::Added, std::nullopt, 5, false, {}};
    added.members = {{"DataType", {}, std::int32_t{2}}, {"Jnt1", {}, 12.25}};
    RecordChange removed{
        {TeachPart::Tool, "", 3, 0}, ChangeKind::Removed, 1, std::nullopt, false, {}};
    // The mirror case: the new cell is empty. The row of a removed record is expected without the
    // mark, while the rows of the added one carry it.
    removed.members = {{"OfsZ", 40.0, {}}};
    // A record without changed members must still give one row, with the member and value columns
    // blank.
    RecordChange moved{point("P_HOME"), ChangeKind::Moved, 0, 4, true, {}};
    d.records = {changed, added, removed, moved};

    EXPECT_EQ(lines(changeRows(d, ChangeLimits{})),
              (std::vector<std::string>{
                  // In the teaching table's order of members.
                  "P_PICK [2]|changed, moved|Description||" + kKorean,
                  "||PosX|100.000|125.500 !",
                  "||PosRz|179.000|-178.000",
                  "||PosMulti|0x000010|0x0001F0 !",
                  "P_NEW|added|DataType|(none)|Joint !",
                  "||Jnt1|(none)|12.250 !",
                  "tool 3|removed|OfsZ|40.000|(none)",
                  "P_HOME|moved|||",
              }));
    // Wider limits: the 25.5 mm move no longer stands out.
    EXPECT_EQ(lines(changeRows(d, ChangeLimits{30.0, 5.0}))[1], "||PosX|100.000|125.500");
}

TEST(HistoryLogic, BackupListAndPointHistory) {
    // The three counts cover the singular, the plural and the unknown: 1 gives "1 record", 3 gives
    // "3 records", and a missing count gives "?". The "550 gone" text must not turn up in the
    // compared columns.
    const std::vector<BackupEntry> entries{
        {"pick_20261218_100500", "2026-12-18 10:05:00", 1, ""},
        {"pick_20261218_100000", "2026-12-18 10:00:00", 3, ""},
        {"pick_20261218_090000", "2026-12-18 09:00:00", std::nullopt, "550 gone"}};
    std::vector<std::string> got;
    for (const BackupRow& r : backupRows(entries))
        got.push_back((r.name + " " + r.when + " " + r.changed).toStdString());
    EXPECT_EQ(got, (std::vector<std::string>{"pick_20261218_100500 2026-12-18 10:05:00 1 record",
                                             "pick_20261218_100000 2026-12-18 10:00:00 3 records",
                                             "pick_20261218_090000 2026-12-18 09:00:00 ?"}));

    // A position record: now, then the backup of 10:05 (it moved 20 mm with the store at
    // 10:05), then the one of 10:00 (before the record existed).
    const auto values = [](double x) {
        return std::vector<std::pair<std::string, Cell>>{{"DataType", std::int32_t{1}},
                                                         {"PosX", x},
                                                         {"PosY", 5.0},
                                                         {"PosPosture", std::int32_t{0}},
                                                         {"ToolNo", std::int32_t{0}}};
    };
    // Newest first, with the present state in front; its empty name and time are what the table
    // shows as "now". The last entry has neither place nor values, which stands for a version
    // without the record.
    const std::vector<PointVersion> versions{
        {"", "", 4, values(120.0), {}},
        {"pick_20261218_100500", "2026-12-18 10:05:00", 4, values(100.0), {"PosX"}},
        {"pick_20261218_100000", "2026-12-18 10:00:00", std::nullopt, {}, {}}};
    // versions[0].changed lists what the newest store changed against versions[1].
    std::vector<PointVersion> v = versions;
    v[0].changed = {"PosX"};
    // All five members count as changed here because the next older version has no values to
    // compare with.
    v[1].changed = {"DataType", "PosX", "PosY", "PosPosture", "ToolNo"};  // first appears
    const PointTable t = pointTable(v, ChangeLimits{});
    // DataType is among the values but gets no column of its own; the first column is the version.
    EXPECT_EQ(t.columns.join(QLatin1Char(',')).toStdString(),
              "Version,PosX,PosY,PosPosture,ToolNo");
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].join(QLatin1Char(',')).toStdString(), "now,120.000,5.000,0,0");
    EXPECT_EQ(t.rows[1].join(QLatin1Char(',')).toStdString(),
              "2026-12-18 10:05:00,100.000,5.000,0,0");
    // A version without the record keeps its row, with "-" in place of the four values.
    EXPECT_EQ(t.rows[2].join(QLatin1Char(',')).toStdString(), "2026-12-18 10:00:00,-,-,-,-");
    // The flags run parallel to the columns, so index 0 belongs to Version and index 1 to PosX,
    // the one member listed as changed in the newest row.
    EXPECT_EQ(t.changed[0], (std::vector<bool>{false, true, false, false, false}));
    // Row 0 moved from 100 to 120 and is marked. Row 1 lists PosX as changed too, but has no older
    // position to measure from, so it stays unmarked.
    EXPECT_EQ(t.standsOut, (std::vector<bool>{true, false, false}))
        << "20 mm against the older version; the first appearance is no move";
}

TEST(HistoryLogic, WhoMayLookAndPutBack) {
    struct Case {
        std::optional<Level> level;
        bool view, putBack;
    };
    // The empty level stands for nobody logged in and is the one case that is refused both rights.
    for (const Case& c : {Case{std::nullopt, false, false}, Case{Level::User, true, true},
                          Case{Level::Engineer, true, true}, Case{Level::Expert, true, true}}) {
        const TeachRights r = teachRights(c.level);
        EXPECT_EQ(r.openPrograms, c.view);
        EXPECT_EQ(r.store, c.putBack);
    }
    // The level in force follows the login: a logout (the key switch to auto while the
    // history is open) takes the right away; so does a barred login.
    LookState& look = lookState();
    // lookState() hands out shared state, so the steps below build on one another: one field is
    // changed at a time and the level is read again after it.
    look.Authority = QStringLiteral("ENGINEER");
    look.login_check = 1;
    EXPECT_EQ(levelInForce(), Level::Engineer);
    // login_check is still 1 here, so the missing level comes from versionFailed alone.
    look.versionFailed = true;
    EXPECT_EQ(levelInForce(), std::nullopt);
    look.versionFailed = false;
    // Authority still says ENGINEER; the name left behind by a login must not be enough to give a
    // level.
    look.login_check = 0;
    EXPECT_EQ(levelInForce(), std::nullopt);
}

TEST(HistoryLogic, KoreanTexts) {
    // setLanguage returns an empty string on success. The language applies to the whole program,
    // so the texts are produced first and compared after the switch back.
    ASSERT_EQ(setLanguage(Language::Korean, stage() + "/translations"), "");
    TeachDiff d;
    RecordChange added{point("P_NEW"), ChangeKind::Added, std::nullopt, 0, false, {}};
    added.members = {{"Description", {}, Cell(kKorean)}};
    d.records = {added};
    const std::vector<ChangeRow> rows = changeRows(d, ChangeLimits{});
    const std::vector<BackupRow> list = backupRows({{"p_20261218_100000", "", 2, ""}});
    const QString question =
        restoreBackupQuestion(QStringLiteral("pick"), QStringLiteral("2026-12-18 10:00:00"), 2);
    // English is restored before the checks on the texts, so a failure among them cannot leave
    // later tests running in Korean. The strings made above keep their Korean wording.
    ASSERT_EQ(setLanguage(Language::English, stage() + "/translations"), "");
    ASSERT_EQ(rows.size(), 1u);
    // The checks ask that the English wording is gone instead of fixing the Korean one, so a
    // reworded translation does not break the test.
    EXPECT_NE(rows[0].kind, QStringLiteral("added"));
    EXPECT_NE(rows[0].before, QStringLiteral("(none)"));
    // The description is the user's data and must pass through untranslated.
    EXPECT_EQ(rows[0].after.toStdString(), kKorean);
    EXPECT_NE(list[0].changed, QStringLiteral("2 records"));
    // The count has to survive the translation, as must the program name and the time in the
    // question below.
    EXPECT_TRUE(list[0].changed.contains(QLatin1Char('2')));
    EXPECT_TRUE(question.contains(QStringLiteral("pick")) &&
                question.contains(QStringLiteral("2026-12-18 10:00:00")));
    EXPECT_FALSE(question.startsWith(QStringLiteral("Put")));
}

}  // namespace
}  // namespace pendant
