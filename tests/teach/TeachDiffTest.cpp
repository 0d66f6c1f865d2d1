// What one version of a teach file changed against another, and which changes stand out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "teach/TeachDiff.h"
#include "teach/WorkingSet.h"
#include "tests/teach/TeachTestUtil.h"

namespace pendant {
namespace {

using test::fixturePath;
using test::slurp;

// cellText gives no characters for a missing cell, so the expected lines use a visible mark
// instead.
std::string text(const Cell& c) {
    return isMissing(c) ? "(none)" : cellText(c);
}

// One line per changed record: "+" added, "-" removed, "~" changed, ">" moved, "~>" both.
std::vector<std::string> describe(const TeachDiff& d) {
    std::vector<std::string> out;
    for (const auto& r : d.records) {
        std::string line;
        switch (r.kind) {
            case ChangeKind::Added:
                line = "+ " + r.key.displayName();
                break;
            case ChangeKind::Removed:
                line = "- " + r.key.displayName();
                break;
            case ChangeKind::Moved:
                line = "> " + r.key.displayName();
                break;
            case ChangeKind::Changed:
                // A record that was both edited and moved has the kind Changed with its moved flag
                // set; the kind Moved stands for a move alone.
                line = std::string(r.moved ? "~> " : "~ ") + r.key.displayName() + ":";
                for (const auto& m : r.members)
                    line += " " + m.member + " " + text(m.before) + " -> " + text(m.after);
                break;
        }
        out.push_back(line);
    }
    return out;
}

// A teach document as the working set reads it (typed columns, missing values filled), the
// way the history reads the controller's versions.
TeachFrames opened(const Json& doc) {
    // The document goes through a real file because the working set reads from a path. The frames
    // are returned by value, so they outlive both the working set and the folder, which are gone
    // when the function ends.
    test::TempDir dir;
    test::spit(dir.file("t"), dumpTeachJson(doc));
    tempTeachData td(test::aux(false), dir.file("t"));
    return td.codec().frames();
}

TeachDiff diffDocs(const Json& before, const Json& after) {
    return diffTeach(opened(before), opened(after));
}

using Edit = std::function<void(Json&)>;
const Edit kSame = [](Json&) {};

TEST(TeachDiff, RecordsAddedRemovedChangedAndMoved) {
    // Both edits start from the same fixture and are applied to separate copies. The wanted lines
    // follow the order in which the diff reports records, with one line per record, so their
    // number is also the expected count of changed records.
    struct Case {
        const char* name;
        const char* fixture;
        Edit before, after;
        std::vector<std::string> want;
    };
    const std::string home = "\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98";  // 홈 위치
    const std::string work = "\xec\x9e\x91\xec\x97\x85";               // 작업
    const Case cases[] = {
        {"the same file", "current_plain.json", kSame, kSame, {}},
        {"one coordinate",
         "current_plain.json",
         kSame,
         [](Json& d) { d["teach_data"][3]["PosX"] = 105.5; },
         {"~ pick [2]: PosX 102.0 -> 105.5"}},
        {"a whole number written as an integer is the same number",
         "current_plain.json",
         kSame,
         [](Json& d) { d["teach_data"][0]["PosX"] = 350; },
         {}},
        {"a Korean description",
         "current_plain.json",
         kSame,
         [&](Json& d) { d["teach_data"][0]["Description"] = work; },
         {"~ home: Description " + home + " -> " + work}},
        {"the display name and the record number follow from the rest",
         "current_plain.json",
         kSame,
         [](Json& d) {
             // Each record gets a new number and display name here, so a diff that compared either
             // member would report the whole file.
             for (auto& r : d["teach_data"]) {
                 r["Position Name"] = "shown";
                 r["idx"] = r["idx"].get<int>() + 10;
             }
         },
         {}},
        {"a record added at the top moves no other",
         "current_plain.json",
         kSame,
         [](Json& d) {
             // The copy of home keeps the idx it was copied with, so the new name is what makes it
             // a record of its own. The records below it all shift by one row and still must not
             // count as moved.
             Json r = d["teach_data"][0];
             r["PositionName"] = "first";
             d["teach_data"].insert(d["teach_data"].begin(), r);
         },
         {"+ first"}},
        {"a record removed stays where it was",
         "current_plain.json",
         kSame,
         [](Json& d) { d["teach_data"].erase(d["teach_data"].begin() + 2); },
         {"- pick"}},
        {"two records swapped: one of them moved",
         "current_plain.json",
         kSame,
         [](Json& d) { std::swap(d["teach_data"][4], d["teach_data"][5]); },
         {"> jnt"}},
        {"moved and changed",
         "current_plain.json",
         kSame,
         [](Json& d) {
             // The joint is edited before the swap, because afterwards index 4 would mean the
             // other record.
             d["teach_data"][4]["Jnt1"] = 11.0;
             std::swap(d["teach_data"][4], d["teach_data"][5]);
         },
         {"~> jnt: Jnt1 10.0 -> 11.0"}},
        {"a missing value (NaN) is not a value",
         "current_plain.json",
         [](Json& d) { d["teach_data"][2]["PosY"] = std::nan(""); },
         kSame,
         {"~ pick: PosY (none) -> 201.0"}},
        {"a name and index held twice are told apart by their order",
         "current_plain.json",
         [](Json& d) { d["teach_data"].push_back(d["teach_data"][3]); },
         [](Json& d) {
             // The fixture has eight records, so the appended copy is index 8. Both versions hold
             // the copy, and the change to it must be reported against the second holder of the
             // name, not against the original.
             d["teach_data"].push_back(d["teach_data"][3]);
             d["teach_data"][8]["PosZ"] = 0.5;
         },
         {"~ pick [2] (2): PosZ 302.0 -> 0.5"}},
        {"offsets by number",
         "current_plain.json",
         kSame,
         [](Json& d) {
             // Index 1 is the tool offset with number 2. The frame offset is reported ahead of the
             // tool offset although it is edited after it.
             d["tool_offset"][1]["OfsZ"] = 7.0;
             d["frame_offset"].erase(d["frame_offset"].begin());
         },
         {"- frame 1", "~ tool 2: OfsZ -2.25 -> 7.0"}},
        {"old layout: one point of an array",
         "old_plain.json",
         kSame,
         [](Json& d) { d["teachdata"][1]["data"][1]["ax"][2] = "299.00"; },
         {"~ pick [1]: PosZ 301.0 -> 299.0"}},
        {"old layout: a point added, an entry removed, the second entry of a name",
         "old_plain.json",
         kSame,
         [](Json& d) {
             // The entry pick has three points, so the copy becomes its fourth, with the array
             // index 3. Erasing entry 4 moves the second pick entry from 5 to 4, which is why the
             // next line edits index 4.
             d["teachdata"][1]["data"].push_back(d["teachdata"][1]["data"][2]);
             d["teachdata"].erase(d["teachdata"].begin() + 4);
             d["teachdata"][4]["data"][0]["comment"] = "later";
         },
         {"+ pick [3]", "- undef [0]", "~ pick [0] (2): Description again -> later"}},
        {"old layout: multi-turn text and tool offset",
         "old_plain.json",
         kSame,
         [](Json& d) {
             // The text is hexadecimal: A5 is 10 * 16 + 5 = 165.
             d["teachdata"][0]["data"][0]["mt"] = "00000000A5";
             d["tooloffset"][2]["data"][0] = "31.00";
         },
         // "FF00000000" is held as 0 (the working set keeps the low 32 bits); a plain
         // variable of the old layout has the index 0
         {"~ home [0]: PosMulti 0 -> 165", "~ tool 3: OfsX 30.0 -> 31.0"}},
    };
    for (const Case& c : cases) {
        Json before = parseTeachJson(slurp(fixturePath(c.fixture)));
        // The copy is taken before either edit runs, so an edit meant for one side cannot reach
        // the other.
        Json after = before;
        c.before(before);
        c.after(after);
        const TeachDiff d = diffDocs(before, after);
        EXPECT_EQ(describe(d), c.want) << c.name;
        EXPECT_EQ(d.changedRecords(), c.want.size()) << c.name;
        EXPECT_FALSE(d.versionChanged) << c.name;
    }
}

TEST(TeachDiff, AddedAndRemovedRecordsCarryTheirValues) {
    const Json doc = parseTeachJson(slurp(fixturePath("current_plain.json")));
    Json fewer = doc;
    fewer["teach_data"].erase(fewer["teach_data"].begin());  // home
    // A removed record has a row on the before side and none on the after side, and its members
    // list the old values against missing ones.
    const TeachDiff removed = diffDocs(doc, fewer);
    ASSERT_EQ(removed.records.size(), 1u);
    const RecordChange& r = removed.records[0];
    EXPECT_EQ(r.beforeRow, 0u);
    EXPECT_FALSE(r.afterRow);
    std::string description;
    for (const auto& m : r.members) {
        // Members that make up the identity are already in the record's key, so they must not turn
        // up again among the values.
        EXPECT_FALSE(identityMember(TeachPart::Teach, m.member)) << m.member;
        EXPECT_TRUE(isMissing(m.after)) << m.member;
        if (m.member == "Description")
            description = cellText(m.before);
    }
    EXPECT_EQ(r.members.size(), 29u) << "the 32 members but idx, PositionName and Array";
    EXPECT_EQ(description, "\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98");

    // The same two documents the other way round must list as many members, now for an added
    // record.
    const TeachDiff added = diffDocs(fewer, doc);
    ASSERT_EQ(added.records.size(), 1u);
    EXPECT_EQ(added.records[0].kind, ChangeKind::Added);
    EXPECT_EQ(added.records[0].members.size(), r.members.size());

    Json newer = doc;
    // A new version text is reported on its own and does not mark a record as changed.
    newer["version"] = "101";
    const TeachDiff v = diffDocs(doc, newer);
    EXPECT_TRUE(v.versionChanged);
    EXPECT_EQ(v.versionBefore, "100");
    EXPECT_EQ(v.versionAfter, "101");
    EXPECT_TRUE(v.records.empty());
}

TEST(ChangeRule, WhatStandsOut) {
    const ChangeLimits limits;  // 10 mm, 5 degrees
    struct Case {
        const char* member;
        Cell before, after;
        bool standsOut;
    };
    // A change of exactly the limit does not stand out: PosX from 100 to 110 is 10 mm and stays
    // quiet, while PosY to 110.001 is over it. Posture and tool number have no tolerance, so a
    // step from 0 to 1 is enough, and so is a value where there was none. The number 165 held in
    // 64 bits and in 32 bits is no change.
    const Case cases[] = {
        {"PosX", 100.0, 110.0, false},
        {"PosY", 100.0, 110.001, true},
        {"PosZ", 0.0, -10.5, true},
        {"PosRz", 10.0, 15.0, false},
        {"PosRz", 10.0, 15.5, true},
        {"PosRx", 179.0, -179.0, false},  // 2 degrees the short way round
        {"Jnt1", 179.0, -179.0, true},    // a joint turns the long way
        {"Jnt8", 0.0, 5.1, true},
        {"PosAux1", 0.0, 6.0, true},  // held to the smaller limit
        {"PosAux2", 0.0, 4.0, false},
        {"PosPosture", std::int32_t{0}, std::int32_t{1}, true},
        {"PosMulti", std::int64_t{165}, std::int32_t{165}, false},
        {"ToolNo", std::int32_t{0}, std::int32_t{2}, true},
        {"PosX", Cell{}, 0.0, true},
        {"DateTime", std::string("a"), std::string("b"), false},
        {"VarFloat", 0.0, 100.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standsOut({c.member, c.before, c.after}, limits), c.standsOut)
            << c.member << " " << cellText(c.before) << " -> " << cellText(c.after);

    // The first limit is for lengths and the second for angles: 1.5 exceeds 1.0, and 0.6 exceeds
    // 0.5 but would pass under the first.
    const ChangeLimits tight{1.0, 0.5};
    EXPECT_TRUE(standsOut({"PosX", 0.0, 1.5}, tight));
    EXPECT_TRUE(standsOut({"Jnt2", 0.0, 0.6}, tight));
    // The plain difference is 345 degrees, and the short way round is 360 - 345 = 15. Texts have
    // no size, so the result is empty for them.
    EXPECT_EQ(changeSize({"PosRy", -170.0, 175.0}), 15.0);
    EXPECT_FALSE(changeSize({"Description", std::string("x"), std::string("y")}));
}

// The Replace question shows the members of the record's kind that a replace writes.
TEST(ReplaceChanges, TheRecordsKindFromWhatReplaceWrites) {
    test::TempDir dir;
    const std::string file = dir.file("pick");
    test::spit(file, slurp(fixturePath("current_plain.json")));
    // The clock is passed in, so the DateTime written by the replace is a known text.
    tempTeachData td(test::aux(false), file, [] { return std::string("2026-01-02 03:04:05"); });
    // Each slot holds a value that tells its place, so a mixed-up order shows in the result. Slots
    // 0 to 5 are the pose, with Rz ahead of Ry and Rx, 6 and 7 are posture and multi-turn, and the
    // joints begin at slot 8, hence Jnt1 becomes 108.
    PositionList p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 100.0 + static_cast<double>(i);
    p[6] = 1;  // posture
    p[7] = 165;
    td.setCurPositionList(p);

    struct Case {
        int row;
        int tool;
        std::vector<std::string> want;  // member old -> new
    };
    // A member whose value stays the same is left out: pick [0] already has tool 2, so ToolNo is
    // missing from its list, while jnt goes from 0 to 3 and shows it.
    const Case cases[] = {
        {1,  // pick [0], a position with tool 2
         2,
         {"PosX 100.1 -> 100.0", "PosY 200.2 -> 101.0", "PosZ 300.3 -> 102.0", "PosRz 0.0 -> 103.0",
          "PosRy 0.0 -> 104.0", "PosRx 0.0 -> 105.0", "PosPosture 0 -> 1", "PosMulti 0 -> 165"}},
        {4,  // jnt, a joint point; the tool changes from 0
         3,
         {"Jnt1 10.0 -> 108.0", "Jnt2 -20.5 -> 109.0", "Jnt3 30.25 -> 110.0", "Jnt4 0.0 -> 111.0",
          "Jnt5 90.0 -> 112.0", "Jnt6 -180.0 -> 113.0", "ToolNo 0 -> 3"}},
    };
    for (const Case& c : cases) {
        // replaceValues is given the tool but no row, so the current row has to be set first.
        td.setCurIndex(c.row);
        const auto values = td.replaceValues(c.tool);
        std::vector<std::string> got;
        for (const auto& m : replaceChanges(td.get_dataFrame(), std::size_t(c.row), values))
            got.push_back(m.member + " " + text(m.before) + " -> " + text(m.after));
        EXPECT_EQ(got, c.want) << "row " << c.row;
    }

    // What was shown is what replace writes.
    td.setCurIndex(1);
    const auto values = td.replaceValues(2);
    // Clearing the current position after the values were taken proves that replaceWith writes
    // what it is handed and does not read the position again.
    td.setCurPositionList(PositionList{});
    td.replaceWith(values);
    EXPECT_EQ(cellText(td.get_dataFrame().at("PosY", 1)), "101.0");
    EXPECT_EQ(cellText(td.get_dataFrame().at("DateTime", 1)), "2026-01-02 03:04:05");
    // A second working set opened on the same file finds the new value, so the replace has reached
    // the disk and not just the table in memory.
    tempTeachData back(test::aux(false), file);
    EXPECT_EQ(cellText(back.get_dataFrame().at("PosY", 1)), "101.0");
}

}  // namespace
}  // namespace pendant
