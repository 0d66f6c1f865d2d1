/*
 * Checks the parsing and decoding of the controller's status line, a row of fields addressed by
 * index. Most tests start from the sample's good line, overwrite a field or two, join the fields
 * into text and parse that, so a failure points at the changed field. The parsed status then feeds
 * the decoders for the status word, registers and position record. Model codes, versions and
 * labels are checked by calling their helpers directly. The last test replays stored inputs from
 * disk and needs the source folder at run time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controller/StatusLine.h"
#include "tests/app/StatusLineSample.h"

namespace pendant {
namespace {

using test::StatusLineSample;

TEST(StatusLine, ParsesEveryField) {
    const StatusLine s = parseStatusLine(StatusLineSample().line());
    EXPECT_DOUBLE_EQ(s.pose[0], 100.5);
    EXPECT_DOUBLE_EQ(s.pose[1], -200.25);
    EXPECT_EQ(s.posture, 2);
    // 1118481 is 0x111111, a one in each of six hex digits.
    EXPECT_EQ(s.crossover, 1118481);
    EXPECT_DOUBLE_EQ(s.joints[5], 6);
    EXPECT_DOUBLE_EQ(s.joints[6], 7.5);
    EXPECT_DOUBLE_EQ(s.joints[7], 8.5);
    EXPECT_TRUE(s.servoOn());
    EXPECT_EQ(s.emergencyStop(), 0);
    EXPECT_EQ(s.systemStatus(), 2);
    EXPECT_EQ(s.model, "RQMNU-01");
    EXPECT_EQ(s.serial, "SN-0042");
    EXPECT_EQ(s.mcsBuild, "b77");
    // 65536 is one more than 16 bits can hold, so this field needs a wider type than the status
    // word.
    EXPECT_EQ(s.digitalIo, 65536);
    EXPECT_EQ(s.teachModeFile, "teach.json");
    EXPECT_EQ(s.externalOut, 9);
    EXPECT_EQ(s.assignedOutputs[7], 8);
    EXPECT_DOUBLE_EQ(s.aux[1], 3141.592653589793);
    EXPECT_EQ(s.coordinate, 2);
    EXPECT_EQ(s.numAxes, 6);

    // The record flattens the status into one array: pose from 0, posture at 6, crossover at 7,
    // joints from 8 and the coordinate at 20. So joints[6] is found at 8 + 6 = 14, and aux[1] at
    // 17.
    const PositionRecord r = positionRecord(s);
    EXPECT_DOUBLE_EQ(r[0], 100.5);
    EXPECT_DOUBLE_EQ(r[6], 2);
    EXPECT_DOUBLE_EQ(r[7], 1118481);
    EXPECT_DOUBLE_EQ(r[14], 7.5);
    EXPECT_DOUBLE_EQ(r[17], 3141.592653589793);  // the record keeps the value as received
    EXPECT_DOUBLE_EQ(r[20], 2);
}

TEST(StatusLine, BadLinesAreErrors) {
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"empty", ""},
        {"48 fields",
         [] {
             // Field indices run from 0 to 48, so a line needs 49 fields; dropping the last one
             // leaves it one short.
             auto s = StatusLineSample();
             s.f.pop_back();
             return s.line();
         }()},
        {"real not a number", StatusLineSample().set(0, "abc").line()},
        {"real empty", StatusLineSample().set(3, "").line()},
        {"integer with fraction", StatusLineSample().set(17, "1.0").line()},
        {"integer junk", StatusLineSample().set(18, "0x20").line()},
        {"integer too large", StatusLineSample().set(29, "99999999999999999999999").line()},
        {"real out of range", StatusLineSample().set(41, "1e999").line()},
        {"coordinate", StatusLineSample().set(47, "-").line()},
    };
    for (const auto& c : cases)
        EXPECT_THROW(parseStatusLine(c.line), StatusLineError) << c.what;
    // More fields than needed and blanks round a number are fine.
    auto wide = StatusLineSample();
    // The added text is no number, so the line parses only if fields past the last known one are
    // left unconverted.
    wide.f.push_back("extra");
    wide.set(0, " 1.25 ");
    EXPECT_DOUBLE_EQ(parseStatusLine(wide.line()).pose[0], 1.25);
}

// A value that is no finite number in its field's range is no reading: the whole line is
// refused, naming the field, instead of "nan" or a 309-digit number shown as the position.
TEST(StatusLine, ImpossibleValuesAreRefusedNamingTheField) {
    // Rows come in pairs round a limit where there is one. Reals such as field 0 take 1e6 but
    // field 5 refuses 1000000.5; field 17 takes 0 to 3, field 18 stops at 65535, field 25 takes
    // 255 while field 24 refuses 256, and field 48 ends at 8.
    struct Case {
        int field;
        const char* value;
        bool taken;
    } cases[] = {
        {0, "nan", false},          {1, "-inf", false},       {2, "INF", false},
        {3, "1e308", false},        {4, "0x1p3", false},      {5, "1000000.5", false},
        {8, "NaN", false},          {13, "+infinity", false}, {41, "-1e7", false},
        {46, "1e-400", false},      {0, "1e6", true},         {1, "-999999.999", true},
        {2, "+1.5e2", true},        {3, ".5", true},          {4, "5.", true},
        {17, "4", false},           {17, "-1", false},        {17, "3", true},
        {18, "-1", false},          {18, "65536", false},     {18, "65535", true},
        {24, "256", false},         {28, "-1", false},        {25, "255", true},
        {19, "4294967296", false},  {29, "4294967295", true}, {32, "-2147483648", true},
        {32, "-2147483649", false}, {48, "-1", false},        {48, "4294967296", false},
        {48, "9", false},           {48, "8", true},          {48, "0", true},
        {6, "3000000000", false},   {7, "-2147483648", true}, {14, "+-1", false},
        {33, "+", false},           {47, "+4", true},
    };
    for (const Case& c : cases) {
        const std::string line = StatusLineSample().set(c.field, c.value).line();
        // One body serves both outcomes: the line after the parse is reached only when nothing was
        // thrown, and the handler only on a refusal. Another exception type passes the handler and
        // fails the test.
        try {
            parseStatusLine(line);
            EXPECT_TRUE(c.taken) << c.field << "=" << c.value << " taken";
        } catch (const StatusLineError& e) {
            EXPECT_FALSE(c.taken) << c.field << "=" << c.value << ": " << e.what();
            // The trailing space ends the number, so "field 1 " is not found in a message about
            // field 17.
            const std::string named = "field " + std::to_string(c.field) + " ";
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
            // The fault is named without the value, so a lasting one is logged once.
            EXPECT_NE(e.fault().find(named), std::string::npos) << e.fault();
            // A plain substring search, so a new refused value must not occur in the fault's own
            // wording. Text "8" for field 48, for instance, would match the field number.
            EXPECT_EQ(e.fault().find(c.value), std::string::npos) << e.fault();
        }
    }
}

TEST(StatusLine, StatusWord) {
    // Bits 4 to 7 hold the status and the bits from 8 up the error code. 416 is 0x1A0, giving 10
    // and 1; 431 is 0x1AF and gives the same, as the low four bits belong to neither.
    struct Case {
        const char* field;
        int status, code;
    } cases[] = {{"416", 10, 1},   {"431", 10, 1}, {"32", 2, 0},
                 {"2992", 11, 11}, {"0", 0, 0},    {"65535", 15, 255}};
    for (const auto& c : cases) {
        const auto s = parseStatusLine(StatusLineSample().set(18, c.field).line());
        EXPECT_EQ(s.systemStatus(), c.status) << c.field;
        EXPECT_EQ(s.errorCode(), c.code) << c.field;
    }
    // 2 has bit 0 clear and bit 1 set, which reads as servo off and emergency stop 1.
    const auto stop = parseStatusLine(StatusLineSample().set(17, "2").line());
    EXPECT_FALSE(stop.servoOn());
    EXPECT_EQ(stop.emergencyStop(), 1);
}

TEST(StatusLine, ModelCodes) {
    // The code is not just the leading letters: KTEW7 keeps its W, but KTEAB is cut to KTE.
    // Auxiliary axes depend on the whole code, so RQMY has them and RQMYU does not.
    struct Case {
        const char* model;
        const char* code;
        bool aux;
    } cases[] = {{"RQMNU-01", "RQMNU", true}, {"RQMYU7", "RQMYU", false}, {"KTEW7", "KTEW", true},
                 {"KTEAB", "KTE", false},     {"RQMY-3", "RQMY", true},   {"RQMN", "RQMN", true},
                 {"HUV100", "HUV", false},    {"AB", "AB", false},        {"", "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(modelCode(c.model), c.code) << c.model;
        EXPECT_EQ(usesAuxAxes(modelCode(c.model)), c.aux) << c.model;
    }
}

TEST(StatusLine, McsVersions) {
    // Dots are dropped and a dash ends the version, so v1.4.9-2 becomes v149 and 149. Joined
    // digits lose their places: v1.10.0 gives 1100, above 150, yet needs no shmdef test, so a
    // plain comparison with 150 would be wrong.
    struct Case {
        const char* field;
        const char* text;
        int number;
        bool shmdef;
    } cases[] = {{"v1.4.9-2", "v149", 149, false},  {"v1.5.0", "v150", 150, true},
                 {"v1.50.0", "v1500", 1500, true},  {"v1.10.0", "v1100", 1100, false},
                 {"v1.5.0-3", "v150", 150, true},   {"v9.9.9", "v999", 999, true},
                 {"v1.0.0-1-2", "v100", 100, false}};
    for (const auto& c : cases) {
        const auto v = mcsVersion(c.field);
        EXPECT_EQ(v.text, c.text) << c.field;
        EXPECT_EQ(v.number, c.number) << c.field;
        EXPECT_EQ(needsShmdefTest(v.number), c.shmdef) << c.field;
    }
    // The last entry has only digits after the v, but 12345678901 is too large for a 32-bit int.
    for (const char* bad : {"", "v", "-1.5", "vx.5", "v1.5a", "v12345678901"})
        EXPECT_THROW(mcsVersion(bad), StatusLineError) << bad;
}

TEST(StatusLine, Labels) {
    EXPECT_EQ(positionText(100.5), "100.500");
    // Rounding to three decimals leaves zero, but the minus sign stays.
    EXPECT_EQ(positionText(-0.0004), "-0.000");
    EXPECT_EQ(positionText(1234.56789), "1234.568");
    EXPECT_EQ(crossoverText(0), "0x000000");
    EXPECT_EQ(crossoverText(0x11F01F), "0x11F01F");
    EXPECT_EQ(crossoverText(0xABCDEF0), "0xABCDEF0");
    // Padding is to six characters, sign included, so the minus takes one place and five digits
    // follow. Longer values, as above, are not cut.
    EXPECT_EQ(crossoverText(-5), "0x-00005");
    // Auxiliary axis 2 of RQMNU arrives in milliradians.
    EXPECT_EQ(positionText(auxShown("RQMNU", 1, 3141.592653589793)), "180.000");
    // Only index 1 of RQMNU is converted, 3141.59 milliradians being pi radians or 180 degrees;
    // index 0 and other models such as KTEW pass unchanged.
    EXPECT_DOUBLE_EQ(auxShown("RQMNU", 0, 3141.5), 3141.5);
    EXPECT_DOUBLE_EQ(auxShown("KTEW", 1, 3141.5), 3141.5);
}

TEST(StatusLine, RegistersAndIoWord) {
    auto s = parseStatusLine(StatusLineSample()
                                 .set(24, "2")    // IN_RL: I_ID10 = 2
                                 .set(25, "127")  // IN_RH: all seven bits
                                 .set(26, "1")    // IN_X1 bit 0
                                 .set(27, "213")  // IN_X2 1101 0101
                                 .set(28, "13")   // OUT_RL 1101
                                 .line());
    Registers r = decodeRegisters(s);
    EXPECT_EQ(r.I_ID10, 2);
    EXPECT_EQ(r.I_ENABLE, 1);
    EXPECT_EQ(r.I_SVON21, 3);
    EXPECT_EQ(r.I_EMS21, 3);
    EXPECT_EQ(r.I_CPU_MODE21, 3);
    EXPECT_EQ(r.I_JOG_REMOTE, 1);
    EXPECT_EQ(r.I_JOG_TEACH, 0);
    EXPECT_EQ(r.I_DOOR21, 1);
    EXPECT_EQ(r.I_MODE21, 3);
    EXPECT_EQ(r.O_HS_EN21, 1);
    EXPECT_EQ(r.O_SVEN, 1);
    EXPECT_EQ(r.O_READY, 1);
    EXPECT_EQ(r.hardwareVersion, 0b1110);

    struct Mode {
        const char* inRh;
        int mode;
    } modes[] = {{"96", 3}, {"0", 0}, {"32", 1}, {"64", 2}, {"159", 0}};
    // The mode is bits 5 and 6 of IN_RH: 96 is 64 + 32 and gives 3, while 159 sets the other six
    // bits of the byte and must give 0.
    for (const auto& m : modes)
        EXPECT_EQ(decodeRegisters(parseStatusLine(StatusLineSample().set(25, m.inRh).line()))
                      .I_CPU_MODE21,
                  m.mode)
            << m.inRh;

    // The model picks the source: HUV yields the sample's externalOut, 9, and KTE its digitalIo,
    // 65536.
    EXPECT_EQ(digitalIoWord("HUV", s), 9);
    EXPECT_EQ(digitalIoWord("KTE", s), 65536);
}

}  // namespace
}  // namespace pendant

namespace pendant {
namespace {

// Inputs the parser's fuzz target kept: each parses or is refused, and nothing else.
TEST(StatusLine, FuzzFoundInputs) {
    // The environment variable wins over the path compiled in, so a moved source tree can still be
    // found.
    const char* src = std::getenv("PENDANT_SOURCE_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(src ? src : PENDANT_TEST_SOURCE_DIR) / "tests/app/fuzz";
    int parsed = 0, refused = 0;
    // Both folders must exist, as directory_iterator throws on a missing one.
    std::vector<std::filesystem::path> files;
    for (const char* sub : {"corpus", "crashes"})
        for (const auto& e : std::filesystem::directory_iterator(dir / sub))
            if (e.path().filename() != ".keep")
                files.push_back(e.path());
    for (const auto& path : files) {
        // Binary mode hands the parser the stored bytes with no newline translation.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        try {
            const StatusLine s = parseStatusLine(bytes);
            // Accepted input must still decode within bounds: four bits of status and a model code
            // of at most five characters.
            EXPECT_LE(s.systemStatus(), 15);
            EXPECT_LE(modelCode(s.model).size(), 5u);
            (void)crossoverText(s.crossover);
            ++parsed;
        } catch (const StatusLineError&) {
            ++refused;
        }
    }
    // Without these counts, empty folders would pass, and so would a parser that refused or
    // accepted everything.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace pendant
