#pragma once

// A table of records with named, typed columns: the in-memory form of a teach file.
//
// Storage is by column. A cell is missing, a signed 32- or 64-bit integer, a real or a text.
// A column may declare a type (setColumnType); from then on every value stored in it is
// converted to that type, and a value that cannot be converted is refused. Columns without
// a declared type keep each cell as it was stored. A real NaN is stored as missing: the
// teach file has one token (NaN) for both.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pendant {

using Cell = std::variant<std::monostate, std::int32_t, std::int64_t, double, std::string>;

enum class CellType { Any, Int32, Int64, Float64, Text };

inline bool isMissing(const Cell& c) {
    return std::holds_alternative<std::monostate>(c);
}

// Converts a cell to `type`. Integers keep their low 32 bits in an Int32 column (as a
// signed value); a whole real or a decimal integer text converts to an integer; a number
// converts to its text. Missing stays missing. Throws std::invalid_argument naming the
// value when it does not fit (a text that is no number, a real with a fraction, a value
// out of the 64-bit range).
Cell convertCell(const Cell& value, CellType type);

// The text of a value: integers in decimal, reals in the shortest form that reads back to
// the same value with ".0" on whole values ("2.0", "12.3456"), texts as they are, missing
// as the empty text.
std::string cellText(const Cell& value);

// The shortest decimal form of a real that reads back to the same value, with ".0" on
// whole values. Not for NaN or infinities.
std::string formatReal(double value);

// A decimal number written as text ("12.30", "-2", "1e3"; surrounding blanks and a leading
// "+" allowed). nullopt for anything else, NaN and infinities included.
std::optional<double> parseDecimal(const std::string& text);
// A decimal integer written as text ("5", "-12"). nullopt for anything else.
std::optional<std::int64_t> parseDecimalInteger(const std::string& text);

// Numeric views of a cell: an integer, a real or a decimal text. nullopt otherwise.
std::optional<double> cellReal(const Cell& value);
std::optional<std::int64_t> cellInteger(const Cell& value);  // whole values only

class DataTable {
  public:
    DataTable() = default;
    explicit DataTable(const std::vector<std::string>& columns, std::size_t rows = 0);

    std::size_t rowCount() const { return rows_; }
    std::size_t columnCount() const { return names_.size(); }
    const std::vector<std::string>& columns() const { return names_; }
    bool hasColumn(const std::string& name) const { return index_.count(name) != 0; }
    std::optional<std::size_t> columnIndex(const std::string& name) const;

    // Appends a column of missing values and returns its position; an existing column
    // keeps its place and values.
    std::size_t addColumn(const std::string& name);
    // Appends a row of missing values and returns its number.
    std::size_t appendRow();

    // Cells by column name (or position) and row number. Unknown names and rows outside
    // the table throw std::out_of_range; set() throws std::invalid_argument when the value
    // does not fit the column's declared type.
    const Cell& at(const std::string& column, std::size_t row) const;
    const Cell& at(std::size_t column, std::size_t row) const;
    void set(const std::string& column, std::size_t row, Cell value);
    void set(std::size_t column, std::size_t row, Cell value);

    const std::vector<Cell>& column(const std::string& name) const;
    std::vector<Cell> row(std::size_t row) const;

    CellType columnType(const std::string& name) const;
    // Declares the column's type: missing cells become `fill`, every cell is converted.
    // Throws std::invalid_argument naming the row whose value does not fit; the column
    // is then unchanged.
    void setColumnType(const std::string& name, CellType type, const Cell& fill = {});

    // A table of the given columns (in that order) and all rows, with their types.
    DataTable select(const std::vector<std::string>& columns) const;
    // A one-row table holding a copy of `row`.
    DataTable rowTable(std::size_t row) const;

    // Same columns in the same order and equal cells (same kind and value).
    bool operator==(const DataTable& other) const;
    bool operator!=(const DataTable& other) const { return !(*this == other); }

  private:
    std::size_t checkedColumn(const std::string& name) const;
    void checkRow(std::size_t row) const;

    std::vector<std::string> names_;
    std::vector<CellType> types_;
    std::vector<std::vector<Cell>> cells_;
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t rows_ = 0;
};

}  // namespace pendant
