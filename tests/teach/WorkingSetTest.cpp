/*
 * Checks tempTeachData from loading a teach file to writing it back. Most tests put a fixture into
 * a temporary folder, build the working set from a flag function for auxiliary axes and the file's
 * path, and look at the typed table behind get_dataFrame. The current index picks the record that
 * the getCurTD calls read and that replace overwrites from the last polled position. Where a test
 * covers writing, it loads the file again or compares its bytes. Position polling is tested with a
 * second thread, and the display texts through static functions that need no file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "teach/WorkingSet.h"
#include "tests/teach/TeachTestUtil.h"

namespace pendant {
namespace {

using test::aux;
using test::fixturePath;
using test::slurp;
using test::spit;
constexpr auto text = test::cellAt;

// A working copy of a fixture, so that writes stay in the test's folder.
struct Copy {
    // Has to stay declared before path, because members are initialised in declaration order and
    // path is made from dir.
    test::TempDir dir;
    std::string path;
    explicit Copy(const std::string& fixture, const std::string& content = {})
        : path(dir.file("teach")) {
        // Empty content means the fixture itself, so this helper cannot produce an empty file.
        spit(path, content.empty() ? slurp(fixturePath(fixture)) : content);
    }
};

TEST(WorkingSet, LoadsWithoutAuxiliaryAxes) {
    Copy c("current_plain.json");
    tempTeachData td(aux(false), c.path);
    const DataTable& t = td.get_dataFrame();
    EXPECT_EQ(td.get_dispLabels().size(), 19u);
    EXPECT_EQ(td.get_dispLabels()[1], "Position Name");
    // The flags run parallel to the labels, one for each of the 19 display columns.
    EXPECT_EQ(td.centering(),
              (std::vector<bool>{true, false, false, true, false, false, false, false, false, false,
                                 false, true, true, false, false, false, false, false, false}));
    // The table holds this column last while the labels show it second; get_dispDataFrame below
    // gives the columns in label order.
    EXPECT_EQ(t.columns().back(), "Position Name");
    EXPECT_EQ(text(t, "Position Name", 0), "home");
    // Index 0 is a real array element and keeps its brackets. Only a missing number, stored as -1,
    // gives the bare name.
    EXPECT_EQ(text(t, "Position Name", 1), "pick [0]");
    EXPECT_EQ(text(t, "Position Name", 2), "pick");  // Array NaN
    EXPECT_EQ(t.at("Array", 2), Cell(std::int32_t{-1}));
    EXPECT_EQ(t.at("RobotNo", 3), Cell(std::int32_t{0}));  // absent: 0, not 1
    // 6000000000 is beyond the 32-bit limit of 2147483647, so the pulse columns have to be 64-bit.
    EXPECT_EQ(t.at("Pls6", 7), Cell(std::int64_t{6000000000}));
    EXPECT_EQ(t.at("PosX", 0), Cell(350.0));
    EXPECT_FALSE(t.hasColumn("PosRbcoord"));
    // Loading changes no record's date and time, replaced or not; a load and save keeps them.
    EXPECT_EQ(text(t, "Replace", 1), "1");
    EXPECT_EQ(text(t, "DateTime", 1), "2021-03-05 14:07:09");
    EXPECT_EQ(text(t, "DateTime", 0), "");
    {
        Copy again("current_plain.json");
        tempTeachData loaded(aux(false), again.path);
        loaded.codec().writeDataFrame();
        EXPECT_EQ(text(tempTeachData(aux(false), again.path).get_dataFrame(), "DateTime", 1),
                  "2021-03-05 14:07:09");
    }
    EXPECT_EQ(td.getCurIndex(), 0);
    EXPECT_EQ(td.getCurTD_PositionName(), "home");
    EXPECT_EQ(td.get_sVer(), "100");
    EXPECT_EQ(td.get_dfTool().rowCount(), 3u);
    EXPECT_EQ(td.get_dispDataFrame().columns(), td.get_dispLabels());
    EXPECT_EQ(td.get_dispDataFrameList().size(), 8u);
    EXPECT_EQ(td.get_NameList().at(4), Cell(std::string("jnt")));

    // The joint list gives the values as stored, the extended one as reals.
    std::string content = slurp(fixturePath("current_plain.json"));
    // Only the first match changes, and it belongs to record 4, read below. The 12 is the length
    // of the text searched for. If the fixture no longer holds it, replace throws
    // std::out_of_range, so the check cannot pass on an unedited file.
    content.replace(content.find("\"Jnt1\": 10.0"), 12, "\"Jnt1\": 10");
    Copy ints("current_plain.json", content);
    tempTeachData withInt(aux(false), ints.path);
    withInt.setCurIndex(4);
    // A Cell compares its type as well as its value, so the integer 10 would not equal 10.0 here.
    // This pins that the list does not convert.
    EXPECT_EQ(withInt.getCurTD_JointList(),
              (std::vector<Cell>{std::int64_t{10}, -20.5, 30.25, 0.0, 90.0, -180.0}));
    EXPECT_EQ(withInt.getCurTD_JointXList().front(), 10.0);
}

TEST(WorkingSet, LoadsWithAuxiliaryAxes) {
    Copy c("current_aux.json");
    tempTeachData td(aux(true), c.path);
    // Seven more than the 19 without auxiliary axes: two joints, four PosAux columns and
    // PosRbcoord. The check is fatal because back() follows.
    ASSERT_EQ(td.get_dispLabels().size(), 26u);
    EXPECT_EQ(td.get_dispLabels().back(), "PosRbcoord");
    EXPECT_TRUE(td.centering().back());
    EXPECT_EQ(td.get_dataFrame().at("PosRbcoord", 1), Cell(std::int32_t{3}));
    td.setCurIndex(0);
    // Thirteen values: the eight that a plain position has, then the four auxiliary axes (10 to
    // 40) and PosRbcoord (2).
    EXPECT_EQ(td.getCurTD_PositionXList(),
              (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 10, 20, 30, 40, 2}));
    td.setCurIndex(1);
    EXPECT_EQ(td.getCurTD_JointXList(), (std::vector<double>{1, 0, 0, 0, 0, 0, 7.5, -8.25}));
}

TEST(WorkingSet, OldLayoutFilesLoadForBothAuxSettings) {
    Copy plain("old_plain.json");
    tempTeachData a(aux(false), plain.path);
    EXPECT_EQ(a.get_dataFrame().at("PosMulti", 0), Cell(std::int32_t{0}));  // FF00000000
    EXPECT_EQ(a.get_dataFrame().at("PosMulti", 2), Cell(std::int32_t{-1}));
    // The old layout cannot carry "PosRbcoord"; with auxiliary axes its records get 0.
    Copy withAux("old_aux.json");
    tempTeachData b(aux(true), withAux.path);
    EXPECT_EQ(b.get_dataFrame().at("PosRbcoord", 0), Cell(std::int32_t{0}));
    b.codec().writeDataFrame();
    // Byte equality also shows that the PosRbcoord filled in at loading is not written into an
    // old-layout file.
    EXPECT_EQ(slurp(withAux.path), slurp(fixturePath("old_aux.json")));
}

TEST(WorkingSet, LoadFailures) {
    const std::string plain = slurp(fixturePath("current_plain.json"));
    // Replaces every occurrence and goes on behind the inserted text, so a replacement that
    // contains the searched text cannot loop forever. Without a match the content stays valid, the
    // load succeeds and the case below reports it.
    const auto edit = [&plain](const std::string& from, const std::string& to) {
        std::string s = plain;
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
            s.replace(at, from.size(), to);
        }
        return s;
    };
    struct Case {
        std::string content;
        bool useAux;
        std::string message;
    };
    // Each message is only a part of the expected error text, looked up with find.
    const Case cases[] = {
        {R"({"version": "100", "teach_data": [], "frame_offset": [], "tool_offset": []})", false,
         "Teaching file format is incorrect.\n  file : "},
        {edit("\"DateTime\"", "\"When\""), false, "no column \"DateTime\""},
        {edit("\"Pls3\"", "\"PlsC\""), false, "no column \"Pls3\""},
        {slurp(fixturePath("current_plain.json")), true, "no column \"Jnt7\""},
        {edit("\"DataType\": 4", "\"DataType\": \"four\""), false, "column \"DataType\" row 5"},
        {edit("\"PosPosture\": 5", "\"PosPosture\": 5.5"), false, "\"PosPosture\""},
        {"{", false, "not JSON"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        spit(dir.file("bad"), c.content);
        try {
            tempTeachData td(aux(c.useAux), dir.file("bad"));
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const VTP_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The empty-table message names the file as construction received it.
    test::TempDir dir;
    spit(dir.file("empty"), cases[0].content);
    try {
        tempTeachData td(nullptr, dir.file("empty"));
        ADD_FAILURE();
    } catch (const VTP_Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Teaching file format is incorrect.\n  file : " + dir.file("empty"));
    }
    // With auxiliary axes a current-layout file needs "PosRbcoord".
    std::string noRb = slurp(fixturePath("current_aux.json"));
    // Searching from the start each time still ends, since the shorter name does not contain the
    // quoted text searched for.
    for (auto at = noRb.find("\"PosRbcoord\""); at != std::string::npos;
         at = noRb.find("\"PosRbcoord\"")) {
        noRb.replace(at, 12, "\"Rbcoord\"");
    }
    spit(dir.file("norb"), noRb);
    EXPECT_THROW(tempTeachData(aux(true), dir.file("norb")), VTP_Error);
    EXPECT_NO_THROW(tempTeachData(aux(false), dir.file("norb")));
}

// Slot i holds 100.5 + i, so a wrong value tells which slot it came from: Jnt1 is slot 8 and gets
// 108.5, PosAux4 is slot 19 and gets 119.5. Slots 6, 7 and 20 are whole numbers because they go to
// the integer columns PosPosture, PosMulti and PosRbcoord.
PositionList samplePosition() {
    PositionList p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = 100.0 + static_cast<double>(i) + 0.5;
    }
    p[6] = 3;
    p[7] = 0x110000;
    p[20] = 2;
    return p;
}

TEST(WorkingSet, ReplaceWithoutAuxLeavesAuxColumns) {
    Copy c("current_aux.json");
    // The third argument replaces the clock, which makes the date written by replace predictable.
    tempTeachData td(aux(false), c.path, [] { return std::string("2021-03-05 14:07:09"); });
    td.setCurPositionList(samplePosition());
    td.setCurIndex(1);  // a joint point
    const auto before = td.getCurTD_PositionList();
    td.replace(4);
    const DataTable& t = td.get_dataFrame();
    EXPECT_EQ(t.at("PosX", 1), Cell(100.5));
    EXPECT_EQ(t.at("PosRx", 1), Cell(105.5));
    EXPECT_EQ(t.at("PosPosture", 1), Cell(std::int32_t{3}));
    EXPECT_EQ(t.at("PosMulti", 1), Cell(std::int32_t{0x110000}));
    EXPECT_EQ(t.at("Jnt6", 1), Cell(113.5));
    EXPECT_EQ(t.at("ToolNo", 1), Cell(std::int32_t{4}));
    EXPECT_EQ(text(t, "DateTime", 1), "2021-03-05 14:07:09");
    EXPECT_EQ(t.at("Replace", 1), Cell(std::int32_t{0}));
    // 9 is displayed as JointX, so the record is still a joint point although its position columns
    // were filled too.
    EXPECT_EQ(t.at("DataType", 1), Cell(std::int32_t{9}));
    // This is the fixture's value. The sample would have given 114.5 from slot 14.
    EXPECT_EQ(t.at("Jnt7", 1), Cell(7.5));
    EXPECT_EQ(t.at("PosAux1", 1), Cell(0.0));
    EXPECT_EQ(t.at("PosRbcoord", 1), Cell(std::int64_t{3}));  // untyped without aux
    // The current record does not follow until the index is set again.
    EXPECT_EQ(td.getCurTD_PositionList(), before);
    td.setCurIndex(1);
    EXPECT_EQ(td.getCurTD_PositionList(),
              (std::vector<double>{100.5, 101.5, 102.5, 103.5, 104.5, 105.5, 3, 0x110000}));
    // The file was written with the new values.
    tempTeachData again(aux(false), c.path);
    EXPECT_EQ(again.get_dataFrame().at("PosX", 1), Cell(100.5));
    EXPECT_EQ(text(again.get_dataFrame(), "DateTime", 1), "2021-03-05 14:07:09");
    EXPECT_EQ(text(again.get_dataFrame(), "Position Name", 1), "j");
}

TEST(WorkingSet, ReplaceWithAuxAndWriteFailure) {
    Copy c("current_aux.json");
    tempTeachData td(aux(true), c.path, [] { return std::string("2022-01-02 03:04:05"); });
    td.setCurPositionList(samplePosition());
    td.setCurIndex(2);
    td.replace(1);
    const DataTable& t = td.get_dataFrame();
    EXPECT_EQ(t.at("Jnt8", 2), Cell(115.5));
    EXPECT_EQ(t.at("PosAux4", 2), Cell(119.5));
    EXPECT_EQ(t.at("PosRbcoord", 2), Cell(std::int32_t{2}));

    // The folders do not exist, so the write fails after replace has already changed the table.
    td.codec().setOutputFile(c.dir.file("no/such/folder"));
    td.setCurIndex(0);
    EXPECT_THROW(td.replace(9), VTP_Error);
    EXPECT_EQ(t.at("ToolNo", 0), Cell(std::int32_t{9}));  // the table keeps the values

    // The flag turning on after a file without auxiliary columns was loaded.
    Copy plain("current_plain.json");
    bool on = false;
    // The flag is a function, so the working set can ask again in check_use_aux. That adds no
    // columns to the loaded table, and replace has to pass over the missing ones instead of
    // throwing.
    tempTeachData later([&on] { return on; }, plain.path);
    on = true;
    later.check_use_aux();
    later.setCurPositionList(samplePosition());
    EXPECT_NO_THROW(later.replace(2));
    EXPECT_FALSE(later.get_dataFrame().hasColumn("Jnt7"));
    EXPECT_EQ(later.get_dataFrame().at("Jnt1", 0), Cell(108.5));
}

TEST(WorkingSet, PositionRecordCopies) {
    Copy c("current_plain.json");
    tempTeachData td(nullptr, c.path);
    EXPECT_EQ(td.getCurPositionList_all(), PositionList{});
    td.setCurPositionList(samplePosition());
    // The joints in slots 8 to 15 are left out: slots 0 to 7 are followed directly by 16 to 20.
    EXPECT_EQ(td.getCurPositionXList(),
              (std::vector<double>{100.5, 101.5, 102.5, 103.5, 104.5, 105.5, 3, 0x110000, 116.5,
                                   117.5, 118.5, 119.5, 2}));
    EXPECT_EQ(td.getCurJointList().front(), 108.5);
    EXPECT_EQ(td.getCurJointList().size(), 6u);
    EXPECT_EQ(td.getCurJointXList().back(), 115.5);

    // A reader sees one whole record, never a mix of two polls.
    std::atomic<bool> stop{false};
    // Clears the sample first. Its slots differ from each other, so a read before the first poll
    // would count as mixed.
    td.setCurPositionList(PositionList{});
    std::thread poller([&] {
        for (int k = 0; !stop; ++k) {
            PositionList p;
            // One number fills the whole record, so two unequal slots prove that a read overlapped
            // a write.
            p.fill(k);
            td.setCurPositionList(p);
        }
    });
    int mixed = 0;
    for (int i = 0; i < 20000; ++i) {
        const PositionList p = td.getCurPositionList_all();
        mixed += !std::all_of(p.begin(), p.end(), [&p](double v) { return v == p[0]; });
    }
    // The thread has to be joined before td and stop go out of scope, since it uses both by
    // reference and destroying a joinable std::thread terminates the program.
    stop = true;
    poller.join();
    EXPECT_EQ(mixed, 0);
}

TEST(WorkingSet, DisplayTexts) {
    const std::pair<Cell, Cell> names[] = {
        {std::int32_t{-1}, std::string("pick")},
        {std::monostate{}, std::string("pick")},
        {std::int32_t{3}, std::string("pick [3]")},
        {3.0, std::string("pick [3]")},
    };
    for (const auto& [index, expected] : names) {
        EXPECT_EQ(tempTeachData::_fn_PositionName(std::string("pick"), index),
                  std::get<std::string>(expected));
    }
    struct Case {
        const char* column;
        Cell value;
        const char* text;
    };
    // The same code may come as a 32-bit or 64-bit integer or as text and gives the same word; a
    // code without a word gives "?".
    const Case cases[] = {
        {"Array", std::int32_t{-1}, ""},
        {"Array", std::int32_t{3}, "[3]"},
        {"DataType", std::int32_t{0}, "-"},
        {"DataType", std::int32_t{8}, "PositionX"},
        {"DataType", std::int32_t{9}, "JointX"},
        {"DataType", std::int32_t{12}, "?"},
        {"DataType", std::string("5"), "Float"},
        {"DataType", std::int64_t{5}, "Float"},
        {"DataType", std::string("x"), "?"},
        {"Replace", std::int32_t{0}, "-"},
        {"Replace", std::int32_t{1}, "Finish"},
        {"Replace", std::int32_t{2}, "?"},
        {"DateTime", std::monostate{}, ""},
        {"DateTime", std::string("2021-03-05 14:07:09"), "2021-03-05 14:07:09"},
        {"PosX", 2.0, "2.0"},
        {"PosX", 12.3456, "12.3456"},
        {"PosMulti", std::int32_t{165}, "165"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tempTeachData::_getDataFrameStrings(c.column, c.value), c.text)
            << c.column << " " << cellText(c.value);
    }
}

}  // namespace
}  // namespace pendant
