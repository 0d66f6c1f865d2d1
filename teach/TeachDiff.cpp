/*
 * Compares two versions of the teach data record by record and judges which differences deserve
 * attention. diffTeach runs diffPart on the teach, frame and tool tables in turn, collecting all
 * changes in one list. Rows are paired by the keys from recordKeys rather than by row number,
 * after which memberChanges compares the columns of each pair. Separately, standsOut weighs a
 * single change using memberUnit and changeSize, while shownMembers and replaceChanges choose the
 * members to list for one record. No state is kept between calls.
 */
#include "teach/TeachDiff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "teach/WorkingSet.h"

namespace pendant {

namespace {

const char* const kPose[] = {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"};
const char* const kJoints[] = {"Jnt1", "Jnt2", "Jnt3", "Jnt4", "Jnt5", "Jnt6", "Jnt7", "Jnt8"};
const char* const kAux[] = {"PosAux1", "PosAux2", "PosAux3", "PosAux4"};

// Has static lifetime so that cellOf can return a reference to it.
const Cell kMissing{};

// A column the table lacks reads as missing, which lets tables with different columns be compared.
// A row outside the table still throws when the column exists.
const Cell& cellOf(const DataTable& t, const std::string& column, std::size_t row) {
    return t.hasColumn(column) ? t.at(column, row) : kMissing;
}

// Columns of the first table come first, then those found only in the second. This order is also
// the order of members in a reported change.
std::vector<std::string> unionColumns(const DataTable& a, const DataTable& b) {
    std::vector<std::string> out = a.columns();
    for (const auto& c : b.columns())
        if (!a.hasColumn(c))
            out.push_back(c);
    return out;
}

bool isInteger(const Cell& c) {
    return std::holds_alternative<std::int32_t>(c) || std::holds_alternative<std::int64_t>(c);
}

// Positions in `seq` of one longest strictly increasing run (patience sorting).
std::vector<bool> inLongestIncreasing(const std::vector<std::size_t>& seq) {
    // tails[n] ends a run of n + 1 entries with the smallest last value found so far. It holds
    // positions, not values, so that the run can be traced back through prev.
    std::vector<std::size_t> tails;  // index into seq of the smallest tail per length
    std::vector<long> prev(seq.size(), -1);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const auto it =
            std::lower_bound(tails.begin(), tails.end(), seq[i],
                             [&seq](std::size_t t, std::size_t v) { return seq[t] < v; });
        // The entry extends the run that is one shorter, so that run's current tail becomes its
        // predecessor. The link has to be stored now, as later entries may replace that tail.
        if (it != tails.begin())
            prev[i] = static_cast<long>(*(it - 1));
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> keep(seq.size(), false);
    // Walks back from the end of the longest run. An empty sequence starts at -1 and marks
    // nothing.
    for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = prev[i])
        keep[static_cast<std::size_t>(i)] = true;
    return keep;
}

void diffPart(TeachPart part, const DataTable& before, const DataTable& after,
              std::vector<RecordChange>& out) {
    const std::vector<RecordKey> bk = recordKeys(before, part);
    const std::vector<RecordKey> ak = recordKeys(after, part);
    using Id = std::tuple<std::string, std::int64_t, int>;
    // The occurrence number makes keys unique within a table, so no row overwrites another in this
    // map.
    std::map<Id, std::size_t> beforeRow;
    for (std::size_t r = 0; r < bk.size(); ++r)
        beforeRow[{bk[r].name, bk[r].index, bk[r].occurrence}] = r;

    std::vector<std::optional<std::size_t>> partner(bk.size());  // before row -> after row
    std::vector<std::pair<std::size_t, std::size_t>> common;     // (before, after)
    for (std::size_t r = 0; r < ak.size(); ++r) {
        const auto it = beforeRow.find({ak[r].name, ak[r].index, ak[r].occurrence});
        if (it != beforeRow.end()) {
            partner[it->second] = r;
            common.emplace_back(it->second, r);
        }
    }
    // In the order of the earlier rows, the later row numbers rise as long as records kept their
    // relative order. For A, B, C becoming B, C, A they are 2, 0, 1: the longest rising run is 0,
    // 1, so only A counts as moved. Rows merely shifted by additions or removals are not moved.
    std::sort(common.begin(), common.end());
    std::vector<std::size_t> afterOrder;
    for (const auto& c : common)
        afterOrder.push_back(c.second);
    const std::vector<bool> inPlace = inLongestIncreasing(afterOrder);

    const std::vector<std::string> columns = unionColumns(before, after);
    // For a record that exists on one side only, lists its values with the other side left
    // missing. Identity members and missing cells are left out.
    const auto valuesOf = [&](const DataTable& t, std::size_t row, bool isBefore) {
        std::vector<MemberChange> m;
        for (const auto& c : columns) {
            if (identityMember(part, c) || isMissing(cellOf(t, c, row)))
                continue;
            m.push_back(isBefore ? MemberChange{c, cellOf(t, c, row), {}}
                                 : MemberChange{c, {}, cellOf(t, c, row)});
        }
        return m;
    };

    // Sorted by (place in the later version, then place in the earlier one).
    std::vector<std::pair<std::pair<double, std::size_t>, RecordChange>> found;
    for (std::size_t i = 0; i < common.size(); ++i) {
        const auto [b, a] = common[i];
        RecordChange rc;
        rc.key = ak[a];
        rc.beforeRow = b;
        rc.afterRow = a;
        rc.moved = !inPlace[i];
        rc.members = memberChanges(part, before, b, after, a);
        if (rc.members.empty() && !rc.moved)
            continue;
        // A record that both moved and changed is reported as Changed; its moved flag still tells
        // that it moved.
        rc.kind = rc.members.empty() ? ChangeKind::Moved : ChangeKind::Changed;
        found.push_back({{static_cast<double>(a), b}, std::move(rc)});
    }
    // Later rows without a partner are additions, placed at their own row number. That number
    // belongs to no other record, so the second part of the sort key does not matter here.
    for (std::size_t a = 0; a < ak.size(); ++a) {
        if (beforeRow.count({ak[a].name, ak[a].index, ak[a].occurrence}))
            continue;
        RecordChange rc;
        rc.key = ak[a];
        rc.kind = ChangeKind::Added;
        rc.afterRow = a;
        rc.members = valuesOf(after, a, false);
        found.push_back({{static_cast<double>(a), 0}, std::move(rc)});
    }
    // A removed record has no later row, so it is placed half a step after the closest earlier
    // record that survived. When A, B, C becomes A, C, the removed B gets 0.5, between A at 0 and
    // C at 1. Records removed before any survivor keep -0.5 and come first. Neighbours removed
    // together share a place and are ordered by their earlier row.
    double place = -0.5;
    for (std::size_t b = 0; b < bk.size(); ++b) {
        // Unchanged partners move the place on too, so this loop has to visit every earlier row in
        // order.
        if (partner[b]) {
            place = static_cast<double>(*partner[b]) + 0.5;
            continue;
        }
        RecordChange rc;
        rc.key = bk[b];
        rc.kind = ChangeKind::Removed;
        rc.beforeRow = b;
        rc.members = valuesOf(before, b, true);
        found.push_back({{place, b}, std::move(rc)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& f : found)
        out.push_back(std::move(f.second));
}

}  // namespace

// Differences in these columns are not reported as changes. For teach records PositionName and
// Array form the key, so a new name shows up as one record removed and another added, while a
// different idx alone goes unreported.
bool identityMember(TeachPart part, const std::string& m) {
    if (part == TeachPart::Teach)
        return m == "idx" || m == "PositionName" || m == "Array" || m == "Position Name";
    return m == "idx";
}

// A column present in only one table counts as a change when its cell holds a value, and as no
// change when that cell is missing.
std::vector<MemberChange> memberChanges(TeachPart part, const DataTable& before, std::size_t b,
                                        const DataTable& after, std::size_t a) {
    std::vector<MemberChange> out;
    for (const auto& c : unionColumns(before, after)) {
        if (identityMember(part, c))
            continue;
        const Cell& was = cellOf(before, c, b);
        const Cell& now = cellOf(after, c, a);
        if (!sameCell(was, now))
            out.push_back({c, was, now});
    }
    return out;
}

std::optional<std::size_t> rowOf(const DataTable& table, const RecordKey& key) {
    // An occurrence number depends on the rows above it, so the keys of the whole table are built
    // on each call. Look up many keys from one recordKeys result instead of calling this in a
    // loop.
    const std::vector<RecordKey> keys = recordKeys(table, key.part);
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - keys.begin());
}

std::string RecordKey::displayName() const {
    std::string s;
    switch (part) {
        case TeachPart::Teach:
            s = tempTeachData::_fn_PositionName(Cell(name), Cell(index));
            break;
        case TeachPart::Frame:
            s = "frame " + std::to_string(index);
            break;
        case TeachPart::Tool:
            s = "tool " + std::to_string(index);
            break;
    }
    // Occurrences count from 0 but are shown from 2 on: the second record with index 3 in the tool
    // table reads "tool 3 (2)".
    if (occurrence > 0)
        s += " (" + std::to_string(occurrence + 1) + ")";
    return s;
}

// The key at position r belongs to row r, which rowOf and diffPart rely on. Duplicates are told
// apart only by their order: when the first of two equal keys is deleted, the remaining row takes
// occurrence 0, is compared with the deleted one, and the second is reported as removed.
std::vector<RecordKey> recordKeys(const DataTable& table, TeachPart part) {
    std::vector<RecordKey> keys;
    std::map<std::pair<std::string, std::int64_t>, int> seen;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        RecordKey k;
        k.part = part;
        if (part == TeachPart::Teach) {
            k.name = cellText(cellOf(table, "PositionName", r));
            // A missing or non-integer index becomes -1, so such rows still get a key and are
            // numbered among themselves.
            k.index = cellInteger(cellOf(table, "Array", r)).value_or(-1);
        } else {
            k.index = cellInteger(cellOf(table, "idx", r)).value_or(-1);
        }
        // A new map entry starts at 0, so the first row with a given name and index gets 0 and the
        // next one 1.
        k.occurrence = seen[{k.name, k.index}]++;
        keys.push_back(std::move(k));
    }
    return keys;
}

// Compares by value, not by storage kind: a 32-bit 5, a 64-bit 5 and a real 5.0 are the same. A
// text equals only the identical text, so "5" differs from 5, and missing equals only missing.
bool sameCell(const Cell& a, const Cell& b) {
    if (isMissing(a) || isMissing(b))
        return isMissing(a) && isMissing(b);
    const auto* ta = std::get_if<std::string>(&a);
    const auto* tb = std::get_if<std::string>(&b);
    if (ta || tb)
        return ta && tb && *ta == *tb;
    // Two integers are compared as integers, since large ones that differ by 1 could become equal
    // as doubles.
    if (isInteger(a) && isInteger(b))
        return cellInteger(a) == cellInteger(b);
    return cellReal(a) == cellReal(b);
}

// The pointer leads into records and is valid only while that list is left unchanged; nullptr
// means the record has no reported change.
const RecordChange* TeachDiff::find(const RecordKey& key) const {
    for (const auto& r : records)
        if (r.key == key)
            return &r;
    return nullptr;
}

TeachDiff diffTeach(const TeachFrames& before, const TeachFrames& after) {
    TeachDiff d;
    d.versionBefore = before.versionText();
    d.versionAfter = after.versionText();
    // A different layout counts as a version change even when both version texts are equal.
    d.versionChanged = d.versionBefore != d.versionAfter || before.oldLayout != after.oldLayout;
    diffPart(TeachPart::Teach, before.teach, after.teach, d.records);
    diffPart(TeachPart::Frame, before.frame, after.frame, d.records);
    diffPart(TeachPart::Tool, before.tool, after.tool, d.records);
    return d;
}

MemberUnit memberUnit(const std::string& m) {
    if (m == "PosX" || m == "PosY" || m == "PosZ")
        return MemberUnit::Millimetres;
    if (m == "PosRz" || m == "PosRy" || m == "PosRx" ||
        std::find(std::begin(kJoints), std::end(kJoints), m) != std::end(kJoints))
        return MemberUnit::Degrees;
    if (std::find(std::begin(kAux), std::end(kAux), m) != std::end(kAux))
        return MemberUnit::Auxiliary;
    if (m == "PosPosture" || m == "PosMulti" || m == "PosRbcoord" || m == "ToolNo" ||
        m == "FrameNo" || m == "DataType")
        return MemberUnit::Discrete;
    // Members not named above get None, and standsOut then ignores their changes however large
    // they are.
    return MemberUnit::None;
}

std::optional<double> changeSize(const MemberChange& c) {
    // Texts are turned away first because cellReal would read a decimal text as a number.
    if (std::holds_alternative<std::string>(c.before) ||
        std::holds_alternative<std::string>(c.after))
        return std::nullopt;
    const std::optional<double> a = cellReal(c.before);
    const std::optional<double> b = cellReal(c.after);
    if (!a || !b)
        return std::nullopt;
    double d = *b - *a;
    if (c.member == "PosRz" || c.member == "PosRy" || c.member == "PosRx") {
        // Takes the short way round for the pose angles: from 179 to -179 the difference is -358,
        // which becomes 2. Joint values are not wrapped, so the same step in Jnt1 counts as 358.
        d = std::remainder(d, 360.0);
    }
    return std::fabs(d);
}

bool standsOut(const MemberChange& c, const ChangeLimits& limits) {
    if (sameCell(c.before, c.after))
        return false;
    const MemberUnit unit = memberUnit(c.member);
    if (unit == MemberUnit::None)
        return false;
    // For these members size means nothing, so any difference stands out.
    if (unit == MemberUnit::Discrete)
        return true;
    const std::optional<double> size = changeSize(c);
    if (!size)
        return true;  // a coordinate that appears or goes
    switch (unit) {
        case MemberUnit::Millimetres:
            // A change exactly as large as the limit does not stand out.
            return *size > limits.millimetres;
        case MemberUnit::Degrees:
            return *size > limits.degrees;
        default:
            // The stricter limit applies to auxiliary members: with 1.0 millimetres and 0.5
            // degrees, anything above 0.5 stands out.
            return *size > std::min(limits.millimetres, limits.degrees);
    }
}

std::vector<std::string> shownMembers(const DataTable& table, std::int64_t dataType) {
    std::vector<std::string> want;
    const bool position = dataType == 1 || dataType == 6 || dataType == 8;
    const bool joint = dataType == 2 || dataType == 7 || dataType == 9;
    // A type in neither group passes both this test and the joint test below, so type 0 lists the
    // pose and the first six joints, without auxiliary members or Jnt7 and Jnt8.
    if (position || !joint) {
        want.insert(want.end(), std::begin(kPose), std::end(kPose));
        want.push_back("PosPosture");
        want.push_back("PosMulti");
        if (dataType == 6 || dataType == 8) {
            want.insert(want.end(), std::begin(kAux), std::end(kAux));
            want.push_back("PosRbcoord");
        }
    }
    if (joint || !position) {
        want.insert(want.end(), std::begin(kJoints), std::begin(kJoints) + 6);
        if (dataType == 7 || dataType == 9) {
            want.push_back("Jnt7");
            want.push_back("Jnt8");
        }
    }
    std::vector<std::string> out;
    // Members the table has no column for are dropped, so callers can read the returned names with
    // at().
    for (auto& m : want)
        if (table.hasColumn(m))
            out.push_back(std::move(m));
    return out;
}

// Shown members with a new value are listed even when the value stays the same, unlike in
// memberChanges. ToolNo is not among the shown members and is added only when it differs.
std::vector<MemberChange> replaceChanges(const DataTable& teach, std::size_t row,
                                         const std::vector<std::pair<std::string, Cell>>& values) {
    const auto value = [&values](const std::string& m) -> const Cell* {
        // If a member is given twice, the first value counts.
        for (const auto& v : values)
            if (v.first == m)
                return &v.second;
        return nullptr;
    };
    std::vector<MemberChange> out;
    // A missing or unreadable DataType becomes 0, for which shownMembers offers both pose and
    // joints.
    const std::int64_t type = cellInteger(cellOf(teach, "DataType", row)).value_or(0);
    for (const auto& m : shownMembers(teach, type))
        if (const Cell* v = value(m))
            out.push_back({m, teach.at(m, row), *v});
    if (const Cell* tool = value("ToolNo"))
        if (!sameCell(cellOf(teach, "ToolNo", row), *tool))
            out.push_back({"ToolNo", cellOf(teach, "ToolNo", row), *tool});
    return out;
}

}  // namespace pendant
