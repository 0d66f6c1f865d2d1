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
    j["k"] = "\xed\x99\x88 \xf0\x9f\x98\x80";  // a Hangul syllable and a character beyond the BMP
    j["r"] = Json::array({2.0, 12.3456, -0.0, 1e-5});
    j["e"] = Json::array();
    j["o"] = Json::object();
    EXPECT_EQ(dumpTeachJson(j),
              "{\n    \"k\": \"\\ud648 \\ud83d\\ude00\",\n    \"r\": [\n        2.0,\n"
              "        12.3456,\n        -0.0,\n        1e-05\n    ],\n    \"e\": [],\n"
              "    \"o\": {}\n}");
}

TEST(TeachJson, RejectsWhatIsNotJson) {
    for (const char* text : {"", "{", "{\"a\": nan}", "{\"a\": NaNa}", "{\"a\": 1e999}",
                             "{\"a\": \"\xff\"}", "{\"a\": Infinity}"}) {
        EXPECT_THROW(parseTeachJson(text), VTP_Error) << text;
    }
    EXPECT_THROW(dumpTeachJson(Json(HUGE_VAL)), VTP_Error);
    // Texts made in memory are checked before they are written.
    for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "a\xe0\x80"}) {
        EXPECT_THROW(dumpTeachJson(Json(bad)), VTP_Error) << bad;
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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_THROW(writeFileAtomically(dir.file("missing/pick"), "x"), VTP_Error);
    // A file that cannot be read is named as such, not taken for an empty text.
    const std::pair<std::string, const char*> unreadable[] = {
        {dir.file("absent"), "cannot open the teach file"},
        {dir.path().string(), "cannot read the teach file"},
    };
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
