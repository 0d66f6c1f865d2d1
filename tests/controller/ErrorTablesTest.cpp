/*
 * Checks the two error tables and the functions that turn numbers into operator text. The tables
 * are walked entry by entry for duplicate keys, and the command error levels are compared with a
 * rule restated here. The lookup functions are then tried with known numbers, numbers the tables
 * lack, and whole replies, which must supply the category and code themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "controller/ErrorTables.h"

namespace pendant {
namespace {

TEST(ErrorTables, KeysAreUniqueAndLevelsFollowTheRule) {
    std::set<std::pair<int, int>> keys;
    for (const auto& e : _errcode) {
        // insert() reports false for a pair already present, and a second entry with the same key
        // would make the lookup ambiguous.
        EXPECT_TRUE(keys.insert({e.category, e.code}).second) << e.category << "/" << e.code;
        EXPECT_STREQ(e.second, "");
        // Level 4 is the default, and the tests below name the exceptions: 3/0 gives 0, 3/19 gives
        // 3, and code 99 gives 5 in categories 3 and 4.
        int level = 4;
        if (e.category == 3 && e.code == 0)
            level = 0;
        if (e.category == 3 && (e.code == 15 || e.code == 16 || e.code == 24))
            level = 1;
        if (e.category == 3 && e.code == 19)
            level = 3;
        if ((e.category == 3 || e.category == 4) && e.code == 99)
            level = 5;
        EXPECT_EQ(e.level, level) << e.category << "/" << e.code;
    }
    // The second table is keyed by status and code, so its pairs must not be held against those of
    // the first.
    keys.clear();
    for (const auto& e : _syserr_msg) {
        EXPECT_TRUE(e.status == 10 || e.status == 11);
        EXPECT_TRUE(keys.insert({e.status, e.code}).second) << e.status << "/" << e.code;
    }
}

// Status 10 and 11 put a letter and a code of at least two digits before the message: 11/7 gives
// C07, 11/100 gives C100. Statuses 12 and 13 give the letter and code alone, and an unlisted
// status such as 14 gives S14.
TEST(ErrorTables, StatusTexts) {
    struct Case {
        int status, code;
        const char* text;
    } cases[] = {
        {10, 53, "E53\nUsed size under /home/m470usr exceeds limit"},
        {11, 7, "C07\nError occurred in the ethernet connection with Teaching Pendant"},
        {10, 1, "E01\n\"init.py\" not found."},
        {11, 20, "C20\n(Joint) ABS  lost: Over speed error during power shut-off"},
        {11, 40, "C40\nDuplication signal inconsistency in the \"door circuit.\""},
        {12, 5, "U05"},
        {13, 42, "R42"},
        {0, 0, "---"},
        {2, 0, "RDY"},
        {8, 3, ""},
        {9, 0, "CON"},
        // what the tables lack still gives a text naming the numbers
        {10, 42, "E42\nUnknown error 10/42"},
        {11, 100, "C100\nUnknown error 11/100"},
        {14, 0, "S14"},
        {-1, 0, "S-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusText(c.status, c.code), c.text);
}

// Texts are compared to the character, including the line break and trailing space in 3/15.
TEST(ErrorTables, CommandErrorTexts) {
    struct Case {
        int category, code;
        const char* text;
    } cases[] = {
        {3, 12, "Unreachable point error"},
        {3, 15, "Emergency Stop \n(or Enable Switch disabled) "},
        {4, 98, "Unprocessed error"},
        {4, 99, "Unprocessed error"},
        {3, 34, "(Reserved)"},
        {3, 36, "(Reserved)"},
        {2, 3, "Invalid code data type"},
        {3, 0, "No error"},
        {5, 7, "Stopped by force sensor detection."},
        {99, 1, "Unknown error 99/1"},
        {6, 1, "Unknown error 6/1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandErrorText(c.category, c.code), c.text);

    using J = nlohmann::json;
    // The reply form takes category and code from the two elements after the flag, here 3 and 22.
    EXPECT_EQ(commandErrorText(Results(J{false, 3, 22})), "Unable to calculate pulse offset");
    EXPECT_EQ(commandErrorText(Results::failure()), "Unknown error 99/1");
    EXPECT_EQ(commandErrorText(Results(J{true, 0})), "");
    // A lone false has no category or code to look up, so the reply itself is quoted.
    EXPECT_EQ(commandErrorText(Results(J{false})), "Unknown error [false]");
    EXPECT_EQ(commandErrorText(Results::bareFalse()), "Request not sent");
    EXPECT_EQ(commandErrorText(Results::none()), "Unexpected reply");
}

}  // namespace
}  // namespace pendant
