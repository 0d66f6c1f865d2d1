/*
 * Checks the logic behind the settings pages without opening a window: strings and answers go in,
 * and results, message texts or files come out. For the clock, display text becomes six text
 * fields, checkClock reduces them to a code, and setClock either reports the bad field or calls
 * the pendant's writer and then the controller's. The file and package tests work on real files in
 * temporary folders, which are removed at the end of the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

#include "service/SoftwareUpdate.h"
#include "ui/settings/SettingLogic.h"

namespace pendant {
namespace {

// The order is year, month, day, hour, minute, second, and the failure message below indexes the
// fields by it. The literals are read as UTF-8 so that the Korean and full-width rows reach the
// check as those characters.
ClockFields fields(const char* y, const char* mo, const char* d, const char* h, const char* mi,
                   const char* s) {
    return {QString::fromUtf8(y), QString::fromUtf8(mo), QString::fromUtf8(d),
            QString::fromUtf8(h), QString::fromUtf8(mi), QString::fromUtf8(s)};
}

// Blanks around a number are accepted, so " 2.5 " gives 2.5. For the millimetres 0 and 1001 are
// refused, while 1000 is still accepted for the degrees. The error has to name the field that
// failed.
TEST(HighlightLimits, WhatTheFieldsTake) {
    struct Case {
        const char *mm, *deg;
        std::optional<std::pair<double, double>> limits;
        const char* error;  // its start
    };
    for (const Case& c : {Case{"10", "5", std::make_pair(10.0, 5.0), ""},
                          Case{" 2.5 ", "1000", std::make_pair(2.5, 1000.0), ""},
                          Case{"0", "5", std::nullopt, "Please check the mm"},
                          Case{"1001", "5", std::nullopt, "Please check the mm"},
                          Case{"10", "-1", std::nullopt, "Please check the degrees"},
                          Case{"10", "five", std::nullopt, "Please check the degrees"},
                          Case{"", "5", std::nullopt, "Please check the mm"}}) {
        QString error;
        const auto got = parseHighlightLimits(c.mm, c.deg, error);
        // An ASSERT, because the branches below rely on both sides agreeing: with a result but no
        // expected limits, c.limits would be read while empty.
        ASSERT_EQ(got.has_value(), c.limits.has_value()) << c.mm << " " << c.deg;
        if (got) {
            EXPECT_EQ(got->millimetres, c.limits->first);
            EXPECT_EQ(got->degrees, c.limits->second);
        } else {
            EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        }
    }
    // A whole number is shown without decimals and a fraction keeps just the digits it needs.
    EXPECT_EQ(highlightText(10.0), "10");
    EXPECT_EQ(highlightText(2.5), "2.5");
}

TEST(ClockCheck, Table) {
    struct Case {
        ClockFields f;
        // 1 means accepted, 2 to 7 name the failing field from year to second, and 0 means that
        // some field is not a plain number.
        int result;
    };
    // A number is judged by its value before its length: minute "100" gives 6, while "012" passes
    // as a month by value and fails on length with 3. The calendar comes last: day 30 is a valid
    // day number, but February 2024 ends at 29, so the result is 4. A twenty-digit year is still
    // made of digits, so it gives 2 and not 0, although it fits no integer type.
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
    // Shared by all the writers, so it records the order of the calls as well as their values.
    std::vector<std::string> written;
    // Builds a writer that records its call instead of setting a clock. The name is captured by
    // value because the returned function outlives this call, while the list is captured by
    // reference so that every writer adds to the same one.
    auto writer = [&](const char* which) {
        return [&written, which](int y, int mo, int d, int h, int mi, int s) {
            written.push_back(QStringLiteral("%1 %2.%3.%4 %5:%6:%7")
                                  .arg(which)
                                  .arg(y)
                                  .arg(mo)
                                  .arg(d)
                                  .arg(h)
                                  .arg(mi)
                                  .arg(s)
                                  .toStdString());
        };
    };
    // Builds a writer that fails by throwing. The exception's text has to turn up in the message
    // box, so the rows below repeat it in their expected text.
    auto refuse = [](const char* why) {
        return [why](int, int, int, int, int, int) { throw std::runtime_error(why); };
    };
    const ClockWriters both{writer("pendant"), writer("controller")};
    // Leaving the first writer empty is how a desktop is expressed: setClock then writes the
    // controller alone and adds a note to the text.
    const ClockWriters desktop{{}, writer("controller")};
    const ClockFields good = fields("2024", "2", "5", "9", "3", "7");
    struct Case {
        const char* what;
        ClockFields fields;
        // The answer to the question is passed in, so no dialog is opened. A "no" leads to silence
        // only when the fields are good: month 13 is reported even then.
        bool yes;
        ClockWriters write;
        bool shown;
        const char* title;
        const char* text;
        // The calls expected, in order. When the controller refuses, the pendant's entry stays, as
        // its clock has already been set and is not put back. When the pendant's clock fails, the
        // list is empty, because the controller is not tried after that.
        std::vector<std::string> written;
    } cases[] = {
        {"yes: both clocks take the fields",
         good,
         true,
         both,
         true,
         "Time Set",
         "Time Setup Ok",
         {"pendant 2024.2.5 9:3:7", "controller 2024.2.5 9:3:7"}},
        {"desktop: the controller takes the fields, and the box says the computer's clock stays",
         good,
         true,
         desktop,
         true,
         "Time Set",
         "Time Setup Ok\n(the controller's clock; this computer keeps its own)",
         {"controller 2024.2.5 9:3:7"}},
        {"no: nothing", good, false, both, false, "", "", {}},
        {"a bad field whatever the answer",
         fields("2024", "13", "5", "9", "3", "7"),
         false,
         both,
         true,
         "Date/Time error!",
         "Please check the Month!",
         {}},
        {"a field that is no number",
         fields("2024", "2", "5", "9", "", "7"),
         true,
         both,
         true,
         "Date/Time error!",
         "Please check the Date/Time!",
         {}},
        {"the controller refuses: named, not reported as set",
         good,
         true,
         {writer("pendant"), refuse("ssh refused")},
         true,
         "Date/Time error!",
         "The pendant clock is set.\nThe controller's clock could not be set:\nssh refused",
         {"pendant 2024.2.5 9:3:7"}},
        {"no clock chip: named, the controller left alone",
         good,
         true,
         {refuse("clock /dev/rtc0: No such file or directory"), writer("controller")},
         true,
         "Date/Time error!",
         "The pendant clock could not be set:\nclock /dev/rtc0: No such file or directory",
         {}},
    };
    for (const Case& c : cases) {
        // The writers share this list across the rows, so what the previous row recorded has to go
        // first.
        written.clear();
        const ClockOutcome o = setClock(c.fields, c.yes, c.write);
        EXPECT_EQ(o.shown, c.shown) << c.what;
        EXPECT_EQ(o.title, c.title) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
        EXPECT_EQ(written, c.written) << c.what;
    }
}

// The fields keep their leading zeros, "01" and not "1", because they stay text. Dots with three
// blanks and dashes with one blank are split alike, so what the desktop display shows can be read
// back into the same fields.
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
    // An empty memo still counts as one line, so it is stored as a single line end and not as an
    // empty file.
    EXPECT_EQ(memoFileText(""), "\n");
    // The file does not exist yet. Loading it returns no entries and also creates it, which the
    // next check confirms.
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
    // The first load does two things: it returns the defaults and writes them to the file, one per
    // line, as the raw read below shows.
    EXPECT_EQ(loadAsInfo(as, defaults), defaults);
    QFile f(as);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Co\na@b.example\n+82\nwww.example\n");
    f.close();
    // The empty second entry has to survive the round trip. If blank lines were skipped on
    // reading, "1" and "2" would each move up one place. The Korean name checks the encoding in
    // both directions.
    ASSERT_TRUE(saveAsInfo(as, {"회사", "", "1", "2"}));
    EXPECT_EQ(loadAsInfo(as, defaults), (QStringList{"회사", "", "1", "2"}));

    // A blank gets a backslash in front, which a shell reads as part of the word, so the path is
    // not split at "USB STICK".
    EXPECT_EQ(escapeBlanks("/media/pi/USB STICK/update.deb"), "/media/pi/USB\\ STICK/update.deb");
}

// What the update's chooser offers of a stick's folders: packages down to two levels below
// the media folder, any case of the ending, nothing hidden, a link loop not followed.
TEST(UpdatePackages, WhatTheMediaOffers) {
    QTemporaryDir media;
    const QDir root(media.path());
    for (const char* d : {"USB STICK/updates/old", "B"})
        ASSERT_TRUE(root.mkpath(QString::fromUtf8(d)));
    // Depth is counted from the media folder: "USB STICK" is one level down, "updates" two, and
    // "old" three, which is too deep. "a.deb.part" contains .deb but does not end in it, so it
    // must not be offered.
    const char* files[] = {"top.deb",
                           "notes.txt",
                           ".hidden.deb",
                           "USB STICK/pendant_1.0.4.5_arm64.deb",
                           "USB STICK/README.DEB",
                           "USB STICK/updates/pendant_1.0.4.6_arm64.deb",
                           "USB STICK/updates/old/too_deep.deb",
                           "B/a.deb.part"};
    for (const char* f : files) {
        QFile file(root.filePath(QString::fromUtf8(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f;
    }
    // The link points back at the media folder from two levels down, so the depth limit alone
    // would not hide it: followed, it would offer top.deb a second time as B/loop/top.deb.
    ASSERT_EQ(::symlink(media.path().toLocal8Bit().constData(),
                        root.filePath("B/loop").toLocal8Bit().constData()),
              0);

    // The temporary folder has a different name in each run, so the paths are made relative before
    // they are compared.
    QStringList got = updatePackages(media.path());
    for (QString& p : got)
        p = root.relativeFilePath(p);
    // The order counts too: a folder's packages come before those of its subfolders, and names
    // sort without regard to case. A plain byte comparison would put README.DEB before
    // pendant_1.0.4.5.
    EXPECT_EQ(got,
              (QStringList{"top.deb", "USB STICK/pendant_1.0.4.5_arm64.deb", "USB STICK/README.DEB",
                           "USB STICK/updates/pendant_1.0.4.6_arm64.deb"}));
    // A folder that does not exist gives an empty list, the same as one without packages.
    EXPECT_TRUE(updatePackages(root.filePath("missing")).isEmpty());
}

}  // namespace
}  // namespace pendant
