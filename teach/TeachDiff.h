#pragma once

// What one version of a teach file changed against another, record by record and member by
// member, and the rule that says which changes are large enough to stand out.
//
// Records are matched by identity, not by place: a teach record by its "PositionName" and
// "Array" (missing: -1), an offset record by its "idx"; a name and index that a file holds
// more than once is matched by its occurrence. Values compare by meaning: 1 and 1.0 are the
// same number, a missing value differs from every value. A teach record's "idx" (its place)
// and "Position Name" (the display name the pendant derives from the name and index) are not
// compared; a change of place among the records both versions hold is reported as moved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "teach/DataTable.h"
#include "teach/VerkaTeachFile.h"

namespace pendant {

enum class TeachPart { Teach, Frame, Tool };  // "teach_data", "frame_offset", "tool_offset"

struct RecordKey {
    TeachPart part = TeachPart::Teach;
    std::string name;         // "PositionName"; empty for offsets
    std::int64_t index = -1;  // "Array", or an offset's "idx"
    int occurrence = 0;       // 0 for the first record of that name and index in its file

    // "P_PICK [2]", "P_HOME", "tool 3"; a repeated one gets " (2)", " (3)", ...
    std::string displayName() const;
    bool operator==(const RecordKey& o) const {
        return part == o.part && name == o.name && index == o.index && occurrence == o.occurrence;
    }
    bool operator!=(const RecordKey& o) const { return !(*this == o); }
};

// The key of every row of a table of `part`, in row order.
std::vector<RecordKey> recordKeys(const DataTable& table, TeachPart part);

// Same meaning: both missing, equal texts, or equal numbers (an integer and a real compare as
// numbers); NaN never occurs, a table holds it as missing.
bool sameCell(const Cell& a, const Cell& b);

struct MemberChange {
    std::string member;
    Cell before;  // missing: that version has no value there
    Cell after;
};

enum class ChangeKind { Added, Removed, Changed, Moved };

// The members that say which record it is (and the display name that follows from them):
// never compared, never put back.
bool identityMember(TeachPart part, const std::string& member);
// The members of row `b` of `before` and row `a` of `after` that differ, over both tables'
// columns, identity members left out.
std::vector<MemberChange> memberChanges(TeachPart part, const DataTable& before, std::size_t b,
                                        const DataTable& after, std::size_t a);
// The row of `table` with that key (a table of the key's part).
std::optional<std::size_t> rowOf(const DataTable& table, const RecordKey& key);

struct RecordChange {
    RecordKey key;
    ChangeKind kind = ChangeKind::Changed;
    std::optional<std::size_t> beforeRow;  // its row in each version, where it is
    std::optional<std::size_t> afterRow;
    bool moved = false;  // its place among the records both versions hold changed
    // Changed (and moved with changes): the members that differ. Added and removed: every
    // member the record has a value for, the other side missing.
    std::vector<MemberChange> members;
};

struct TeachDiff {
    // Teach records, then frame offsets, then tool offsets; within each part in the order of
    // the later version, a removed record at its place in the earlier one.
    std::vector<RecordChange> records;
    bool versionChanged = false;  // "version" (and so maybe the layout) differs
    std::string versionBefore, versionAfter;

    bool empty() const { return records.empty() && !versionChanged; }
    // How many records (of any part) were added, removed, changed or moved.
    std::size_t changedRecords() const { return records.size(); }
    const RecordChange* find(const RecordKey& key) const;
};

TeachDiff diffTeach(const TeachFrames& before, const TeachFrames& after);

// When a change stands out (the Replace question and the history screens highlight it).
struct ChangeLimits {
    double millimetres = 10.0;  // a position or length moved further than this
    double degrees = 5.0;       // an orientation or joint turned further than this
};

enum class MemberUnit {
    Millimetres,  // PosX, PosY, PosZ
    Degrees,      // PosRz, PosRy, PosRx (the short way round), Jnt1 to Jnt8
    Auxiliary,    // PosAux1 to PosAux4: linear or rotary by axis, held to the smaller limit
    Discrete,     // where the pose leads: posture, multi-turn value, coordinate system,
                  // tool, frame, data type: any change stands out
    None,         // texts, dates, variables, pulses: never highlighted
};
MemberUnit memberUnit(const std::string& member);

// The size of a change in its unit (orientation angles the short way round); nullopt when
// either side is no number.
std::optional<double> changeSize(const MemberChange& change);
bool standsOut(const MemberChange& change, const ChangeLimits& limits);

// The members a record of this data type shows: the six coordinates, posture and
// multi-turn value for positions (with the auxiliary values and the coordinate system on
// types 6 and 8), the joints for joint points (eight on types 7 and 9), both for any other
// type. Only those that `table` has.
std::vector<std::string> shownMembers(const DataTable& table, std::int64_t dataType);

// What writing `values` (tempTeachData::replaceValues) into row `row` changes in the members
// its data type shows, plus the tool when it changes: each with its old and new value,
// unchanged ones included, in the order of shownMembers.
std::vector<MemberChange> replaceChanges(const DataTable& teach, std::size_t row,
                                         const std::vector<std::pair<std::string, Cell>>& values);

}  // namespace pendant
