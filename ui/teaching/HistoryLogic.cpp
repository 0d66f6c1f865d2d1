/*
 * Turns teach-data differences, backup lists and the versions of one record into translated text
 * rows for the history screens and the questions before a store. changeRows and memberRows share
 * addMembers, which orders the members, formats both values with historyValueText and marks those
 * past the limits. reversed and putBackMembers turn a difference round for going back to older
 * data. Nothing here touches a widget or changes its input; each function returns a new value.
 */
#include "ui/teaching/HistoryLogic.h"

#include <QCoreApplication>
#include <algorithm>

#include "base/Settings.h"
#include "teach/WorkingSet.h"
#include "ui/kit/Shown.h"

namespace pendant {

namespace {

// Looks the text up at the time of the call, so rows built earlier keep the language they were
// built in. Callers wrap their literals in QT_TRANSLATE_NOOP so that the translation tools find
// them.
QString tx(const char* english) {
    return QCoreApplication::translate(kTextContext, english);
}

// `moved` counts only for Changed, which then reads "changed, moved"; the other kinds return
// before it is looked at.
QString kindText(ChangeKind kind, bool moved) {
    switch (kind) {
        case ChangeKind::Added:
            return tx(QT_TRANSLATE_NOOP("pendant", "added"));
        case ChangeKind::Removed:
            return tx(QT_TRANSLATE_NOOP("pendant", "removed"));
        case ChangeKind::Moved:
            return tx(QT_TRANSLATE_NOOP("pendant", "moved"));
        case ChangeKind::Changed:
            break;
    }
    return moved ? tx(QT_TRANSLATE_NOOP("pendant", "changed, moved"))
                 : tx(QT_TRANSLATE_NOOP("pendant", "changed"));
}

// Members in the order the teaching table shows them (the pose, then the joints, ...), the
// others after them as they come, the date of the change last.
std::vector<MemberChange> inShownOrder(std::vector<MemberChange> members) {
    // Built once, on the first call, and kept for the life of the program.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> o = tempTeachData::displayColumns(true);
        for (const char* m : {"ToolNo", "FrameNo", "Replace"})
            o.emplace_back(m);
        return o;
    }();
    // With 20 names in the order, those rank 0 to 19, an unknown member 20 and DateTime 21.
    const auto rank = [](const std::string& m) {
        if (m == "DateTime")
            return order.size() + 1;
        const auto it = std::find(order.begin(), order.end(), m);
        return it == order.end() ? order.size() : std::size_t(it - order.begin());
    };
    // The sort has to be stable: unknown members share one rank and must keep the order they came
    // in.
    std::stable_sort(members.begin(), members.end(),
                     [&rank](const MemberChange& a, const MemberChange& b) {
                         return rank(a.member) < rank(b.member);
                     });
    return members;
}

// Appends one row per member, of which only the first shows the record's name and kind, so a
// record reads as a group. Each row still carries the key, so a row picked from the middle of a
// group can be traced to its record. A record without members gets one row with empty values.
void addMembers(std::vector<ChangeRow>& out, const RecordKey& key, const QString& kind,
                const std::vector<MemberChange>& unordered, const ChangeLimits& limits) {
    const std::vector<MemberChange> members = inShownOrder(unordered);
    ChangeRow first;
    first.key = key;
    first.record = QString::fromStdString(key.displayName());
    first.kind = kind;
    if (members.empty()) {
        out.push_back(first);
        return;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        ChangeRow r = i == 0 ? first : ChangeRow{key, {}, {}, {}, {}, {}, false};
        const MemberChange& m = members[i];
        r.member = QString::fromStdString(m.member);
        r.before = historyValueText(m.member, m.before);
        r.after = historyValueText(m.member, m.after);
        r.standsOut = standsOut(m, limits);
        out.push_back(std::move(r));
    }
}

}  // namespace

// Reads the settings on each call, so new limits apply to the next table built.
ChangeLimits changeLimits() {
    return {settings().highlightMillimetres, settings().highlightDegrees};
}

// The missing check comes first, so the later branches deal only with real values. The branches by
// member name come before the general one for doubles, since those members have their own
// notation.
QString historyValueText(const std::string& member, const Cell& value) {
    if (isMissing(value))
        return tx(QT_TRANSLATE_NOOP("pendant", "(none)"));
    if (member == "PosMulti") {
        // At least six upper-case hex digits: 255 becomes 0x0000FF. Only the digits are
        // upper-cased, and longer values are not cut. A value that is not an integer falls through
        // to the general forms.
        if (const std::optional<std::int64_t> v = cellInteger(value))
            return QStringLiteral("0x") +
                   QString::number(*v, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    }
    if (member == "DataType" || member == "Replace")
        return QString::fromStdString(tempTeachData::_getDataFrameStrings(member, value));
    // Three decimals: 12.34567 reads 12.346, so two values that differ by less can read the same.
    if (const double* d = std::get_if<double>(&value))
        return QString::number(*d, 'f', 3);
    return QString::fromStdString(cellText(value));
}

std::vector<ChangeRow> changeRows(const TeachDiff& diff, const ChangeLimits& limits) {
    std::vector<ChangeRow> out;
    for (const RecordChange& rc : diff.records)
        addMembers(out, rc.key, kindText(rc.kind, rc.moved), rc.members, limits);
    return out;
}

// The kind is passed empty because these rows describe one known record.
std::vector<ChangeRow> memberRows(const RecordKey& key, const std::vector<MemberChange>& members,
                                  const ChangeLimits& limits) {
    std::vector<ChangeRow> out;
    addMembers(out, key, {}, members, limits);
    // Compares the shown texts, not the cells: 1.0001 and 1.0002 both read 1.000 and count as
    // unchanged. Here any row can get a kind, not just the first.
    for (ChangeRow& r : out)
        if (r.before == r.after)
            r.kind = tx(QT_TRANSLATE_NOOP("pendant", "unchanged"));
    return out;
}

// Works on a copy. Added and Removed trade places, while Changed and Moved keep their kind; a
// member that went from 10 to 12 now goes from 12 to 10.
TeachDiff reversed(const TeachDiff& diff) {
    TeachDiff out = diff;
    std::swap(out.versionBefore, out.versionAfter);
    for (RecordChange& rc : out.records) {
        if (rc.kind == ChangeKind::Added)
            rc.kind = ChangeKind::Removed;
        else if (rc.kind == ChangeKind::Removed)
            rc.kind = ChangeKind::Added;
        std::swap(rc.beforeRow, rc.afterRow);
        for (MemberChange& m : rc.members)
            std::swap(m.before, m.after);
    }
    return out;
}

// Gives the member changes that would undo a record's change: a member that went from 10 to 12
// comes out as 12 to 10. The result is empty for a record that is not in the diff or was added,
// removed or only moved.
std::vector<MemberChange> putBackMembers(const TeachDiff& diff, const RecordKey& key) {
    const RecordChange* rc = diff.find(key);
    if (!rc || rc->kind != ChangeKind::Changed)
        return {};
    std::vector<MemberChange> out;
    // A member that had no value before has nothing to put back, and the old change date is not
    // brought back either.
    for (const MemberChange& m : rc->members)
        if (m.member != "DateTime" && !isMissing(m.before))
            out.push_back({m.member, m.after, m.before});
    return out;
}

std::vector<BackupRow> backupRows(const std::vector<BackupEntry>& entries) {
    std::vector<BackupRow> out;
    for (const BackupEntry& e : entries) {
        BackupRow r;
        r.name = QString::fromStdString(e.name);
        r.when = QString::fromStdString(e.time);
        // No count is shown as "?", which keeps it apart from a known count of zero, shown as "0
        // records".
        if (!e.changedRecords)
            r.changed = QStringLiteral("?");
        else if (*e.changedRecords == 1)
            r.changed = tx(QT_TRANSLATE_NOOP("pendant", "1 record"));
        else
            r.changed = tx(QT_TRANSLATE_NOOP("pendant", "%1 records")).arg(*e.changedRecords);
        out.push_back(std::move(r));
    }
    return out;
}

// Expects the versions newest first, since each is compared with the one after it. Rows, change
// flags and highlight flags are parallel lists with one entry per version.
PointTable pointTable(const std::vector<PointVersion>& versions, const ChangeLimits& limits) {
    PointTable t;
    t.columns << tx(QT_TRANSLATE_NOOP("pendant", "Version"));
    // The members the record shows, as the record's data type says in its newest version.
    std::vector<std::string> members;
    // The first version that has the record fixes the columns for the whole table, so a member
    // found only in an older version is not shown. If no version has it, only the Version column
    // remains.
    for (const PointVersion& v : versions) {
        if (!v.row)
            continue;
        // Holds columns and no rows; it only tells shownMembers which members exist. The type
        // stays 0 if DataType is missing or not an integer.
        DataTable shape;
        std::int64_t type = 0;
        for (const auto& [m, value] : v.values) {
            shape.addColumn(m);
            if (m == "DataType")
                type = cellInteger(value).value_or(0);
        }
        members = shownMembers(shape, type);
        for (const char* extra : {"ToolNo", "Description", "DateTime"})
            if (shape.hasColumn(extra))
                members.emplace_back(extra);
        break;
    }
    for (const auto& m : members)
        t.columns << QString::fromStdString(m);

    for (std::size_t i = 0; i < versions.size(); ++i) {
        const PointVersion& v = versions[i];
        QStringList row;
        // One longer than the members because column 0 is the version; its flag stays false, and
        // member c uses c + 1.
        std::vector<bool> changed(members.size() + 1, false);
        // An empty backup name stands for the current data, shown as "now" instead of a time.
        row << (v.backup.empty() ? tx(QT_TRANSLATE_NOOP("pendant", "now"))
                                 : QString::fromStdString(v.time));
        bool past = false;
        const PointVersion* older = i + 1 < versions.size() ? &versions[i + 1] : nullptr;
        for (std::size_t c = 0; c < members.size(); ++c) {
            const std::string& m = members[c];
            // A member not found in a version leaves its cell default-constructed.
            Cell value, was;
            for (const auto& [name, cell] : v.values)
                if (name == m)
                    value = cell;
            if (older)
                for (const auto& [name, cell] : older->values)
                    if (name == m)
                        was = cell;
            row << (v.row ? historyValueText(m, value) : QStringLiteral("-"));
            const bool change = std::find(v.changed.begin(), v.changed.end(), m) != v.changed.end();
            changed[c + 1] = change;
            // One change past the limits marks the whole row. The oldest version, or one whose
            // predecessor lacks the record, has nothing to measure against and stays unmarked.
            if (change && older && older->row && m != "DateTime")
                past = past || standsOut(MemberChange{m, was, value}, limits);
        }
        t.rows.push_back(row);
        t.changed.push_back(std::move(changed));
        t.standsOut.push_back(past);
    }
    return t;
}

QString replaceQuestion(const QString& record) {
    return tx(QT_TRANSLATE_NOOP("pendant", "Are you sure to save Current Position?\n%1 becomes:"))
        .arg(record);
}

QString restoreBackupQuestion(const QString& file, const QString& when, std::size_t records) {
    // The two-argument arg fills %1 and %2 in one pass; the count then goes to the lowest marker
    // left, %3.
    return tx(QT_TRANSLATE_NOOP("pendant",
                                "Put %1 back as it was before the store of %2?\n%3 records "
                                "change. The file it replaces keeps a backup."))
        .arg(file, when)
        .arg(records);
}

QString restoreRecordQuestion(const QString& record, const QString& when) {
    return tx(QT_TRANSLATE_NOOP("pendant",
                                "Put %1 back as it was before the store of %2?\nThe file it "
                                "replaces keeps a backup."))
        .arg(record, when);
}

}  // namespace pendant
