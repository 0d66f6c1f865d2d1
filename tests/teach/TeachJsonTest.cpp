/*
 * Fixes the JSON dialect of teach files and the way such files are read and replaced on disk.
 * parseTeachJson and dumpTeachJson are checked for what they accept, the exact text they write and
 * the messages they refuse with. The file functions are then tried on temporary folders. The
 * expected messages are fragments searched for in the error text, so rewording an error can break
 * a test here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "teach/TeachJson.h"
#include "teach/VTP_Error.h"
#include "tests/teach/TeachTestUtil.h"

namespace pendant {
namespace {

TEST(TeachJson, NaNTokenReadsAndWritesBack) {
    // NaN is a value of its own, distinct from null. The quoted member has an escaped quote before
    // its second NaN, so a scan that took that quote for the end of the string would treat the
    // text after it as a token.
    const std::string text = R"({"a": NaN, "b": [null, NaN, 1], "c": "NaN \" NaN", "d": null})";
    const Json j = parseTeachJson(text);
    EXPECT_TRUE(std::isnan(j["a"].get<double>()));
    EXPECT_TRUE(j["b"][0].is_null());
    EXPECT_TRUE(std::isnan(j["b"][1].get<double>()));
    EXPECT_EQ(j["c"], "NaN \" NaN");
    EXPECT_TRUE(j["d"].is_null());
    EXPECT_EQ(dumpTeachJson(j),
              "{\n    \"a\": NaN,\n    \"b\": [\n        null,\n        NaN,\n"
              "        1\n    ],\n    \"c\": \"NaN \\\" NaN\",\n"
              "    \"d\": null\n}");
}

TEST(TeachJson, WritesAsciiShortestRealsAndEmptyContainers) {
    Json j = Json::object();
    // The second character is U+1F600, beyond four hex digits, so it is written as the surrogate
    // pair d83d, de00.
    j["k"] = "\xed\x99\x88 \xf0\x9f\x98\x80";  // a Hangul syllable and a character beyond the BMP
    j["r"] = Json::array({2.0, 12.3456, -0.0, 1e-5});
    j["e"] = Json::array();
    j["o"] = Json::object();
    // Members come out in the order they were added, k, r, e, o, not sorted by name.
    EXPECT_EQ(dumpTeachJson(j),
              "{\n    \"k\": \"\\ud648 \\ud83d\\ude00\",\n    \"r\": [\n        2.0,\n"
              "        12.3456,\n        -0.0,\n        1e-05\n    ],\n    \"e\": [],\n"
              "    \"o\": {}\n}");
}

TEST(TeachJson, RejectsWhatIsNotJson) {
    // NaN is accepted only in that exact spelling. 1e999 is too large for a double, and the byte
    // ff never occurs in UTF-8.
    for (const char* text : {"", "{", "{\"a\": nan}", "{\"a\": NaNa}", "{\"a\": 1e999}",
                             "{\"a\": \"\xff\"}", "{\"a\": Infinity}"}) {
        EXPECT_THROW(parseTeachJson(text), VTP_Error) << text;
    }
    EXPECT_THROW(dumpTeachJson(Json(HUGE_VAL)), VTP_Error);
    // Texts made in memory are checked before they are written.
    for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "a\xe0\x80"}) {
        // In turn: an impossible byte, a cut-off sequence, an overlong form of "/", an encoded
        // surrogate and a three-byte sequence missing its end.
        EXPECT_THROW(dumpTeachJson(Json(bad)), VTP_Error) << bad;
    }
}

TEST(TeachJson, RefusesWhatNoTeachFileHoldsNamingTheLimitOrMember) {
    const std::string big = "18446744073709551616";  // 2^64
    const std::pair<std::string, const char*> refused[] = {
        {test::deepTeachText(52000), "nests deeper than the limit of 10 levels"},
        {test::deepTeachText(8), "nests deeper"},  // 11 levels with the file's own three
        {test::hugeTeachText(kMaxTeachFileBytes), "bytes, more than the limit of 4194304"},
        {R"({"version": "100", "teach_data": [], "version": "99"})",
         "member \"version\" appears twice at the top level"},
        {R"({"teach_data": [{"idx": 1, "PosX": 1.0, "PosX": 2.0}]})",
         "member \"PosX\" appears twice in one record"},
        {R"({"a": {"k": 1, "\u006b": 2}})", "member \"k\" appears twice"},
        {R"({"b": NaN, "a": {"k": NaN, "k": 2}})", "member \"k\" appears twice in one record"},
        {R"({"teach_data": [{"VarInt": )" + big + "}]}",
         "member \"VarInt\": the integer 18446744073709551616 is outside the 64-bit integer range"},
        {R"({"ax": [1, -9223372036854775809]})", "member \"ax\": the integer -9223372036854775809"},
        {"[" + big + "]", "the integer 1844"},
    };
    for (const auto& [text, message] : refused) {
        try {
            parseTeachJson(text);
            ADD_FAILURE() << "accepted: " << text.substr(0, 80);
        } catch (const VTP_Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // The limits themselves and the same member in two objects still read.
    for (const std::string& text :
         {test::deepTeachText(7), test::hugeTeachText(kMaxTeachFileBytes - 200),
          std::string(R"({"a": [{"k": 1}, {"k": 2}], "k": -9223372036854775808, "r": 1.5e300,)"
                      R"( "s": "99999999999999999999", "t": "{[{[{[{[{[{[{["})")}) {
        // Seven arrays plus the file's own three levels make exactly 10. Brackets and long digit
        // runs inside strings count neither as nesting nor as integers, and 1.5e300 is a real, so
        // the 64-bit range does not apply.
        EXPECT_NO_THROW(parseTeachJson(text)) << text.substr(0, 80);
    }
    // The largest 64-bit integer must survive exactly; a detour through a double would round it up
    // to 2^63.
    EXPECT_EQ(parseTeachJson(R"({"m": 9223372036854775807})")["m"].get<std::int64_t>(), INT64_MAX);

    // The size is refused before the file is read.
    test::TempDir dir;
    const std::string path = dir.file("huge");
    test::spit(path, test::hugeTeachText(kMaxTeachFileBytes));
    try {
        readTextFile(path);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const VTP_Error& e) {
        EXPECT_NE(std::string(e.what()).find("limit of 4194304 bytes"), std::string::npos)
            << e.what();
    }
}

TEST(TeachJson, AtomicWriteReplacesWholeAndKeepsMode) {
    test::TempDir dir;
    const std::string path = dir.file("pick");
    test::spit(path, "old");
    ::chmod(path.c_str(), 0600);
    writeFileAtomically(path, "new text");
    EXPECT_EQ(test::slurp(path), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions set before the write. A
    // replacement that took default permissions would usually show 0644 here.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // The parent folder is not created on the way; its absence is an error.
    EXPECT_THROW(writeFileAtomically(dir.file("missing/pick"), "x"), VTP_Error);
    // A file that cannot be read is named as such, not taken for an empty text.
    const std::pair<std::string, const char*> unreadable[] = {
        {dir.file("absent"), "cannot open the teach file"},
        {dir.path().string(), "cannot read the teach file"},
    };
    // A folder gets past opening and fails at reading, hence the second message.
    for (const auto& [file, message] : unreadable) {
        try {
            readTextFile(file);
            ADD_FAILURE() << "read: " << file;
        } catch (const VTP_Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pendant
