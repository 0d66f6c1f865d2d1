// The flat reply reader against the JSON library on one table of replies: the same outcome
// for every text, well-formed or not, down to the type of each number.

#include <gtest/gtest.h>

#include <string>

#include "controller/ReplyReader.h"

namespace pendant {
namespace {

// A value with the type of every element spelled out: 1, 1u and 1.0 differ.
std::string typed(const nlohmann::json& j) {
    // The library compares numbers by value, so 1, 1u and 1.0 would count as equal. The letter put
    // before each number makes a difference in type show up as a difference in text.
    switch (j.type()) {
        case nlohmann::json::value_t::array: {
            std::string s = "[";
            // Each element is followed by a comma, the last one too, so an expected text ends in
            // ",]".
            for (const auto& e : j)
                s += typed(e) + ",";
            return s + "]";
        }
        // Parsed integers arrive here only when written with a minus sign: -7 gives i-7, and -0
        // gives i0 where 0 gives u0.
        case nlohmann::json::value_t::number_integer:
            return "i" + j.dump();
        case nlohmann::json::value_t::number_unsigned:
            return "u" + j.dump();
        case nlohmann::json::value_t::number_float:
            return "f" + j.dump();
        // Strings, objects, booleans and null need no mark. Numbers inside an object are not
        // marked either, since dump() writes the object as a whole.
        default:
            return j.dump();
    }
}

// Puts all that a caller can see of a Reply into one string, so one comparison covers validity,
// command and results. A missing results value reads "none", which differs from an empty array,
// "[]".
std::string outcome(const Reply& r) {
    return std::string(r.json ? "json" : "invalid") + " cmd=" + typed(r.cmd) +
           " results=" + (r.results ? typed(*r.results) : "none");
}

// The flat reader handles the common reply shape and declines the rest. Declining is not an error,
// as the reply may still be valid for the library; what must not happen is that the two read one
// text differently.
TEST(ReplyReader, FlatReaderAgreesWithTheLibrary) {
    struct Case {
        const char* text;
        bool flat;  // taken by the flat reader, not handed on
    } cases[] = {
        // the flat shape
        {R"({"cmd": 19, "results": [true, 0]})", true},
        {R"({"cmd":19,"results":[true,0]})", true},
        {" \t{\n\"cmd\" :\r19 ,\"results\": [ false , 3 , 1 ] }\n", true},
        {R"({"cmd": 19, "results": []})", true},
        {R"({"cmd": 19, "results": [ ]})", true},
        {R"({"cmd": 4, "results": [true, -0.5, 1e-3, 2.5E+2, -7, 0, -0, null, false]})", true},
        {R"({"cmd": 4, "results": [1.0, 100, 18446744073709551615, -9223372036854775808]})", true},
        {R"({"cmd": 4, "results": [0.1, 0.30000000000000004, 1.7976931348623157e308, 5e-324]})",
         true},
        {R"({"cmd": 19.0, "results": [true]})", true},
        {R"({"cmd": -1, "results": [true]})", true},
        // other shapes the library reads
        {R"({"results": [true, 0], "cmd": 19})", false},
        {R"({"cmd": 19, "results": [true, 0], "extra": 1})", false},
        {R"({"cmd": 19, "results": [true, [1, 2]]})", false},
        {R"({"cmd": 19, "results": [true, "text"]})", false},
        {R"({"cmd": 19, "results": [true, {"a": 1}]})", false},
        {R"({"cmd": "19", "results": [true]})", false},
        {R"({"cmd": null, "results": [true]})", false},
        {R"({"cmd": 19})", false},
        {R"({"results": [true]})", false},
        {R"({"cmd": 19, "results": 3})", false},
        {R"({"cmd": 19, "results": null})", false},
        {R"({"cmd": 19, "results": {}})", false},
        {R"({"c\u006dd": 19, "results": [true]})", false},
        {R"({"cmd": 19, "cmd": 21, "results": [true]})", false},
        {R"({"cmd": 19, "results": [true], "results": [false]})", false},
        {R"({"cmd": 19, "results": [18446744073709551616, -9223372036854775809]})", false},
        {R"({"cmd": 99999999999999999999, "results": [true]})", false},
        {R"({"cmd": 19, "results": [1e-400]})", false},
        {R"({})", false},
        {R"([true, 0])", false},
        {R"(19)", false},
        // not JSON
        {"", false},
        {"hello", false},
        {R"({"cmd": 19, results})", false},
        {R"({"cmd": 19, "results": [true, 0],})", false},
        {R"({"cmd": 19, "results": [true, 0,]})", false},
        {R"({"cmd": 19, "results": [,]})", false},
        {R"({"cmd": 19, "results": [true 0]})", false},
        {R"({"cmd": 19 "results": [true]})", false},
        {R"({"cmd": 19, "results": [true, 0])", false},
        {R"({"cmd": 19, "results": [true, 0]}})", false},
        {R"({"cmd": 19, "results": [true, 0]} x)", false},
        {R"({"cmd": 19, "results": [tru]})", false},
        {R"({"cmd": 19, "results": [truex]})", false},
        {R"({"cmd": 19, "results": [True]})", false},
        {R"({"cmd": 19, "results": [nul]})", false},
        {R"({"cmd": 19, "results": [NaN]})", false},
        {R"({"cmd": 19, "results": [Infinity]})", false},
        {R"({"cmd": 19, "results": [01]})", false},
        {R"({"cmd": 19, "results": [-]})", false},
        {R"({"cmd": 19, "results": [1.]})", false},
        {R"({"cmd": 19, "results": [.5]})", false},
        {R"({"cmd": 19, "results": [+1]})", false},
        {R"({"cmd": 19, "results": [1e]})", false},
        {R"({"cmd": 19, "results": [1e+]})", false},
        {R"({"cmd": 19, "results": [1.5.3]})", false},
        {R"({"cmd": 19, "results": [1x]})", false},
        {R"({"cmd": 19, "results": [1e999]})", false},
        {R"({"cmd": 19, "results": [-1e999]})", false},
        {R"({"cmd": 0x13, "results": [true]})", false},
        {R"({'cmd': 19, 'results': [true]})", false},
        {"{\"cmd\": 19, \"results\": [true,\v0]}", false},
    };
    for (const Case& c : cases) {
        // The outcomes compared below do not contain the input, so this adds the reply text to a
        // failure.
        SCOPED_TRACE(c.text);
        // The library's reading is the reference, which is why the table needs no expected outcome
        // for each row. It also covers malformed texts, where both must report "invalid" with the
        // same cmd and results.
        EXPECT_EQ(outcome(readReply(c.text)), outcome(readReplyWithLibrary(c.text)));
        // Checked apart from the outcome, because a flat reader that declined everything would
        // still agree with the library through the fallback. In the other direction, a row marked
        // false catches it accepting a shape it should hand on.
        EXPECT_EQ(readFlatReply(c.text).has_value(), c.flat);
    }
    // the element types as the library gives them
    EXPECT_EQ(outcome(readReply(R"({"cmd": 4, "results": [true, -1, 1, 1.0, null]})")),
              "json cmd=u4 results=[true,i-1,u1,f1.0,null,]");
}

}  // namespace
}  // namespace pendant
