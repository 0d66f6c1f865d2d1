/*
 * Turns cell values into text, integers or reals and keeps them in a table stored column by
 * column. The parsing helpers feed cellReal and cellInteger, and convertCell uses these to bring a
 * value to a column's declared type. Both set() and setColumnType() store only what convertCell
 * returns, so select() and rowTable() can copy cells and types without converting again. Names,
 * types, cells and the name index grow together in addColumn, and each column holds exactly rows_
 * cells.
 */
#include "teach/DataTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace pendant {

namespace {

std::string trimmed(const std::string& text) {
    const auto* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Text of blanks alone must leave here: substr with npos as its start would throw.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// -2^63 <= v < 2^63, both bounds exact in a double.
bool inInt64Range(double v) {
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
}

std::optional<std::int64_t> wholeReal(double v) {
    // The range test has to come before the cast, because casting a double outside the 64-bit
    // range is undefined. 2^63 itself is refused, being one more than the largest int64_t.
    if (!std::isfinite(v) || std::trunc(v) != v || !inInt64Range(v)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(v);
}

// Besides matching the file format, this lets operator== work on stored cells: a NaN would compare
// unequal even to itself.
Cell normalised(Cell value) {
    if (const auto* d = std::get_if<double>(&value); d && std::isnan(*d)) {
        return std::monostate{};
    }
    return value;
}

}  // namespace

// As Python's repr: the shortest digits that read back to the value, in positional form for
// decimal exponents -5 < e < 16 (whole values keep ".0"), else as d.ddde+XX.
std::string formatReal(double value) {
    char sci[64];
    // to_chars writes no terminating zero, so the view takes its length from res.ptr. The longest
    // shortest-form double has 24 characters, well within the buffer.
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    std::string_view s(sci, static_cast<std::size_t>(res.ptr - sci));
    std::string out;
    if (!s.empty() && s[0] == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const auto e = s.find('e');
    if (e == std::string_view::npos) {
        return out.append(s);  // inf, nan
    }
    std::string digits(1, s[0]);
    // Skips the point: "1.25e+01" gives the digits "125". A single digit has no point ("1e+16", e
    // at 1), and there e - 2 would wrap around.
    if (e > 2) {
        digits.append(s.substr(2, e - 2));
    }
    int exponent = 0;
    // from_chars reads a minus sign but refuses a plus sign, so a plus is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
    // 0.0001 has exponent -4 and stays positional, while 0.00001 becomes "1e-05". At the upper end
    // 1e16 becomes "1e+16".
    if (exponent < -4 || exponent >= 16) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    const int point = exponent + 1;  // digits before the decimal point
    // 0.0025 has digits "25" and exponent -3, so point is -2 and two zeros go between "0." and the
    // digits.
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // 1200 has digits "12" and point 4, so two zeros are added before ".0", giving "1200.0".
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
        out += ".0";
    } else {
        // The point falls inside the digits: 12.5 has digits "125" and point 2.
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point), std::string::npos);
    }
    return out;
}

std::optional<double> parseDecimal(const std::string& text) {
    std::string t = trimmed(text);
    // from_chars does not take a leading plus sign, so it is removed first.
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
    }
    if (t.empty() ||
        !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '.')) {
        return std::nullopt;  // from_chars would take "inf" and "nan"
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Trailing characters ("12mm") fail the end test and an overflow ("1e999") sets ec. The
    // isfinite test is needed for "-inf", which gets past the first-character test above.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::int64_t> parseDecimalInteger(const std::string& text) {
    std::string t = trimmed(text);
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Requiring the whole text to be read refuses "5.0" here; cellInteger picks such texts up
    // through parseDecimal. Numbers beyond 64 bits set ec and are refused too.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> cellReal(const Cell& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return *i;
    }
    if (const auto* l = std::get_if<std::int64_t>(&value)) {
        // Integers beyond 2^53 may be rounded here, which is why sameCell compares two integers
        // without going through this function.
        return static_cast<double>(*l);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        return parseDecimal(*s);
    }
    return std::nullopt;
}

std::optional<std::int64_t> cellInteger(const Cell& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return *i;
    }
    if (const auto* l = std::get_if<std::int64_t>(&value)) {
        return *l;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return wholeReal(*d);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        // The integer reading comes first to keep every digit: "9007199254740993" read as a double
        // would end in 2. Only then are forms such as "5.0" or "1e3" tried as reals, and "5.5"
        // gives nullopt.
        if (auto i = parseDecimalInteger(*s)) {
            return i;
        }
        if (auto d = parseDecimal(*s)) {
            return wholeReal(*d);
        }
    }
    return std::nullopt;
}

// The kind of a number shows in its text: an integer 5 gives "5", a real 5 gives "5.0". A Text
// column therefore stores different texts for them.
std::string cellText(const Cell& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return formatReal(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

Cell convertCell(const Cell& value, CellType type) {
    // NaN is turned into missing before anything else, so this also holds for columns of type Any.
    const Cell v = normalised(value);
    if (isMissing(v) || type == CellType::Any) {
        return v;
    }
    switch (type) {
        case CellType::Int32:
        case CellType::Int64: {
            const auto i = cellInteger(v);
            if (!i) {
                throw std::invalid_argument("\"" + cellText(v) + "\" is not an integer");
            }
            // Values outside the 32-bit range wrap without an exception: 4294967295 is stored as
            // -1. Masking in unsigned types avoids sign trouble with negative values.
            if (type == CellType::Int32) {
                // Keeps the low 32 bits, as a signed value.
                return static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(*i) & 0xFFFFFFFFu));
            }
            return *i;
        }
        case CellType::Float64: {
            const auto d = cellReal(v);
            if (!d) {
                throw std::invalid_argument("\"" + cellText(v) + "\" is not a number");
            }
            return *d;
        }
        case CellType::Text:
            return cellText(v);
        case CellType::Any:
            break;
    }
    return v;
}

// rows_ is set before the body runs, because addColumn sizes each new column from it. A repeated
// name yields one column.
DataTable::DataTable(const std::vector<std::string>& columns, std::size_t rows) : rows_(rows) {
    for (const auto& name : columns) {
        addColumn(name);
    }
}

std::optional<std::size_t> DataTable::columnIndex(const std::string& name) const {
    const auto it = index_.find(name);
    if (it == index_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::size_t DataTable::addColumn(const std::string& name) {
    if (const auto i = columnIndex(name)) {
        return *i;
    }
    names_.push_back(name);
    types_.push_back(CellType::Any);
    // Default cells hold monostate, so the new column reads as missing in all existing rows.
    cells_.emplace_back(rows_);
    index_.emplace(name, names_.size() - 1);
    return names_.size() - 1;
}

std::size_t DataTable::appendRow() {
    // Each column grows before rows_ does, and the old count is the new row's number. The new
    // cells are missing even in typed columns, as the fill given to setColumnType is not
    // remembered.
    for (auto& c : cells_) {
        c.emplace_back();
    }
    return rows_++;
}

std::size_t DataTable::checkedColumn(const std::string& name) const {
    const auto i = columnIndex(name);
    if (!i) {
        throw std::out_of_range("no column \"" + name + "\"");
    }
    return *i;
}

void DataTable::checkRow(std::size_t row) const {
    if (row >= rows_) {
        throw std::out_of_range("no row " + std::to_string(row));
    }
}

const Cell& DataTable::at(const std::string& column, std::size_t row) const {
    return at(checkedColumn(column), row);
}

// The reference points into the column's storage: appendRow or setColumnType can leave it
// dangling, so copy the cell before calling them.
const Cell& DataTable::at(std::size_t column, std::size_t row) const {
    if (column >= names_.size()) {
        throw std::out_of_range("no column " + std::to_string(column));
    }
    checkRow(row);
    return cells_[column][row];
}

void DataTable::set(const std::string& column, std::size_t row, Cell value) {
    set(checkedColumn(column), row, std::move(value));
}

void DataTable::set(std::size_t column, std::size_t row, Cell value) {
    if (column >= names_.size()) {
        throw std::out_of_range("no column " + std::to_string(column));
    }
    checkRow(row);
    // The checks and the conversion finish before the assignment, so a refused value leaves the
    // old cell in place.
    cells_[column][row] = convertCell(value, types_[column]);
}

// Adding a column can move the column vectors themselves, so the returned reference must not be
// kept across addColumn.
const std::vector<Cell>& DataTable::column(const std::string& name) const {
    return cells_[checkedColumn(name)];
}

std::vector<Cell> DataTable::row(std::size_t row) const {
    checkRow(row);
    std::vector<Cell> out;
    out.reserve(cells_.size());
    for (const auto& c : cells_) {
        out.push_back(c[row]);
    }
    return out;
}

CellType DataTable::columnType(const std::string& name) const {
    return types_[checkedColumn(name)];
}

void DataTable::setColumnType(const std::string& name, CellType type, const Cell& fill) {
    const std::size_t c = checkedColumn(name);
    // Results are collected apart from the column, so a throw at a late row leaves both cells and
    // type as they were.
    std::vector<Cell> converted(rows_);
    for (std::size_t r = 0; r < rows_; ++r) {
        // The fill is converted like any other value, so it has to fit the type as soon as one
        // cell is missing. The default fill keeps missing cells missing.
        const Cell& v = isMissing(cells_[c][r]) ? fill : cells_[c][r];
        try {
            converted[r] = convertCell(v, type);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("column \"" + name + "\" row " + std::to_string(r) + ": " +
                                        e.what());
        }
    }
    cells_[c] = std::move(converted);
    types_[c] = type;
}

DataTable DataTable::select(const std::vector<std::string>& columns) const {
    DataTable out;
    // Must precede addColumn, which sizes columns from rows_. A name listed twice appears once, at
    // its first place.
    out.rows_ = rows_;
    for (const auto& name : columns) {
        const std::size_t c = checkedColumn(name);
        const std::size_t o = out.addColumn(name);
        out.cells_[o] = cells_[c];
        out.types_[o] = types_[c];
    }
    return out;
}

DataTable DataTable::rowTable(std::size_t row) const {
    checkRow(row);
    DataTable out;
    // With one row set beforehand, addColumn creates the single cell that is then overwritten.
    out.rows_ = 1;
    for (std::size_t c = 0; c < names_.size(); ++c) {
        const std::size_t o = out.addColumn(names_[c]);
        out.cells_[o][0] = cells_[c][row];
        out.types_[o] = types_[c];
    }
    return out;
}

// Declared types are not compared, but the kind of each cell is: a 32-bit 5 and a 64-bit 5 differ
// here, although sameCell treats them as equal.
bool DataTable::operator==(const DataTable& other) const {
    return rows_ == other.rows_ && names_ == other.names_ && cells_ == other.cells_;
}

}  // namespace pendant
