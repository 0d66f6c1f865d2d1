/*
 * Checks how single cells are converted and turned into text, and how a table stores them. Three
 * tests run lists of cases through convertCell and cellText. The last one takes a single DataTable
 * through a fixed sequence in which later steps rely on cells set earlier, so a line moved or
 * dropped there changes what the following lines may expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "teach/DataTable.h"

namespace pendant {
namespace {

struct ConvertCase {
    Cell in;
    CellType type;
    Cell out;
};

TEST(DataTable, ConvertsToColumnTypes) {
    // The expected cells are written with their exact type, so a case states the width as well as
    // the value. 0x180000005 keeps its low half 0x80000005, which read as a signed value is
    // 2147483653 - 4294967296 = -2147483643.
    const ConvertCase cases[] = {
        {std::int64_t{165}, CellType::Int32, std::int32_t{165}},
        // 32-bit columns keep the low 32 bits as a signed value.
        {std::int64_t{0xFF00000000}, CellType::Int32, std::int32_t{0}},
        {std::int64_t{0xFFFFFFFF}, CellType::Int32, std::int32_t{-1}},
        {std::int64_t{0x180000005}, CellType::Int32, std::int32_t{-2147483643}},
        {3.0, CellType::Int32, std::int32_t{3}},
        {std::string("5"), CellType::Int32, std::int32_t{5}},
        {std::string(" -7 "), CellType::Int64, std::int64_t{-7}},
        {std::int64_t{6000000000}, CellType::Int64, std::int64_t{6000000000}},
        {std::int32_t{2}, CellType::Float64, 2.0},
        {std::string("12.30"), CellType::Float64, 12.3},
        {std::int64_t{5}, CellType::Text, std::string("5")},
        {2.0, CellType::Text, std::string("2.0")},
        {std::monostate{}, CellType::Int32, std::monostate{}},
        {std::numeric_limits<double>::quiet_NaN(), CellType::Float64, std::monostate{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertCell(c.in, c.type), c.out) << cellText(c.in);
    }
}

TEST(DataTable, RefusesValuesThatDoNotFit) {
    // A real with a fraction is refused for an integer column, where the 3.0 of the test above is
    // taken as 3, so nothing is rounded silently.
    const std::pair<Cell, CellType> cases[] = {
        {std::string("abc"), CellType::Int32},
        {2.5, CellType::Int32},
        {1e30, CellType::Int64},
        {std::string("x1"), CellType::Float64},
        {std::string(""), CellType::Int64},
    };
    for (const auto& [value, type] : cases) {
        EXPECT_THROW(convertCell(value, type), std::invalid_argument) << cellText(value);
    }
}

TEST(DataTable, TextsOfValues) {
    const std::pair<Cell, const char*> cases[] = {
        {2.0, "2.0"},
        {12.3456, "12.3456"},
        {-0.1, "-0.1"},
        {1e20, "1e+20"},
        {std::int32_t{-1}, "-1"},
        {std::string("a b"), "a b"},
        {std::monostate{}, ""},
        {0.1 + 0.2, "0.30000000000000004"},
        // Python's repr, digit for digit: positional below 1e16, shortest digits always.
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1e-4, "0.0001"},
        {1.5e-7, "1.5e-07"},
        {-8.48162069870304e+18, "-8.48162069870304e+18"},
        {-0.0, "-0.0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(cellText(value), text);
    }
}

TEST(DataTable, CellsByNameAndRowWithDeclaredTypes) {
    DataTable t({"b", "a"}, 2);
    EXPECT_EQ(t.columns(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(t.addColumn("c"), 2u);
    EXPECT_EQ(t.addColumn("a"), 1u);  // existing keeps its place
    t.set("a", 1, std::int64_t{7});
    EXPECT_TRUE(isMissing(t.at("a", 0)));
    EXPECT_EQ(t.at("a", 1), Cell(std::int64_t{7}));
    t.set("b", 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(isMissing(t.at("b", 0)));

    // Declaring the type also converts what the column holds: the missing row 0 takes the fill
    // value -1, and the 7 in row 1 becomes 32-bit, which the check on the selected copy below
    // confirms.
    t.setColumnType("a", CellType::Int32, std::int32_t{-1});
    EXPECT_EQ(t.at("a", 0), Cell(std::int32_t{-1}));
    t.set("a", 0, 4.0);
    EXPECT_EQ(t.at("a", 0), Cell(std::int32_t{4}));
    // A refused value must leave the cell as it was, here the 4 from the step before.
    EXPECT_THROW(t.set("a", 0, std::string("no")), std::invalid_argument);
    EXPECT_EQ(t.at("a", 0), Cell(std::int32_t{4}));

    EXPECT_THROW(t.at("zz", 0), std::out_of_range);
    EXPECT_THROW(t.at("a", 2), std::out_of_range);

    t.set("c", 1, std::string("x"));
    EXPECT_THROW(t.setColumnType("c", CellType::Float64), std::invalid_argument);
    EXPECT_EQ(t.columnType("c"), CellType::Any);  // unchanged after the refusal

    // The copy has its columns in the order asked for, not in the table's order b, a, c.
    const DataTable s = t.select({"c", "a"});
    EXPECT_EQ(s.columns(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(s.at("a", 1), Cell(std::int32_t{7}));
    EXPECT_EQ(t.rowTable(1).row(0), t.row(1));
}

}  // namespace
}  // namespace pendant
