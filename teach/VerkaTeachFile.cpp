/*
 * Converts teach files between their JSON text and three in-memory tables: teach records, frame
 * offsets and tool offsets. Decoding first looks at the document's "version": below 100 the nested
 * old layout is flattened into rows, otherwise each record array becomes a table as it stands, and
 * encoding goes back by the layout noted then. The class at the end ties this to an input and an
 * output path and keeps two separate states, the raw JSON document and the decoded tables. Reading
 * the tables refreshes both, but each write method saves only its own state, so an edit to one
 * never reaches a file written from the other. Faults found here are thrown as VTP_Error with the
 * place in the file.
 */
#include "teach/VerkaTeachFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>

namespace pendant {

namespace {

// The columns given to every table read from the old layout. They are not in sorted order here;
// oldTeachTable sorts them after adding the auxiliary ones.
const char* const kTeachColumns[] = {
    "idx",     "PositionName", "Array",   "DataType",   "Replace", "DateTime",   "PosX",
    "PosY",    "PosZ",         "PosRz",   "PosRy",      "PosRx",   "PosPosture", "PosMulti",
    "Jnt1",    "Jnt2",         "Jnt3",    "Jnt4",       "Jnt5",    "Jnt6",       "Pls1",
    "Pls2",    "Pls3",         "Pls4",    "Pls5",       "Pls6",    "VarInt",     "VarFloat",
    "FrameNo", "ToolNo",       "RobotNo", "Description"};
// Added to an old-layout table only when the auxiliary flag is set.
const char* const kAuxColumns[] = {"PosAux1", "PosAux2", "PosAux3", "PosAux4", "Jnt7", "Jnt8"};
// The order is that of the first six "ax" entries of a position, used for reading and for writing.
// Changing it would put values under the wrong axis: the fourth entry is PosRz, not PosRx.
const char* const kPose[] = {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"};
const char* const kAux[] = {"PosAux1", "PosAux2", "PosAux3", "PosAux4"};
// Also in "ax" order. Without the auxiliary flag the reader uses just the first six.
const char* const kJoints[] = {"Jnt1", "Jnt2", "Jnt3", "Jnt4", "Jnt5", "Jnt6", "Jnt7", "Jnt8"};
// Already in byte order (capitals before small letters), and oldOffsetTable does not sort it, so a
// new column has to go in at its sorted place.
const char* const kOffsetColumns[] = {"Description", "OfsRx", "OfsRy",   "OfsRz", "OfsX",
                                      "OfsY",        "OfsZ",  "RobotNo", "idx"};
// The order of an old offset entry's "data" array, shared by reader and writer. It differs from
// the column order above.
const char* const kOffsetValues[] = {"OfsX", "OfsY", "OfsZ", "OfsRz", "OfsRy", "OfsRx"};
const char* const kDisplayName = "Position Name";

// ---- reading -------------------------------------------------------------------------

// `where` gives the location for a message, built only when there is one to give.
template <class Where>
Cell cellFromJson(const Json& v, const Where& where) {
    switch (v.type()) {
        case Json::value_t::null:
            return std::monostate{};
        case Json::value_t::number_integer:
            return v.get<std::int64_t>();
        // The parser stores non-negative integers as unsigned, so ordinary values such as 5 come
        // this way. 9223372036854775808, one above the signed maximum, would turn negative in the
        // cast and is refused instead.
        case Json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                throw VTP_Error(where() + ": " + v.dump() + " is out of range");
            }
            return static_cast<std::int64_t>(u);
        }
        case Json::value_t::number_float:
            return v.get<double>();  // NaN becomes missing when stored
        case Json::value_t::string:
            return v.get<std::string>();
        // Booleans, arrays and objects have no cell form, so a nested value stops the read rather
        // than being dropped.
        default:
            throw VTP_Error(where() + ": a " + std::string(v.type_name()) +
                            " is not a table value");
    }
}

// Returns a reference into `obj`, which must outlive it. A member that is present but null counts
// as found; the typed readers below then refuse it by its type.
const Json& member(const Json& obj, const char* name, const std::string& where) {
    if (!obj.is_object()) {
        throw VTP_Error(where + " is not an object");
    }
    const auto it = obj.find(name);
    if (it == obj.end()) {
        throw VTP_Error(where + " has no \"" + name + "\"");
    }
    return *it;
}

// Accepts an integer that fits 64 signed bits, or a real without a fraction: 3.0 gives 3, while
// 3.5 and NaN throw.
std::int64_t intMember(const Json& obj, const char* name, const std::string& where) {
    const Json& v = member(obj, name, where);
    if (v.is_number_integer() &&
        !(v.is_number_unsigned() &&
          v.get<std::uint64_t>() >
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        return v.get<std::int64_t>();
    }
    // Python's json reads 3.0 as a real; a whole one is still the integer 3.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bounds are -2^63, which is included, and 2^63, which is not. The largest signed
        // integer has no exact double, so the upper test must be "less than 2^63" for the cast to
        // stay defined.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<std::int64_t>(d);
        }
    }
    throw VTP_Error(where + ": \"" + name + "\" must be an integer, not " + v.dump());
}

std::string textMember(const Json& obj, const char* name, const std::string& where) {
    const Json& v = member(obj, name, where);
    if (!v.is_string()) {
        throw VTP_Error(where + ": \"" + name + "\" must be a text, not " + v.dump());
    }
    return v.get<std::string>();
}

// `atLeast` is a minimum and further entries are ignored. That is how the "0.0" padding of the old
// layout passes: eight "ax" entries satisfy a reader that needs six.
const Json& arrayMember(const Json& obj, const char* name, std::size_t atLeast,
                        const std::string& where) {
    const Json& v = member(obj, name, where);
    if (!v.is_array()) {
        throw VTP_Error(where + ": \"" + name + "\" must be an array");
    }
    if (v.size() < atLeast) {
        throw VTP_Error(where + ": \"" + name + "\" has " + std::to_string(v.size()) +
                        " entries, needs " + std::to_string(atLeast));
    }
    return v;
}

// An "ax" or "data" entry: a decimal text (a plain number is taken as well).
double realEntry(const Json& arr, std::size_t i, const char* name, const std::string& where) {
    // `i` is not checked here; callers first have arrayMember guarantee the length.
    const Json& v = arr[i];
    std::optional<double> d;
    if (v.is_string()) {
        d = parseDecimal(v.get<std::string>());
    } else if (v.is_number() && std::isfinite(v.get<double>())) {
        d = v.get<double>();
    }
    if (!d) {
        throw VTP_Error(where + ": \"" + name + "\" entry " + std::to_string(i) + " (" + v.dump() +
                        ") is not a decimal number");
    }
    return *d;
}

// Reads the hexadecimal "mt" text, with or without a 0x prefix: "0x1F" gives 1 * 16 + 15 = 31.
// Text with no digits throws. A full 64-bit value with its top bit set comes out negative, but the
// bit pattern is kept, and multiText works on the bits.
std::int64_t hexMulti(const std::string& text, const std::string& where) {
    std::string t = text;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t.erase(0, 2);
    }
    std::uint64_t v = 0;
    bool any = false;
    for (const char c : t) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            throw VTP_Error(where + ": \"mt\" \"" + text + "\" is not hexadecimal");
        }
        // The next shift moves everything up four bits, so if one of the top four is already set a
        // digit would be lost. Leading zeros do not count towards the limit.
        if (v >> 60) {
            throw VTP_Error(where + ": \"mt\" \"" + text + "\" is out of range");
        }
        v = v << 4 | static_cast<std::uint64_t>(digit);
        any = true;
    }
    if (!any) {
        throw VTP_Error(where + ": \"mt\" \"" + text + "\" is not hexadecimal");
    }
    return static_cast<std::int64_t>(v);
}

// Builds a table from an array of flat records in two passes: the first collects the union of all
// member names as columns, the second fills the cells. Records may therefore have different
// members; a cell whose record lacks the member is simply not set.
DataTable tableFromRecords(const Json& doc, const char* name) {
    const Json& records = member(doc, name, "the teach file");
    if (!records.is_array()) {
        throw VTP_Error(std::string("\"") + name + "\" must be an array");
    }
    std::set<std::string> names;  // byte order of UTF-8 is code-point order
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!records[r].is_object()) {
            throw VTP_Error(std::string("\"") + name + "\" record " + std::to_string(r + 1) +
                            " is not an object");
        }
        for (const auto& item : records[r].items()) {
            names.insert(item.key());
        }
    }
    std::vector<std::string> columns(names.begin(), names.end());
    // The display name is the column the pendant adds after reading and writes last. Where a
    // file has it last, it stays last, so a file the pendant wrote reads back in the order it
    // was written and an unchanged one is saved byte for byte again.
    for (const Json& rec : records) {
        if (rec.contains(kDisplayName)) {
            // Only the first record that has the display name decides. A record holding nothing
            // else says nothing about its place, so the column then stays in sorted order.
            if (rec.size() > 1 && std::prev(rec.end()).key() == kDisplayName) {
                columns.erase(std::find(columns.begin(), columns.end(), kDisplayName));
                columns.push_back(kDisplayName);
            }
            break;
        }
    }
    DataTable table(columns, records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (const auto& item : records[r].items()) {
            table.set(item.key(), r, cellFromJson(item.value(), [&] {
                          return std::string("\"") + name + "\" record " + std::to_string(r + 1) +
                                 " \"" + item.key() + "\"";
                      }));
        }
    }
    return table;
}

// Flattens the old layout, where each named entry holds a list of points, into one row per point.
// "coord" selects what "ax" means: 1 is a position, -1 a joint point, -2 a variable, and any other
// value leaves an undefined point of type 0 whose "ax" is not read. The auxiliary flag changes
// both the columns and the codes, so a position becomes type 6 instead of 1 and a joint point 7
// instead of 2.
DataTable oldTeachTable(const Json& doc, bool useAux) {
    const Json& entries = member(doc, "teachdata", "the teach file");
    if (!entries.is_array()) {
        throw VTP_Error("\"teachdata\" must be an array");
    }
    std::vector<std::string> columns(std::begin(kTeachColumns), std::end(kTeachColumns));
    if (useAux) {
        columns.insert(columns.end(), std::begin(kAuxColumns), std::end(kAuxColumns));
    }
    // The same byte order that tableFromRecords gets from its set, so the column order does not
    // depend on where a name stands in the lists above.
    std::sort(columns.begin(), columns.end());
    DataTable t(columns);
    std::int64_t idx = 1;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string where = "\"teachdata\" entry " + std::to_string(e + 1);
        const Json& entry = entries[e];
        // Called for its check alone: the entry must have an integer "index", but the value is not
        // kept, and oldDocument numbers the entries afresh.
        intMember(entry, "index", where);
        const Json& data = arrayMember(entry, "data", 0, where);
        const std::string name = textMember(entry, "name", where);
        for (std::size_t p = 0; p < data.size(); ++p) {
            const std::string at = where + " point " + std::to_string(p + 1);
            const Json& point = data[p];
            const std::int64_t hand = intMember(point, "hand", at);
            const std::string comment = textMember(point, "comment", at);
            const std::int64_t coord = intMember(point, "coord", at);
            const std::size_t r = t.appendRow();
            // From here on every column gets a default before the point's own values go in, so no
            // cell of the row is left missing whatever its type. RowReader throws on a missing
            // value, which would otherwise stop a later write.
            for (const char* c : kPose) {
                t.set(c, r, 0.0);
            }
            for (int j = 0; j < (useAux ? 8 : 6); ++j) {
                t.set(kJoints[j], r, 0.0);
            }
            if (useAux) {
                for (const char* c : kAux) {
                    t.set(c, r, std::int64_t{0});
                }
            }
            for (int j = 1; j <= 6; ++j) {
                t.set("Pls" + std::to_string(j), r, std::int64_t{0});
            }
            // Runs on across entries, starting at 1, while "Array" restarts at 0 in each entry.
            // Two entries with 2 and 3 points give idx 1 to 5 and Array 0, 1, 0, 1, 2.
            t.set("idx", r, idx++);
            t.set("PositionName", r, name);
            t.set("Array", r, static_cast<std::int64_t>(p));
            t.set("Replace", r, std::int64_t{0});
            t.set("DateTime", r, std::string());
            t.set("PosPosture", r, hand);
            t.set("PosMulti", r, std::int64_t{0});
            t.set("VarInt", r, std::int64_t{0});
            t.set("VarFloat", r, 0.0);
            t.set("FrameNo", r, std::int64_t{0});
            t.set("ToolNo", r, std::int64_t{0});
            t.set("RobotNo", r, std::int64_t{1});
            t.set("Description", r, comment);
            std::int64_t type = 0;
            if (coord == 1) {
                type = useAux ? 6 : 1;
                t.set("PosMulti", r, hexMulti(textMember(point, "mt", at), at));
                t.set("FrameNo", r, intMember(point, "base", at));
                t.set("ToolNo", r, intMember(point, "tool", at));
                // With the auxiliary flag a position needs ten entries: six coordinates, then the
                // four auxiliary values from entry 6 on. A file with eight is refused in that
                // mode.
                const Json& ax = arrayMember(point, "ax", useAux ? 10 : 6, at);
                for (std::size_t i = 0; i < 6; ++i) {
                    t.set(kPose[i], r, realEntry(ax, i, "ax", at));
                }
                if (useAux) {
                    for (std::size_t i = 0; i < 4; ++i) {
                        t.set(kAux[i], r, realEntry(ax, 6 + i, "ax", at));
                    }
                }
            } else if (coord == -1) {
                type = useAux ? 7 : 2;
                const std::size_t n = useAux ? 8 : 6;
                const Json& ax = arrayMember(point, "ax", n, at);
                for (std::size_t i = 0; i < n; ++i) {
                    t.set(kJoints[i], r, realEntry(ax, i, "ax", at));
                }
            } else if (coord == -2) {
                type = 5;
                const Json& ax = arrayMember(point, "ax", 1, at);
                const double value = realEntry(ax, 0, "ax", at);
                // Keeps the value inside the signed 64-bit range (about 9.22e18) before the cast
                // below. Written as a negated "less than" so that NaN would fail too.
                if (!(std::fabs(value) < 9.2e18)) {
                    throw VTP_Error(at + ": variable value " + formatReal(value) +
                                    " is out of range");
                }
                // The full value goes to VarFloat and its whole part to VarInt, cut towards zero:
                // -2.7 gives -2. The writer uses VarFloat alone.
                t.set("VarFloat", r, value);
                t.set("VarInt", r, static_cast<std::int64_t>(std::trunc(value)));
            }
            t.set("DataType", r, type);
        }
    }
    return t;
}

DataTable oldOffsetTable(const Json& doc, const char* name) {
    const Json& entries = member(doc, name, "the teach file");
    if (!entries.is_array()) {
        throw VTP_Error(std::string("\"") + name + "\" must be an array");
    }
    DataTable t(std::vector<std::string>(std::begin(kOffsetColumns), std::end(kOffsetColumns)));
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string where = std::string("\"") + name + "\" entry " + std::to_string(e + 1);
        const std::int64_t index = intMember(entries[e], "index", where);
        const Json& data = arrayMember(entries[e], "data", 6, where);
        const std::size_t r = t.appendRow();
        t.set("idx", r, index);
        for (std::size_t i = 0; i < 6; ++i) {
            t.set(kOffsetValues[i], r, realEntry(data, i, "data", where));
        }
        // The old layout has neither a robot number nor a description for offsets, so these are
        // filled with fixed values, and oldOffsets does not write them back.
        t.set("RobotNo", r, std::int64_t{1});
        t.set("Description", r, std::string());
    }
    return t;
}

// ---- writing -------------------------------------------------------------------------

template <class Where>
Json jsonFromCell(const Cell& c, const Where& where) {
    struct Visitor {
        const Where& where;
        // A missing cell is written as NaN rather than left out, so each record keeps a member for
        // every column. A null that was read therefore returns to the file as NaN.
        Json operator()(std::monostate) const { return std::numeric_limits<double>::quiet_NaN(); }
        Json operator()(std::int32_t v) const { return v; }
        Json operator()(std::int64_t v) const { return v; }
        Json operator()(double v) const {
            // Stops here, where the row and column are still known for the message.
            if (!std::isfinite(v)) {
                throw VTP_Error(where() + ": " + std::to_string(v) + " cannot be written");
            }
            return v;
        }
        Json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{where}, c);
}

Json recordsFromTable(const DataTable& t, const char* name) {
    Json out = Json::array();
    const auto& columns = t.columns();
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        Json rec = Json::object();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Column names are unique: append without the object's search for the key.
            rec.get_ref<Json::object_t&>().emplace_back(
                columns[c], jsonFromCell(t.at(c, r), [&] {
                    return std::string("\"") + name + "\" row " + std::to_string(r + 1) + " \"" +
                           columns[c] + "\"";
                }));
        }
        out.push_back(std::move(rec));
    }
    return out;
}

// Typed access to one row for the old-layout writer, which has no way to express a missing value:
// each getter throws, naming table, row and column, if the column is absent, the cell is missing
// or its type does not fit. It holds a reference to the table, so it must not outlive it.
class RowReader {
  public:
    RowReader(const DataTable& t, std::size_t row, const char* table)
        : t_(t), row_(row), where_(std::string(table) + " row " + std::to_string(row + 1)) {}

    const Cell& cell(const char* column) const {
        if (!t_.hasColumn(column) || isMissing(t_.at(column, row_))) {
            throw VTP_Error(where_ + ": \"" + column + "\" has no value");
        }
        return t_.at(column, row_);
    }
    double real(const char* column) const {
        const Cell& c = cell(column);
        // Texts are turned away before the conversion, so a cell holding the text "12" is an error
        // here and not the number 12. integer() does the same.
        const auto d = std::holds_alternative<std::string>(c) ? std::nullopt : cellReal(c);
        if (!d || !std::isfinite(*d)) {
            throw VTP_Error(where_ + ": \"" + column + "\" is not a number");
        }
        return *d;
    }
    std::int64_t integer(const char* column) const {
        const Cell& c = cell(column);
        const auto i = std::holds_alternative<std::string>(c) ? std::nullopt : cellInteger(c);
        if (!i) {
            throw VTP_Error(where_ + ": \"" + column + "\" is not an integer");
        }
        return *i;
    }
    std::string text(const char* column) const {
        const Cell& c = cell(column);
        if (!std::holds_alternative<std::string>(c)) {
            throw VTP_Error(where_ + ": \"" + column + "\" is not a text");
        }
        return std::get<std::string>(c);
    }

  private:
    const DataTable& t_;
    std::size_t row_;
    std::string where_;
};

// The value's fixed-point text with `decimals` places, or with as many more as it needs to
// read back as the same value ("1.005" stays 1.005, not 1.00; 12.3 is 12.30).
std::string fixed(double v, int decimals) {
    // Large enough for the largest double: 309 digits before the point, 17 after it, plus sign,
    // point and terminator make 329 characters.
    char buf[400];
    for (int d = decimals; d <= 17; ++d) {
        std::snprintf(buf, sizeof buf, "%.*f", d, v);
        if (std::strtod(buf, nullptr) == v) {
            return buf;
        }
    }
    return formatReal(v);  // too small for 17 places: its shortest form
}

std::string multiText(std::int64_t multi) {
    // The multi-turn value is a 32-bit word; larger values read from "mt" keep their low bits.
    const auto word = static_cast<std::uint32_t>(static_cast<std::uint64_t>(multi) & 0xFFFFFFFFu);
    // Zero has its own spelling. Read back, "FF00000000" gives a number whose low 32 bits are
    // zero, so it is written the same way again. Any other word is "00" and eight digits: 31
    // becomes "000000001F".
    if (word == 0) {
        return "FF00000000";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "00%08X", word);
    return buf;
}

// Writes one row as an old-layout point, the reverse of the branches in oldTeachTable. Members
// appear in the file in the order they are added here, with "ax" last. "ax" has ten entries for
// types 6 and 8 and is filled up to eight for the others.
Json oldPoint(const RowReader& row) {
    const std::int64_t type = row.integer("DataType");
    Json p = Json::object();
    p["comment"] = row.text("Description");
    Json ax = Json::array();
    const auto pad = [&ax](std::size_t size) {
        while (ax.size() < size) {
            ax.push_back("0.0");
        }
    };
    if (type == 1 || type == 6 || type == 8) {
        // 8, a position with auxiliary values, takes the form of 6: nothing the reader keeps is
        // lost.
        p["tool"] = row.integer("ToolNo");
        p["coord"] = 1;
        p["hand"] = row.integer("PosPosture");
        p["mt"] = multiText(row.integer("PosMulti"));
        p["base"] = row.integer("FrameNo");
        for (const char* c : kPose) {
            ax.push_back(fixed(row.real(c), 2));
        }
        if (type == 1) {
            pad(8);
        } else {
            for (const char* c : kAux) {
                ax.push_back(fixed(row.real(c), 2));
            }
        }
    } else if (type == 2 || type == 3 || type == 7 || type == 9) {
        // 3, a pulse position, is written as its joint point (the old layout holds no pulses);
        // 9, a joint point with auxiliary joints, takes the form of 7.
        p["coord"] = -1;
        p["hand"] = row.integer("PosPosture");
        const int joints = (type == 7 || type == 9) ? 8 : 6;
        for (int j = 0; j < joints; ++j) {
            ax.push_back(fixed(row.real(kJoints[j]), 3));
        }
        pad(8);
    } else if (type == 4 || type == 5) {
        p["coord"] = -2;
        p["hand"] = row.integer("PosPosture");
        // Only the first entry carries the variable; the other seven are filler. VarInt is not
        // written, since the reader derives it from this value.
        ax.push_back(fixed(row.real("VarFloat"), 3));
        pad(8);
    } else {
        // 0 and unknown codes: an undefined point (coord 0) keeping posture and comment,
        // all the reader takes of it.
        p["coord"] = 0;
        p["hand"] = row.integer("PosPosture");
        pad(8);
    }
    p["ax"] = std::move(ax);
    return p;
}

Json oldOffsets(const DataTable& t, const char* name) {
    Json out = Json::array();
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        const RowReader row(t, r, name);
        Json entry = Json::object();
        entry["index"] = row.integer("idx");
        Json data = Json::array();
        for (const char* c : kOffsetValues) {
            data.push_back(fixed(row.real(c), 2));
        }
        // Two filler entries bring "data" to eight; oldOffsetTable reads only the first six.
        data.push_back("0.0");
        data.push_back("0.0");
        entry["data"] = std::move(data);
        out.push_back(std::move(entry));
    }
    return out;
}

// Groups consecutive rows with the same name into one entry, so rows A, A, B, A give three entries
// with index 1, 2 and 3. "Array" is not written: the reader counts it again from each point's
// place, so the numbers survive only if a name's rows stand together in order from 0.
Json oldDocument(const TeachFrames& f) {
    Json doc = Json::object();
    doc["version"] = f.version;
    Json entries = Json::array();
    // Optional, so that an empty name in the first row still opens an entry instead of matching
    // "no previous row".
    std::optional<std::string> previous;
    for (std::size_t r = 0; r < f.teach.rowCount(); ++r) {
        const RowReader row(f.teach, r, "teach data");
        const std::string name = row.text("PositionName");
        if (!previous || *previous != name) {
            Json entry = Json::object();
            entry["index"] = entries.size() + 1;
            entry["data"] = Json::array();
            entry["name"] = name;
            entries.push_back(std::move(entry));
            previous = name;
        }
        entries.back()["data"].push_back(oldPoint(row));
    }
    doc["teachdata"] = std::move(entries);
    doc["baseoffset"] = oldOffsets(f.frame, "frame offset");
    doc["tooloffset"] = oldOffsets(f.tool, "tool offset");
    return doc;
}

// Makes the path absolute at once, so a later change of the working directory does not move the
// file. An empty name stays empty.
std::string resolved(const std::string& name) {
    return name.empty() ? name : std::filesystem::absolute(name).lexically_normal().string();
}

}  // namespace

// A text version is returned without quotes, while dump() would add them; a number is returned as
// JSON writes it.
std::string TeachFrames::versionText() const {
    return version.is_string() ? version.get<std::string>() : version.dump();
}

// Accepts the version as a decimal text or a number and keeps the original JSON value, so it is
// written back in the form it had. Only the version and the three tables are taken over; other
// top-level members are not carried along. `useAux` matters for the old layout alone.
TeachFrames decodeTeachDocument(const Json& doc, bool useAux) {
    if (!doc.is_object()) {
        throw VTP_Error("the teach file is not a JSON object");
    }
    TeachFrames f;
    f.version = member(doc, "version", "the teach file");
    std::optional<double> number;
    if (f.version.is_string()) {
        number = parseDecimal(f.version.get<std::string>());
    } else if (f.version.is_number()) {
        number = f.version.get<double>();
    }
    if (!number) {
        throw VTP_Error("\"version\" " + f.version.dump() + " is not a decimal number");
    }
    // 99.9 is still the old layout, 100 is the first version of the new one.
    f.oldLayout = std::trunc(*number) < 100;
    if (f.oldLayout) {
        f.teach = oldTeachTable(doc, useAux);
        f.frame = oldOffsetTable(doc, "baseoffset");
        f.tool = oldOffsetTable(doc, "tooloffset");
    } else {
        f.teach = tableFromRecords(doc, "teach_data");
        f.frame = tableFromRecords(doc, "frame_offset");
        f.tool = tableFromRecords(doc, "tool_offset");
    }
    return f;
}

TeachFrames decodeTeachText(std::string_view text, bool useAux) {
    return decodeTeachDocument(parseTeachJson(text), useAux);
}

// Follows the layout flag set by decoding and does not look at the version again, so changing
// `version` alone does not convert a file.
Json encodeTeachFrames(const TeachFrames& f) {
    if (f.oldLayout) {
        return oldDocument(f);
    }
    Json doc = Json::object();
    doc["version"] = f.version;
    doc["teach_data"] = recordsFromTable(f.teach, "teach_data");
    doc["frame_offset"] = recordsFromTable(f.frame, "frame_offset");
    doc["tool_offset"] = recordsFromTable(f.tool, "tool_offset");
    return doc;
}

std::string encodeTeachText(const TeachFrames& f) {
    return dumpTeachJson(encodeTeachFrames(f));
}

// The output path falls back to input_, which relies on input_ being initialised first; members
// are initialised in the order the class declares them. The flag is read in the body, from the
// member, because the parameter has been moved from by then.
VerkaTeachFile::VerkaTeachFile(UseAuxSource useAux, const std::string& inputFile,
                               const std::string& outputFile)
    : useAux_(std::move(useAux)),
      input_(resolved(inputFile)),
      output_(outputFile.empty() ? input_ : resolved(outputFile)) {
    check_use_aux();
}

// Takes a snapshot of the flag, false when there is no source. Call it again before readDataFrame
// if the source may have changed.
void VerkaTeachFile::check_use_aux() {
    useAuxFlag_ = useAux_ ? useAux_() : false;
}

// An empty name sets the output back to the input file, as in the constructor.
void VerkaTeachFile::setOutputFile(const std::string& outputFile) {
    output_ = outputFile.empty() ? input_ : resolved(outputFile);
}

// Returns the stored document itself, so changes made through the reference are what writeDict
// saves. If reading or parsing throws, the previous document stays.
Json& VerkaTeachFile::readDict() {
    dict_ = parseTeachJson(readTextFile(input_));
    return dict_;
}

// The text is complete before the file is touched, so a value that cannot be written leaves the
// file as it was.
void VerkaTeachFile::writeDict() const {
    writeFileAtomically(output_, dumpTeachJson(dict_));
}

// Searches the document last read by readDict or readDataFrame and returns a copy of the first
// match, so editing the result does not alter the document. Records without a usable name or index
// are skipped. It needs the new layout: with an old file or nothing read it throws, while nullopt
// means no such record.
std::optional<Json> VerkaTeachFile::get_dictPosRec(const std::string& name,
                                                   std::int64_t arrayIndex) const {
    if (!dict_.is_object() || !dict_.contains("teach_data") || !dict_["teach_data"].is_array()) {
        throw VTP_Error("the teach document has no \"teach_data\"");
    }
    for (const auto& rec : dict_["teach_data"]) {
        if (!rec.is_object()) {
            continue;
        }
        const auto n = rec.find("PositionName");
        const auto a = rec.find("Array");
        if (n == rec.end() || a == rec.end() || !n->is_string() || !a->is_number()) {
            continue;
        }
        // An index stored as a real is compared as one, so 2.0 in the file matches 2 and 2.5
        // matches nothing.
        const bool sameIndex = a->is_number_float()
                                   ? a->get<double>() == static_cast<double>(arrayIndex)
                                   : a->get<std::int64_t>() == arrayIndex;
        if (n->get<std::string>() == name && sameIndex) {
            return rec;
        }
    }
    return std::nullopt;
}

const TeachFrames& VerkaTeachFile::readDataFrame() {
    // The flag as check_use_aux last set it: the conversion does not read the source itself.
    const Json& doc = readDict();
    // If decoding throws, frames_ keeps the earlier tables although dict_ already holds the new
    // document.
    frames_ = decodeTeachDocument(doc, use_aux());
    return frames_;
}

// Saves the tables in the layout they were read from. Changes made to the document from readDict
// are not included.
void VerkaTeachFile::writeDataFrame() const {
    writeFileAtomically(output_, encodeTeachText(frames_));
}

}  // namespace pendant
