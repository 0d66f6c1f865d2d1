/*
 * Checks the teach file codec from reading to writing, for both file layouts and for faulty input.
 * Fixtures go through a VerkaTeachFile, which ties an input path, an output path and a source for
 * the auxiliary-axes flag together; short texts built in the tests go straight through
 * decodeTeachText and encodeTeachText. The version in a file selects its layout, and points of the
 * old layout are turned into the same kind of flat rows as current records, so one set of table
 * checks serves both. Many checks name rows and values of the fixtures, so editing a fixture means
 * adjusting them too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "teach/VerkaTeachFile.h"
#include "tests/teach/TeachTestUtil.h"

namespace pendant {
namespace {

using test::aux;
using test::fixturePath;
using test::slurp;
using test::spit;
constexpr auto field = test::cellAt;

// Codec round trips of fixtures written by Python. Canonical files are laid out as the
// codec writes, so they come back byte for byte; the others must at least read back equal
// and be stable from the first write on.
struct RoundTrip {
    // Name of the fixture, which also gives the test its name.
    const char* file;
    // The answer of the auxiliary-axes source for both passes; the fixtures with extra axes need
    // it set.
    bool aux;
    // Whether the first write must reproduce the fixture byte for byte, and not merely be stable
    // from then on.
    bool canonical;
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Two passes are made, fixture to out1 and out1 to out2. The tables of both reads are compared,
// then the two written files, so a loss in reading and an unstable layout in writing both show.
TEST_P(CodecRoundTrip, ReadsBackIdentical) {
    const RoundTrip& c = GetParam();
    test::TempDir dir;
    const std::string out1 = dir.file("out1");
    const std::string out2 = dir.file("out2");
    VerkaTeachFile first(aux(c.aux), fixturePath(c.file), out1);
    const TeachFrames read = first.readDataFrame();
    // This writes the frames that the read before it left in the codec, so the read has to come
    // first.
    first.writeDataFrame();
    VerkaTeachFile second(aux(c.aux), out1, out2);
    const TeachFrames again = second.readDataFrame();
    second.writeDataFrame();
    // Teach tables of the old layout are not compared here. Both old fixtures are canonical, so
    // the byte comparison at the end covers their content.
    if (!read.oldLayout) {
        EXPECT_EQ(again.teach, read.teach);
    }
    EXPECT_EQ(again.frame, read.frame);
    EXPECT_EQ(again.tool, read.tool);
    EXPECT_EQ(again.versionText(), read.versionText());
    EXPECT_EQ(slurp(out2), slurp(out1));
    if (c.canonical) {
        EXPECT_EQ(slurp(out1), slurp(fixturePath(c.file)));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CodecRoundTrip,
                         ::testing::Values(RoundTrip{"current_canonical.json", false, true},
                                           RoundTrip{"current_plain.json", false, false},
                                           RoundTrip{"current_aux.json", true, false},
                                           RoundTrip{"old_plain.json", false, true},
                                           RoundTrip{"old_aux.json", true, true}),
                         [](const ::testing::TestParamInfo<RoundTrip>& param) {
                             // A test name may hold letters, digits and underscores but no dot, so
                             // the ending is cut off: old_aux.json becomes old_aux.
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(Codec, CurrentLayoutColumnsInCodePointOrderWithNaNAsMissing) {
    VerkaTeachFile f(nullptr, fixturePath("current_plain.json"));
    const TeachFrames& fr = f.readDataFrame();
    EXPECT_FALSE(fr.oldLayout);
    EXPECT_EQ(f.get_sVer(), "100");
    const auto& cols = fr.teach.columns();
    ASSERT_EQ(cols.size(), 32u);
    // In code-point order capitals come before small letters, which puts idx behind all names that
    // start with a capital.
    EXPECT_TRUE(std::is_sorted(cols.begin(), cols.end()));
    EXPECT_EQ(cols.front(), "Array");
    EXPECT_EQ(cols.back(), "idx");
    EXPECT_EQ(fr.teach.rowCount(), 8u);
    EXPECT_TRUE(isMissing(fr.teach.at("Array", 2)));    // written as NaN
    EXPECT_TRUE(isMissing(fr.teach.at("RobotNo", 3)));  // member absent
    // The value does not fit in 32 bits, so this also shows that the codec keeps integers in 64
    // bits.
    EXPECT_EQ(fr.teach.at("Pls6", 7), Cell(std::int64_t{6000000000}));
    EXPECT_EQ(field(fr.teach, "Description", 0), "\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98");
    EXPECT_EQ(fr.tool.rowCount(), 3u);
    EXPECT_EQ(fr.tool.at("OfsX", 1), Cell(3.0));
}

TEST(Codec, VersionSelectsLayout) {
    // The version is compared as a number with 100, whether it is written as a text or as a
    // number: 99.9 is still old, 100 is current, and blanks around the digits do not matter.
    const std::pair<const char*, bool> cases[] = {
        {"\"99.9\"", true},   {"\"100\"", false}, {"\"100.5\"", false}, {"\"0\"", true},
        {"\" 100 \"", false}, {"99", true},       {"100.0", false},
    };
    for (const auto& [version, old] : cases) {
        // The text carries the members of both layouts, so nothing but the version can decide
        // which of them are read.
        const std::string text = std::string("{\"version\": ") + version +
                                 ", \"teach_data\": [], \"frame_offset\": [], \"tool_offset\": "
                                 "[], \"teachdata\": [], \"baseoffset\": [], \"tooloffset\": []}";
        const TeachFrames f = decodeTeachText(text, false);
        EXPECT_EQ(f.oldLayout, old) << version;
        const std::string written = encodeTeachText(f);
        EXPECT_NE(written.find(old ? "\"teachdata\"" : "\"teach_data\""), std::string::npos);
        // The version goes back as it was spelled, with its quotes, blanks and decimals, so 100.0
        // does not turn into 100.
        EXPECT_NE(written.find(std::string("\"version\": ") + version), std::string::npos);
    }
}

TEST(Codec, OldLayoutConversion) {
    VerkaTeachFile f(aux(false), fixturePath("old_plain.json"));
    // Each point of an entry becomes a row of its own. The three points of pick fill rows 1 to 3
    // with the array indexes 0 to 2, and the second pick entry ends up in row 7.
    const DataTable& t = f.readDataFrame().teach;
    ASSERT_EQ(t.rowCount(), 8u);
    EXPECT_EQ(t.columns().size(), 32u);
    EXPECT_FALSE(t.hasColumn("PosRbcoord"));
    EXPECT_FALSE(t.hasColumn("Jnt7"));
    struct Row {
        std::size_t row;
        const char* name;
        const char* array;
        const char* type;
        const char* multi;
    };
    const Row rows[] = {
        {0, "home", "0", "1", "1095216660480"},  // FF00000000, held whole by the codec
        {1, "pick", "0", "1", "165"},
        {2, "pick", "1", "1", "4294967295"},
        {4, "jnt", "0", "2", "0"},
        {5, "speed", "0", "5", "0"},
        {6, "undef", "0", "0", "0"},
    };
    // The idx counts rows from 1 across the whole table and is not the index of the old entry: jnt
    // is the third entry but gets 5. RobotNo, Replace and DateTime are filled in with fixed
    // values.
    for (const auto& r : rows) {
        EXPECT_EQ(field(t, "PositionName", r.row), r.name);
        EXPECT_EQ(field(t, "Array", r.row), r.array);
        EXPECT_EQ(field(t, "DataType", r.row), r.type);
        EXPECT_EQ(field(t, "PosMulti", r.row), r.multi);
        EXPECT_EQ(field(t, "idx", r.row), std::to_string(r.row + 1));
        EXPECT_EQ(field(t, "RobotNo", r.row), "1");
        EXPECT_EQ(field(t, "Replace", r.row), "0");
        EXPECT_EQ(field(t, "DateTime", r.row), "");
    }
    EXPECT_EQ(t.at("PosZ", 0), Cell(420.13));
    EXPECT_EQ(field(t, "ToolNo", 1), "2");
    EXPECT_EQ(field(t, "FrameNo", 1), "1");
    // A variable fills both columns from one number. The integer is cut toward zero, so -2.7 gives
    // -2 and not -3.
    EXPECT_EQ(t.at("VarFloat", 5), Cell(-2.7));
    EXPECT_EQ(t.at("VarInt", 5), Cell(std::int64_t{-2}));
    EXPECT_EQ(t.at("Jnt6", 4), Cell(-180.0));
    EXPECT_EQ(field(t, "PosPosture", 6), "3");
    EXPECT_EQ(field(t, "Description", 6), "nothing");
    EXPECT_EQ(f.get_dfFrameOffset().at("OfsZ", 0), Cell(-2.25));
    EXPECT_EQ(field(f.get_dfToolOffset(), "Description", 2), "");
}

TEST(Codec, AuxFlagAtConversionTime) {
    // The source refers to this variable, so the test can switch the flag while the codec lives.
    // The order of the steps is the point: switch, read, check_use_aux, read again.
    bool on = false;
    VerkaTeachFile f([&on] { return on; }, fixturePath("old_aux.json"));
    on = true;  // the codec's flag changes only through check_use_aux
    EXPECT_EQ(f.readDataFrame().teach.columns().size(), 32u);
    f.check_use_aux();  // and the conversion uses it as it is when it runs
    const DataTable& t = f.readDataFrame().teach;
    EXPECT_EQ(t.columns().size(), 38u);
    // With the flag set, a position is read as type 6 and a joint point as type 7; the same points
    // come back as 1 and 2 once the flag is off again.
    EXPECT_EQ(field(t, "DataType", 0), "6");
    EXPECT_EQ(t.at("PosAux4", 0), Cell(10.0));
    EXPECT_EQ(field(t, "DataType", 1), "7");
    EXPECT_EQ(t.at("Jnt8", 1), Cell(8.0));
    // A joint point has no auxiliary values of its own. The filler is the integer 0, unlike the
    // real numbers that are read from the file.
    EXPECT_EQ(t.at("PosAux1", 1), Cell(std::int64_t{0}));

    // Switching back must also take the extra columns away again, so nothing of the previous read
    // may linger.
    on = false;
    f.check_use_aux();
    const DataTable& plain = f.readDataFrame().teach;
    EXPECT_EQ(plain.columns().size(), 32u);
    EXPECT_EQ(field(plain, "DataType", 0), "1");
    EXPECT_EQ(field(plain, "DataType", 1), "2");
}

// Old-layout rows the old writer has no direct form for must come back with everything the
// old reader keeps.
TEST(Codec, OldWriterFormsForEveryDataType) {
    TeachFrames f = decodeTeachText(slurp(fixturePath("old_aux.json")), true);
    DataTable& t = f.teach;
    const std::size_t base = t.rowCount();
    // Type codes that the writer has to express through another form. The expected codes below
    // stand in the same order, for instance 3 comes back as 7 and 4 as 5.
    const std::int64_t types[] = {0, 3, 8, 9, 4};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t r = t.appendRow();
        // The new row starts as a copy of row 0, a position with auxiliary values, so each column
        // holds something. The lines after it then set what the checks look for.
        for (std::size_t c = 0; c < t.columnCount(); ++c) {
            t.set(c, r, t.at(c, 0));
        }
        // A name of its own keeps each row from being joined with a neighbour into one entry, so
        // the rows come back one by one and in order.
        t.set("PositionName", r, "x" + std::to_string(i));
        t.set("DataType", r, types[i]);
        t.set("PosPosture", r, std::int64_t{4});
        t.set("Description", r, std::string("d") + std::to_string(i));
        for (int j = 1; j <= 8; ++j) {
            // Multiples of 1.125 are exact in binary, so the texts can be compared: joint 6 gives
            // 6.75 and joint 8 gives 9.0.
            t.set("Jnt" + std::to_string(j), r, j * 1.125);
        }
        t.set("VarFloat", r, 7.0);
    }
    const DataTable back = decodeTeachText(encodeTeachText(f), true).teach;
    ASSERT_EQ(back.rowCount(), base + 5);
    struct Expect {
        const char* type;
        const char* jnt6;
        const char* jnt8;
        const char* posAux4;
    };
    // A zero marks what the written form has no place for. The pulse row loses joints 7 and 8
    // because it is written with six joints, and the position row loses its joints altogether.
    const Expect expect[] = {
        {"0", "0.0", "0.0", "0"},     // undefined: posture and comment only
        {"7", "6.75", "0.0", "0"},    // pulse as its joint point (six joints)
        {"6", "0.0", "0.0", "10.0"},  // aux position: pose and auxiliary values
        {"7", "6.75", "9.0", "0"},    // aux joint point: eight joints
        {"5", "0.0", "0.0", "0"},     // integer variable as a variable
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t r = base + i;
        EXPECT_EQ(field(back, "DataType", r), expect[i].type) << i;
        EXPECT_EQ(field(back, "Jnt6", r), expect[i].jnt6) << i;
        EXPECT_EQ(field(back, "Jnt8", r), expect[i].jnt8) << i;
        EXPECT_EQ(field(back, "PosAux4", r), expect[i].posAux4) << i;
        EXPECT_EQ(field(back, "PosPosture", r), "4") << i;
        EXPECT_EQ(field(back, "Description", r), "d" + std::to_string(i)) << i;
        EXPECT_EQ(field(back, "PositionName", r), "x" + std::to_string(i)) << i;
    }
    // The pose and multi-turn value of the auxiliary position are those copied from row 0.
    EXPECT_EQ(field(back, "PosX", base + 2), "1.0");
    EXPECT_EQ(field(back, "PosMulti", base + 2), "16");
    EXPECT_EQ(field(back, "VarFloat", base + 4), "7.0");
}

TEST(Codec, OldWriterTextForms) {
    TeachFrames f = decodeTeachText(slurp(fixturePath("old_plain.json")), false);
    // The values are chosen to show the decimals of each kind: a variable is padded to three, so
    // -2.7 becomes -2.700, and a coordinate to two, so 12.3 becomes 12.30.
    f.teach.set("VarFloat", 5, -2.7);
    f.teach.set("PosMulti", 1, std::int64_t{0});
    f.teach.set("PosX", 1, 12.3);
    const Json doc = parseTeachJson(encodeTeachText(f));
    EXPECT_EQ(doc["teachdata"][3]["data"][0]["ax"][0], "-2.700");
    // A multi-turn value of 0 is written in this form. The codec reads it back as 1095216660480,
    // and the working set keeps the low 32 bits, which are 0 again.
    EXPECT_EQ(doc["teachdata"][1]["data"][0]["mt"], "FF00000000");
    EXPECT_EQ(doc["teachdata"][1]["data"][0]["ax"][0], "12.30");
    EXPECT_EQ(doc["teachdata"][1]["data"][0]["ax"][7], "0.0");
    EXPECT_EQ(doc["teachdata"][1]["data"].size(), 3u);
    EXPECT_EQ(doc["teachdata"][5]["name"], "pick");  // separated by other names: own entry
    // The entry index counts entries from 1, so the sixth entry has 6.
    EXPECT_EQ(doc["teachdata"][5]["index"], 6);
    EXPECT_EQ(doc["teachdata"][0]["data"][0]["comment"], "\xec\x8b\x9c\xec\x9e\x91");

    // A value keeps the digits it needs, the layout's decimals at least, and reads back equal.
    const struct {
        const char* column;
        double value;
        const char* text;
    } digits[] = {{"PosX", 1.005, "1.005"},       {"PosX", -0.125, "-0.125"},
                  {"PosX", 350.0, "350.00"},      {"PosX", 0.1 + 0.2, "0.30000000000000004"},
                  {"Jnt1", 12.3456, "12.3456"},   {"Jnt1", 90.0, "90.000"},
                  {"VarFloat", 1.0005, "1.0005"}, {"PosX", 1e-20, "1e-20"}};
    for (const auto& d : digits) {
        // The row has to be of the kind that writes the column: row 1 is a position, row 4 a joint
        // point and row 5 a variable. The matching entries of the written file are 1, 2 and 3,
        // because the three points of pick share one entry.
        const std::size_t row = std::string(d.column) == "PosX" ? 1 : d.column[0] == 'J' ? 4 : 5;
        // Each case works on a fresh copy, so a value set for one does not show up in the next.
        TeachFrames g = f;
        g.teach.set(d.column, row, d.value);
        const std::string text = encodeTeachText(g);
        const Json out = parseTeachJson(text);
        const std::size_t at = std::string(d.column) == "PosX" ? 1 : d.column[0] == 'J' ? 2 : 3;
        EXPECT_EQ(out["teachdata"][at]["data"][0]["ax"][0], d.text) << d.value;
        // The value must come back exactly, without a tolerance. This is why 0.1 + 0.2 is written
        // with 17 digits instead of being cut to two decimals.
        EXPECT_EQ(decodeTeachText(text, false).teach.at(d.column, row), Cell(d.value)) << d.value;
    }
}

TEST(Codec, PositionNameAddedInMemoryIsWrittenAfterIdxAndStaysThere) {
    TeachFrames f = decodeTeachText(slurp(fixturePath("current_plain.json")), false);
    // The other rows have no value in the new column. They are written as NaN, which the check on
    // the second record confirms.
    const std::size_t c = f.teach.addColumn("Position Name");
    f.teach.set(c, 0, std::string("home"));
    const std::string text = encodeTeachText(f);
    const Json doc = parseTeachJson(text);
    const auto& rec = doc["teach_data"][0];
    auto it = rec.begin();
    // Two before the end is the last member but one, so this step and the increment below look at
    // the final two members.
    std::advance(it, static_cast<std::ptrdiff_t>(rec.size() - 2));
    EXPECT_EQ(it.key(), "idx");
    EXPECT_EQ((++it).key(), "Position Name");
    EXPECT_TRUE(std::isnan(doc["teach_data"][1]["Position Name"].get<double>()));

    // Read back, it stays last, so the file is written again byte for byte.
    const TeachFrames back = decodeTeachText(text, false);
    EXPECT_EQ(back.teach.columns().back(), "Position Name");
    EXPECT_EQ(encodeTeachText(back), text);

    // Where a file has it elsewhere, it takes its place in code-point order, as every other
    // member.
    std::string sorted = text;
    // The text begins with the comma and line break before the member, so cutting it out leaves a
    // valid record. It must match the writer's indentation exactly; the name home limits it to the
    // first record.
    const std::string member = ",\n            \"Position Name\": \"home\"";
    ASSERT_NE(sorted.find(member), std::string::npos);
    sorted.erase(sorted.find(member), member.size());
    // Replacing zero characters inserts the member in front of PositionName.
    sorted.replace(sorted.find("\"PositionName\": \"home\""), 0,
                   "\"Position Name\": \"home\",\n            ");
    const TeachFrames inside = decodeTeachText(sorted, false);
    const auto& cols = inside.teach.columns();
    const auto pos = std::find(cols.begin(), cols.end(), "Position Name");
    ASSERT_NE(pos, cols.end());
    // The blank sorts before the N, so Position Name comes directly ahead of PositionName, and the
    // capital Z of PosZ sorts before the small i of both.
    EXPECT_EQ(*(pos - 1), "PosZ");
    EXPECT_EQ(*(pos + 1), "PositionName");
}

TEST(Codec, DictAndRecordLookup) {
    test::TempDir dir;
    VerkaTeachFile f(nullptr, fixturePath("current_plain.json"), dir.file("dict"));
    EXPECT_THROW(f.get_dictPosRec("pick", 0), VTP_Error);  // nothing read yet
    // The reference is to the document the codec holds, which the lookups search and writeDict
    // writes out.
    Json& doc = f.readDict();
    ASSERT_TRUE(doc.is_object());
    // A record is found by name together with its array index, so this is pick [2], the fourth
    // record. A pair that matches no record gives an empty result, not an error.
    const auto rec = f.get_dictPosRec("pick", 2);
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ((*rec)["idx"], 4);
    EXPECT_FALSE(f.get_dictPosRec("pick", 1).has_value());  // its "Array" is NaN
    EXPECT_FALSE(f.get_dictPosRec("pick", 7).has_value());
    f.writeDict();
    // The documents are compared as dumps because NaN does not equal itself, so comparing the
    // values would fail. A dump shows NaN as null, so the next line looks for it in the file
    // itself.
    EXPECT_EQ(parseTeachJson(slurp(dir.file("dict"))).dump(), doc.dump());
    EXPECT_NE(slurp(dir.file("dict")).find("\"Array\": NaN"), std::string::npos);
}

TEST(Codec, NamesResolvedAgainstWorkingDirectory) {
    VerkaTeachFile f(nullptr, "pick");
    EXPECT_EQ(f.inputFile(), (std::filesystem::current_path() / "pick").string());
    // Without an output path the codec writes back to the file it reads.
    EXPECT_EQ(f.outputFile(), f.inputFile());
}

// Every fault of a file is an error naming it, never a crash.
struct BadFile {
    const char* text;
    const char* message;
};

// A complete position point of the old layout; the fault cases below are made by taking a member
// out of it.
const char kPoint[] = R"({"comment": "", "tool": 0, "coord": 1, "hand": 0, "mt": "0", "base": 0,
                          "ax": ["1", "2", "3", "4", "5", "6"]})";

std::string oldFile(const std::string& point, const std::string& entryExtra = "") {
    return R"({"version": "1", "teachdata": [{"index": 1, "name": "p", )" + entryExtra +
           R"("data": [)" + point + R"(]}], "baseoffset": [], "tooloffset": []})";
}

// Cuts from the opening quote of the member through the next comma, so that "hand": 0, disappears
// as a whole. The member must be present, must not be the last one, and its value must hold no
// comma, which rules out ax.
std::string without(std::string point, const std::string& member) {
    const auto at = point.find("\"" + member + "\"");
    const auto end = point.find(',', at);
    point.erase(at, end - at + 1);
    return point;
}

// Integer members written as whole reals (3.0) are the integers they hold.
TEST(Codec, OldLayoutIntegerMembersMayBeWholeReals) {
    // The second point has no tool, mt or base, and a single ax value. That is enough for a
    // variable, which coord -2 stands for and which is read as type 5.
    const std::string text =
        R"({"version": "1", "teachdata": [{"index": 1.0, "name": "p", "data": [)"
        R"({"comment": "", "tool": 2.0, "coord": 1.0, "hand": 3.0, "mt": "0", "base": 1.0,)"
        R"( "ax": ["1", "2", "3", "4", "5", "6"]},)"
        R"({"comment": "", "coord": -2.0, "hand": -4.0, "ax": ["1.5"]}]}],)"
        R"( "baseoffset": [{"index": 2.0, "data": ["1", "2", "3", "4", "5", "6"]}],)"
        R"( "tooloffset": []})";
    const TeachFrames f = decodeTeachText(text, false);
    const std::pair<const char*, const char*> cells[] = {
        {"DataType", "1"}, {"ToolNo", "2"}, {"PosPosture", "3"}, {"FrameNo", "1"}};
    for (const auto& [column, value] : cells) {
        EXPECT_EQ(field(f.teach, column, 0), value) << column;
    }
    EXPECT_EQ(field(f.teach, "DataType", 1), "5");
    EXPECT_EQ(field(f.teach, "PosPosture", 1), "-4");
    // The cell must be an integer, so the 2.0 of the file may not stay a real.
    EXPECT_EQ(f.frame.at("idx", 0), Cell(std::int64_t{2}));
}

TEST(Codec, BadFilesNameTheFault) {
    const std::string p = kPoint;
    // Each faulty text is paired with a part of the message it must cause. What a point needs
    // depends on its coord: -2 takes one ax entry, while -1 takes six. The mt text with 17
    // hexadecimal digits needs 68 bits, more than a 64-bit value has.
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"teach_data": []})", "no \"version\""},
        {R"({"version": "abc", "teach_data": []})", "not a decimal number"},
        {R"({"version": "nan", "teach_data": []})", "not a decimal number"},
        {R"({"version": true})", "not a decimal number"},
        {R"({"version": "100", "teach_data": [], "frame_offset": []})", "no \"tool_offset\""},
        {R"({"version": "100", "teach_data": {}, "frame_offset": [], "tool_offset": []})",
         "must be an array"},
        {R"({"version": "100", "teach_data": [1], "frame_offset": [], "tool_offset": []})",
         "not an object"},
        {R"({"version": "100", "teach_data": [{"a": true}], "frame_offset": [], "tool_offset": []})",
         "not a table value"},
        {R"({"version": "100", "teach_data": [{"a": [1]}], "frame_offset": [], "tool_offset": []})",
         "not a table value"},
        {R"({"version": "100", "teach_data": [{"a": 18446744073709551615}], "frame_offset": [], "tool_offset": []})",
         "outside the 64-bit integer range"},
        {R"({"version": "1", "teachdata": [], "baseoffset": []})", "no \"tooloffset\""},
        {R"({"version": "1", "teachdata": [{"data": [], "name": "p"}], "baseoffset": [], "tooloffset": []})",
         "no \"index\""},
        {R"({"version": "1", "teachdata": [{"index": 1, "name": "p"}], "baseoffset": [], "tooloffset": []})",
         "no \"data\""},
        {R"({"version": "1", "teachdata": [{"index": 1, "data": []}], "baseoffset": [], "tooloffset": []})",
         "no \"name\""},
        {oldFile(without(p, "hand")), "no \"hand\""},
        {oldFile(without(p, "comment")), "no \"comment\""},
        {oldFile(without(p, "coord")), "no \"coord\""},
        {oldFile(without(p, "mt")), "no \"mt\""},
        {oldFile(without(p, "base")), "no \"base\""},
        {oldFile(without(p, "tool")), "no \"tool\""},
        {oldFile(R"({"comment": "", "coord": -1, "hand": 0, "ax": ["1", "2"]})"),
         "has 2 entries, needs 6"},
        {oldFile(R"({"comment": "", "coord": -2, "hand": 0, "ax": []})"), "needs 1"},
        {oldFile(R"({"comment": "", "coord": -2, "hand": "1", "ax": ["1"]})"),
         "\"hand\" must be an integer"},
        {oldFile(R"({"comment": 5, "coord": -2, "hand": 1, "ax": ["1"]})"),
         "\"comment\" must be a text"},
        {oldFile(R"({"comment": "", "coord": -2, "hand": 1, "ax": ["x"]})"),
         "not a decimal number"},
        {oldFile(R"({"comment": "", "coord": -2, "hand": 1, "ax": ["1e300"]})"), "out of range"},
        {oldFile(
             R"({"comment": "", "tool": 0, "coord": 1, "hand": 0, "mt": "G1", "base": 0, "ax": ["1", "2", "3", "4", "5", "6"]})"),
         "not hexadecimal"},
        {oldFile(
             R"({"comment": "", "tool": 0, "coord": 1, "hand": 0, "mt": "11112222333344445", "base": 0, "ax": ["1", "2", "3", "4", "5", "6"]})"),
         "out of range"},
        {R"({"version": "1", "teachdata": [], "baseoffset": [{"index": 1, "data": ["1"]}], "tooloffset": []})",
         "needs 6"},
        {R"({"version": "1", "teachdata": [], "baseoffset": [{"index": 1.5, "data": []}], "tooloffset": []})",
         "\"index\" must be an integer"},
    };
    for (const auto& [text, message] : cases) {
        // The exception is caught by hand because its message is checked as well as its type.
        // Reaching the line after the call means the text was accepted, and an exception of
        // another type leaves the test and fails it.
        try {
            decodeTeachText(text, false);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const VTP_Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << e.what() << "\n  for: " << text;
        }
    }
    // With auxiliary axes a position needs ten "ax" entries.
    EXPECT_THROW(decodeTeachText(oldFile(p), true), VTP_Error);
    EXPECT_THROW(VerkaTeachFile(nullptr, "/nonexistent/teach").readDataFrame(), VTP_Error);
}

TEST(Codec, FailedWriteLeavesTheFileWhole) {
    test::TempDir dir;
    const std::string path = dir.file("pick");
    spit(path, slurp(fixturePath("old_plain.json")));
    VerkaTeachFile f(nullptr, path);
    f.readDataFrame();
    // The table takes the text, so the fault first shows while the old layout is being written,
    // where a coordinate has to be a number.
    f.get_dfTeachData().set("PosX", 0, std::string("not a number"));
    EXPECT_THROW(f.writeDataFrame(), VTP_Error);
    // Input and output are the same file here, so a write that began by emptying its target would
    // have lost the data.
    EXPECT_EQ(slurp(path), slurp(fixturePath("old_plain.json")));
    // The folder holds just the teach file, so the failed write left no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace pendant
