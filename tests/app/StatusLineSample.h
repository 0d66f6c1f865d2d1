/*
 * Builds a comma-separated status line of 49 fields for tests: the constructor fills in the
 * values, set() replaces one and line() joins them with a closing newline.
 */
#pragma once

#include <string>
#include <vector>

namespace pendant::test {

// A status line with every field at a plain value; tests change the fields they need.
struct StatusLineSample {
    std::vector<std::string> f;
    StatusLineSample() {
        // Five fields a row, so "32" in the fourth row has index 15 + 3 = 18.
        f = {"100.5",      "-200.25", "300",      "10",  "20",
             "30",         "2",       "1118481",  "1",   "2",
             "3",          "4",       "5",        "6",   "0",
             "0",          "0",       "1",        "32",  "0",
             "RQMNU-01",   "SN-0042", "v1.5.0-3", "b77", "3",
             "96",         "1",       "1",        "12",  "65536",
             "teach.json", "7",       "9",        "1",   "2",
             "3",          "4",       "5",        "6",   "7",
             "8",          "7.5",     "8.5",      "1",   "3141.592653589793",
             "3",          "4",       "2",        "6"};
    }
    // The index counts from 0 and is not checked, so it must lie within f. Returning the object
    // allows chained calls.
    StatusLineSample& set(int i, std::string v) {
        f[i] = std::move(v);
        return *this;
    }
    std::string line() const {
        std::string s;
        for (std::size_t i = 0; i < f.size(); ++i)
            s += (i ? "," : "") + f[i];
        return s + "\n";
    }
};

}  // namespace pendant::test
