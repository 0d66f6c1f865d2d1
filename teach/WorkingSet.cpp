/*
 * Keeps one teach file open as tables and moves values between its current row, the robot position
 * and the screen. Construction reads the auxiliary-axes flag, lets the codec read the file, picks
 * the display columns, checks and types the teach table and selects row 0, in that order. The
 * current record is read from a copy taken by setCurIndex, while a replacement goes to the table
 * itself and then to the file. The position and the flag are shared with the poller's thread: the
 * position is swapped as a whole immutable object, the flag is atomic.
 */
#include "teach/WorkingSet.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace pendant {

namespace {

struct TypedColumn {
    const char* name;
    CellType type;
    Cell fill;
};

// A missing "Array" becomes -1 because _fn_PositionName and _getDataFrameStrings read -1 as no
// index; a fill of 0 would show such a record as "[0]". The columns here are also required by
// convertColumns, so a file lacking one is refused rather than given a whole column of fills.
const TypedColumn kTyped[] = {
    {"Array", CellType::Int32, std::int32_t{-1}},
    {"DataType", CellType::Int32, std::int32_t{0}},
    {"Replace", CellType::Int32, std::int32_t{0}},
    {"PosPosture", CellType::Int32, std::int32_t{0}},
    {"PosMulti", CellType::Int32, std::int32_t{0}},
    {"Pls1", CellType::Int64, std::int64_t{0}},
    {"Pls2", CellType::Int64, std::int64_t{0}},
    {"Pls3", CellType::Int64, std::int64_t{0}},
    {"Pls4", CellType::Int64, std::int64_t{0}},
    {"Pls5", CellType::Int64, std::int64_t{0}},
    {"Pls6", CellType::Int64, std::int64_t{0}},
    {"VarInt", CellType::Int64, std::int64_t{0}},
    {"FrameNo", CellType::Int32, std::int32_t{0}},
    {"ToolNo", CellType::Int32, std::int32_t{0}},
    {"RobotNo", CellType::Int32, std::int32_t{0}},
    {"Description", CellType::Text, std::string()},
};
// Kept apart from kTyped because it is required and typed only when the auxiliary-axes flag is
// set; in kTyped it would make files without the column fail to load.
const TypedColumn kRbcoord{"PosRbcoord", CellType::Int32, std::int32_t{0}};

const char* const kPose[] = {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"};
const char* const kJoints[] = {"Jnt1", "Jnt2", "Jnt3", "Jnt4", "Jnt5", "Jnt6", "Jnt7", "Jnt8"};
const char* const kAux[] = {"PosAux1", "PosAux2", "PosAux3", "PosAux4"};

// Rounds half away from zero, then keeps the low 32 bits: 2.5 gives 3, and 4294967297 (2^32 + 1)
// gives 1. NaN, infinities and magnitudes from 9.2e18 up give 0.
std::int32_t wholeEntry(double v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    const double r = std::round(v);
    if (!(std::fabs(r) < 9.2e18)) {
        return 0;
    }
    // Converting a double outside the int64 range is undefined, which the bound above prevents.
    // The unsigned steps then drop the high bits, so -1 becomes 0xFFFFFFFF and comes back as -1.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(r))));
}

}  // namespace

std::string localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// codec_ is built from the member useAux_, since the parameter has been moved from by then; this
// relies on useAux_ being declared before codec_.
tempTeachData::tempTeachData(UseAuxSource useAux, const std::string& fileName, Clock pendantClock)
    : useAux_(std::move(useAux)),
      clock_(pendantClock ? std::move(pendantClock) : Clock(localDateTime)),
      position_(std::make_shared<const PositionList>(PositionList{})),
      codec_(useAux_, fileName) {
    check_use_aux();
    codec_.readDataFrame();
    DataTable& t = get_dataFrame();
    if (t.rowCount() == 0) {
        throw VTP_Error("Teaching file format is incorrect.\n  file : " + fileName);
    }
    // convertColumns takes its required columns from the labels set here, so this must come first.
    setDisplay();
    convertColumns(fileName);
    setCurIndex(0);
}

void tempTeachData::check_use_aux() {
    // Calling an empty std::function would throw std::bad_function_call, so an absent source is
    // tested first.
    useAuxFlag_ = useAux_ ? useAux_() : false;
}

// Runs only during construction, so the columns and their centring flags stay as loaded even if
// check_use_aux changes the flag later.
void tempTeachData::setDisplay() {
    dispLabels_ = displayColumns(use_aux());
    centering_.clear();
    for (const auto& c : dispLabels_) {
        centering_.push_back(c == "idx" || c == "DataType" || c == "PosPosture" ||
                             c == "PosMulti" || c == "PosRbcoord");
    }
}

std::vector<std::string> tempTeachData::displayColumns(bool useAux) {
    std::vector<std::string> c = {"idx",   "Position Name", "Description", "DataType", "DateTime",
                                  "PosX",  "PosY",          "PosZ",        "PosRz",    "PosRy",
                                  "PosRx", "PosPosture",    "PosMulti",    "Jnt1",     "Jnt2",
                                  "Jnt3",  "Jnt4",          "Jnt5",        "Jnt6"};
    if (useAux) {
        c.insert(c.end(),
                 {"Jnt7", "Jnt8", "PosAux1", "PosAux2", "PosAux3", "PosAux4", "PosRbcoord"});
    }
    return c;
}

void tempTeachData::convertColumns(const std::string& fileName) {
    DataTable& t = get_dataFrame();
    const bool aux = use_aux();
    // The old layout has no place for "PosRbcoord": its records get 0 there rather than
    // every old-layout file of a model with auxiliary axes failing to load.
    if (aux && codec_.frames().oldLayout) {
        // Must come before the check below, which requires this column whenever the flag is set.
        t.addColumn(kRbcoord.name);
    }
    // "Position Name" is left out because it is built below from "PositionName" and "Array". The
    // check comes before that, so the lookups that follow find their columns.
    std::vector<std::string> required = {"idx", "PositionName", "DateTime"};
    for (const auto& c : dispLabels_) {
        if (c != "Position Name") {
            required.push_back(c);
        }
    }
    for (const auto& c : kTyped) {
        required.push_back(c.name);
    }
    for (const auto& c : required) {
        if (!t.hasColumn(c)) {
            throw VTP_Error("Teaching file has no column \"" + c + "\".\n  file : " + fileName);
        }
    }

    const std::size_t display = t.addColumn("Position Name");
    const auto& names = t.column("PositionName");
    const auto& arrays = t.column("Array");
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        t.set(display, r, _fn_PositionName(names[r], arrays[r]));
    }

    try {
        for (const auto& c : kTyped) {
            t.setColumnType(c.name, c.type, c.fill);
        }
        if (aux) {
            t.setColumnType(kRbcoord.name, kRbcoord.type, kRbcoord.fill);
        }
    } catch (const std::invalid_argument& e) {
        throw VTP_Error(std::string("Teaching file value does not fit: ") + e.what() +
                        "\n  file : " + fileName);
    }
}

void tempTeachData::setCurIndex(int row) {
    const DataTable& t = codec_.get_dfTeachData();
    // Checked before anything is assigned, so a refused row leaves the former index and record in
    // place.
    if (row < 0 || static_cast<std::size_t>(row) >= t.rowCount()) {
        throw VTP_Error("no teach record " + std::to_string(row));
    }
    curIndex_ = row;
    curRecord_ = t.rowTable(static_cast<std::size_t>(row));
}

// The reference points into curRecord_ or to the static empty cell, so use it before the next
// setCurIndex replaces the record. The static cell lets a column absent from the table read like a
// missing value instead of failing.
const Cell& tempTeachData::curCell(const char* column) const {
    static const Cell missing;
    if (curRecord_.rowCount() == 0 || !curRecord_.hasColumn(column)) {
        return missing;
    }
    return curRecord_.at(column, 0);
}

double tempTeachData::curReal(const char* column) const {
    const Cell& c = curCell(column);
    if (std::holds_alternative<std::string>(c)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return cellReal(c).value_or(std::numeric_limits<double>::quiet_NaN());
}

namespace {
// Throws instead of returning a substitute, since 0 and -1 are values a record can really hold.
std::int64_t requireInteger(const Cell& c, const char* column) {
    if (const auto i = cellInteger(c)) {
        return *i;
    }
    throw VTP_Error(std::string("the current teach record has no integer \"") + column + "\"");
}
}  // namespace

std::int64_t tempTeachData::getCurTD_SourceIndex() const {
    return requireInteger(curCell("idx"), "idx");
}
std::int64_t tempTeachData::getCurTD_ArrayIndex() const {
    return requireInteger(curCell("Array"), "Array");
}
std::int64_t tempTeachData::getCurTD_DataType() const {
    return requireInteger(curCell("DataType"), "DataType");
}
std::int64_t tempTeachData::getCurTD_Replace() const {
    return requireInteger(curCell("Replace"), "Replace");
}
std::string tempTeachData::getCurTD_PositionName() const {
    return cellText(curCell("PositionName"));
}
std::string tempTeachData::getCurTD_DateTime() const {
    return cellText(curCell("DateTime"));
}

std::vector<double> tempTeachData::getCurTD_PositionList() const {
    std::vector<double> v;
    for (const char* c : kPose) {
        v.push_back(curReal(c));
    }
    v.push_back(curReal("PosPosture"));
    v.push_back(curReal("PosMulti"));
    return v;
}

// Gives 8 + 4 + 1 = 13 values in the order of getCurPositionXList, so the two can be compared
// entry by entry.
std::vector<double> tempTeachData::getCurTD_PositionXList() const {
    std::vector<double> v = getCurTD_PositionList();
    for (const char* c : kAux) {
        v.push_back(curReal(c));
    }
    v.push_back(curReal("PosRbcoord"));
    return v;
}

std::vector<Cell> tempTeachData::getCurTD_JointList() const {
    std::vector<Cell> v;
    for (int j = 0; j < 6; ++j) {
        v.push_back(curCell(kJoints[j]));
    }
    return v;
}

std::vector<double> tempTeachData::getCurTD_JointXList() const {
    std::vector<double> v;
    for (const char* c : kJoints) {
        v.push_back(curReal(c));
    }
    return v;
}

// Publishes a new immutable array and swaps the pointer atomically. A reader that loaded the old
// pointer keeps that array alive until its copy is done, so it cannot see half of one position and
// half of the next.
void tempTeachData::setCurPositionList(const PositionList& position) {
    std::atomic_store(&position_, std::make_shared<const PositionList>(position));
}

PositionList tempTeachData::getCurPositionList_all() const {
    return *std::atomic_load(&position_);
}

namespace {
std::vector<double> entries(const PositionList& p, std::size_t from, std::size_t to) {
    return std::vector<double>(p.begin() + static_cast<std::ptrdiff_t>(from),
                               p.begin() + static_cast<std::ptrdiff_t>(to));
}
}  // namespace

std::vector<double> tempTeachData::getCurPositionList() const {
    return entries(getCurPositionList_all(), 0, 8);
}
std::vector<double> tempTeachData::getCurPositionXList() const {
    const PositionList p = getCurPositionList_all();
    std::vector<double> v = entries(p, 0, 8);
    const auto tail = entries(p, 16, 21);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}
std::vector<double> tempTeachData::getCurJointList() const {
    return entries(getCurPositionList_all(), 8, 14);
}
std::vector<double> tempTeachData::getCurJointXList() const {
    return entries(getCurPositionList_all(), 8, 16);
}

// Takes one copy of the position for the whole list, so a poll arriving meanwhile cannot mix two
// positions in one record. The table is left alone: the list goes to replaceWith, at once from
// replace or after the caller has shown it.
std::vector<std::pair<std::string, Cell>> tempTeachData::replaceValues(int toolNo) const {
    const PositionList p = getCurPositionList_all();
    const DataTable& t = codec_.frames().teach;
    std::vector<std::pair<std::string, Cell>> v;
    for (std::size_t i = 0; i < 6; ++i) {
        v.emplace_back(kPose[i], p[i]);
    }
    v.emplace_back("PosPosture", wholeEntry(p[6]));
    v.emplace_back("PosMulti", wholeEntry(p[7]));
    for (std::size_t j = 0; j < 6; ++j) {
        v.emplace_back(kJoints[j], p[8 + j]);
    }
    if (use_aux()) {
        // The flag may have turned on after a file without these columns was loaded.
        const auto addIfPresent = [&t, &v](const char* column, Cell value) {
            if (t.hasColumn(column)) {
                v.emplace_back(column, std::move(value));
            }
        };
        addIfPresent("Jnt7", p[14]);
        addIfPresent("Jnt8", p[15]);
        for (std::size_t i = 0; i < 4; ++i) {
            addIfPresent(kAux[i], p[16 + i]);
        }
        addIfPresent("PosRbcoord", wholeEntry(p[20]));
    }
    // Needs no presence test, as loading refuses a file without "ToolNo" or "DateTime".
    v.emplace_back("ToolNo", std::int32_t{toolNo});
    v.emplace_back("DateTime", clock_());
    return v;
}

void tempTeachData::replace(int toolNo) {
    replaceWith(replaceValues(toolNo));
}

// Writes to the row that is current now, so setCurIndex must not run between replaceValues and
// this call if the values were shown for one record. The copy behind the getCurTD methods stays
// old until setCurIndex is called again.
void tempTeachData::replaceWith(const std::vector<std::pair<std::string, Cell>>& values) {
    DataTable& t = get_dataFrame();
    const auto r = static_cast<std::size_t>(curIndex_);
    for (const auto& [column, value] : values) {
        t.set(column, r, value);
    }
    codec_.writeDataFrame();
}

DataTable tempTeachData::get_dispDataFrame() const {
    return codec_.frames().teach.select(dispLabels_);
}

std::vector<std::vector<Cell>> tempTeachData::get_dispDataFrameList() const {
    const DataTable d = get_dispDataFrame();
    std::vector<std::vector<Cell>> rows;
    rows.reserve(d.rowCount());
    for (std::size_t r = 0; r < d.rowCount(); ++r) {
        rows.push_back(d.row(r));
    }
    return rows;
}

std::vector<Cell> tempTeachData::get_DataTypeList() const {
    return codec_.frames().teach.column("DataType");
}
std::vector<Cell> tempTeachData::get_ReplaceList() const {
    return codec_.frames().teach.column("Replace");
}
std::vector<Cell> tempTeachData::get_PosXList() const {
    return codec_.frames().teach.column("PosX");
}
std::vector<Cell> tempTeachData::get_PosYList() const {
    return codec_.frames().teach.column("PosY");
}
std::vector<Cell> tempTeachData::get_NameList() const {
    return codec_.frames().teach.column("PositionName");
}

// An index that is present but no integer is shown as its text. Index 0 is a real one: "pick" and
// 0 give "pick [0]".
std::string tempTeachData::_fn_PositionName(const Cell& name, const Cell& arrayIndex) {
    const std::string text = cellText(name);
    if (isMissing(arrayIndex)) {
        return text;
    }
    const auto i = cellInteger(arrayIndex);
    if (i && *i == -1) {
        return text;
    }
    return text + " [" + (i ? std::to_string(*i) : cellText(arrayIndex)) + "]";
}

std::string tempTeachData::_getDataFrameStrings(const std::string& column, const Cell& value) {
    if (column == "Array") {
        const auto i = cellInteger(value);
        if (isMissing(value) || (i && *i == -1)) {
            return {};
        }
        return "[" + (i ? std::to_string(*i) : cellText(value)) + "]";
    }
    if (column == "DataType") {
        static const char* const texts[] = {"-",     "Position", "Joint", "Pulse",     "Integer",
                                            "Float", "Frame",    "Tool",  "PositionX", "JointX"};
        const auto i = cellInteger(value);
        // The range test keeps the lookup inside the ten texts; 10, a negative or a non-integer
        // value gives "?".
        return (i && *i >= 0 && *i <= 9) ? texts[*i] : "?";
    }
    if (column == "Replace") {
        const auto i = cellInteger(value);
        if (i && *i == 0) {
            return "-";
        }
        return (i && *i == 1) ? "Finish" : "?";
    }
    return cellText(value);
}

}  // namespace pendant
