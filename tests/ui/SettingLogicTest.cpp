#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "ui/SettingLogic.h"

namespace pendant {
namespace {

ClockFields fields(const char* y, const char* mo, const char* d, const char* h, const char* mi,
                   const char* s) {
    return {QString::fromUtf8(y), QString::fromUtf8(mo), QString::fromUtf8(d),
            QString::fromUtf8(h), QString::fromUtf8(mi), QString::fromUtf8(s)};
}

TEST(ClockCheck, Table) {
    struct Case {
        ClockFields f;
        int result;
    };
    const std::vector<Case> cases = {
        {fields("2024", "2", "5", "9", "3", "7"), 1},
        {fields("2024", "02", "05", "09", "03", "07"), 1},
        {fields("2121", "12", "31", "23", "59", "59"), 1},
        {fields("2020", "1", "1", "0", "0", "0"), 2},
        {fields("2122", "1", "1", "0", "0", "0"), 2},
        {fields("24", "1", "1", "0", "0", "0"), 2},  // length
        {fields("2024", "13", "1", "0", "0", "0"), 3},
        {fields("2024", "0", "1", "0", "0", "0"), 3},
        {fields("2024", "012", "1", "0", "0", "0"), 3},  // length only
        {fields("2024", "1", "32", "0", "0", "0"), 4},
        {fields("2024", "1", "1", "24", "0", "0"), 5},
        {fields("2024", "1", "1", "0", "60", "0"), 6},
        {fields("2024", "1", "1", "0", "0", "60"), 7},
        {fields("2020", "13", "1", "0", "0", "0"), 2},   // the first range failure wins
        {fields("2024", "1", "1", "0", "100", "0"), 6},  // range replaces length
        {fields("2024", "2", "30", "0", "0", "0"), 4},   // not in the calendar
        {fields("2023", "2", "29", "0", "0", "0"), 4},
        {fields("2024", "2", "29", "0", "0", "0"), 1},  // leap year
        {fields("2024", "4", "31", "0", "0", "0"), 4},
        {fields("2024", "1", "1", "0", "", "0"), 0},    // empty minute
        {fields("2024", "1a", "1", "0", "0", "0"), 0},  // letters
        {fields("2024", " 1", "1", "0", "0", "0"), 0},  // blank
        {fields("2024", "+1", "1", "0", "0", "0"), 0},  // sign
        {fields("2024", "-1", "1", "0", "0", "0"), 0},
        {fields("2024", "1", "1", "0", "0", "오"), 0},                 // Korean
        {fields("2024", "１", "1", "0", "0", "0"), 0},                 // full-width digit
        {fields("99999999999999999999", "1", "1", "0", "0", "0"), 2},  // huge
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkClock(c.f), c.result)
            << c.f[0].toStdString() << "/" << c.f[1].toStdString() << "/" << c.f[2].toStdString()
            << " " << c.f[3].toStdString() << ":" << c.f[4].toStdString() << ":"
            << c.f[5].toStdString();
    EXPECT_EQ(clockErrorText(2), "Please check the Year!");
    EXPECT_EQ(clockErrorText(4), "Please check the Day!");
    EXPECT_EQ(clockErrorText(7), "Please check the Second!");
    EXPECT_EQ(clockErrorText(0), "Please check the Date/Time!");
}

TEST(ClockCheck, SetClockAsksFirstAndReportsFailures) {
    std::vector<std::vector<int>> written;
    auto write = [&](int y, int mo, int d, int h, int mi, int s) {
        written.push_back({y, mo, d, h, mi, s});
    };
    // Yes with good fields: both clocks, then the OK box.
    ClockOutcome o = setClock(fields("2024", "2", "5", "9", "3", "7"), true, write);
    EXPECT_EQ(o.text, "Time Setup Ok");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], (std::vector<int>{2024, 2, 5, 9, 3, 7}));
    // No with good fields: nothing.
    o = setClock(fields("2024", "2", "5", "9", "3", "7"), false, write);
    EXPECT_FALSE(o.shown);
    // A bad field shows its message whatever the answer, and nothing is written.
    o = setClock(fields("2024", "13", "5", "9", "3", "7"), false, write);
    EXPECT_EQ(o.title, "Date/Time error!");
    EXPECT_EQ(o.text, "Please check the Month!");
    o = setClock(fields("2024", "2", "5", "9", "", "7"), true, write);
    EXPECT_EQ(o.text, "Please check the Date/Time!");
    EXPECT_EQ(written.size(), 1u);
    // A failing controller connection is not reported as success.
    o = setClock(fields("2024", "2", "5", "9", "3", "7"), true,
                 [](int, int, int, int, int, int) { throw std::runtime_error("ssh refused"); });
    EXPECT_EQ(o.title, "Date/Time error!");
    EXPECT_EQ(o.text, "Please check the Date/Time!");
}

TEST(ClockCheck, FieldsFromTheDisplayAndTheDisplayText) {
    const ClockFields f = clockFieldsFrom("2024.01.05   09:03:07");
    EXPECT_EQ(f, fields("2024", "01", "05", "09", "03", "07"));
    EXPECT_EQ(clockFieldsFrom("2024-01-05 09:03:07"), f);
    EXPECT_EQ(clockDisplayText(DeviceForm::Desktop, "2024-01-05 09:03:07"),
              "2024.01.05   09:03:07");
    EXPECT_EQ(clockDisplayText(DeviceForm::Pendant, "2024-01-05 09:03:07"), "2024-01-05 09:03:07");
}

TEST(SettingFiles, MemoAndServiceInformation) {
    QTemporaryDir dir;
    const QString memo = dir.filePath("memo.txt"), as = dir.filePath("asInfo.txt");
    // The memo: each line followed by a line end, read back one entry per line.
    EXPECT_EQ(memoFileText("a\nb"), "a\nb\n");
    EXPECT_EQ(memoFileText(""), "\n");
    EXPECT_TRUE(loadMemo(memo).isEmpty());
    EXPECT_TRUE(QFile::exists(memo));
    ASSERT_TRUE(writeWhole(memo, memoFileText("a\nb")));
    EXPECT_EQ(loadMemo(memo), (QStringList{"a", "b"}));
    // Only the file itself is left: the temporary copy was renamed over it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"memo.txt"}));
    // A folder that cannot be written keeps nothing half-written and says so.
    EXPECT_FALSE(writeWhole(dir.filePath("missing/memo.txt"), "x"));

    // No A/S file at the first start: created with the defaults.
    const QStringList defaults{"Co", "a@b.example", "+82", "www.example"};
    EXPECT_EQ(loadAsInfo(as, defaults), defaults);
    QFile f(as);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Co\na@b.example\n+82\nwww.example\n");
    f.close();
    ASSERT_TRUE(saveAsInfo(as, {"회사", "", "1", "2"}));
    EXPECT_EQ(loadAsInfo(as, defaults), (QStringList{"회사", "", "1", "2"}));

    EXPECT_EQ(escapeBlanks("/media/pi/USB STICK/update.deb"), "/media/pi/USB\\ STICK/update.deb");
}

}  // namespace
}  // namespace pendant
