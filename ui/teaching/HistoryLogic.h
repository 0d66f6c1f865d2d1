#pragma once

// What the history screens and the change questions show, free of widgets: the rows of a
// change table (a record's members with old and new value, highlighted past the limits),
// the rows of the backup list, a record's values across the backups, the questions before a
// store, and who may look and who may put back. Texts are in the language in force.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "teach/TeachDiff.h"
#include "teach/transfer/TeachBackups.h"

namespace pendant {

// The limits of the settings in force (teach/highlight_mm, teach/highlight_degrees).
ChangeLimits changeLimits();

// A value as the pendant's tables show it: reals with three decimals, the multi-turn value
// as "0x" and six hexadecimal digits, the data type by its name; "(none)" where that version
// has no value.
QString historyValueText(const std::string& member, const Cell& value);

// One line of a change table.
struct ChangeRow {
    RecordKey key;
    QString record;  // "P_PICK [2]"; empty on the lines after a record's first
    QString kind;    // "changed", "added", "removed", "moved"
    QString member;  // "PosX"; empty for a record moved and nothing else
    QString before;
    QString after;
    bool standsOut = false;
};

// Every record of `diff`, member by member (before: the older version).
std::vector<ChangeRow> changeRows(const TeachDiff& diff, const ChangeLimits& limits);
// The members of one record (a replace, one record put back), unchanged ones included.
std::vector<ChangeRow> memberRows(const RecordKey& key, const std::vector<MemberChange>& members,
                                  const ChangeLimits& limits);

// The same differences seen the other way round (what putting the older version back
// changes): added and removed swap, every member's values swap.
TeachDiff reversed(const TeachDiff& diff);
// The members of one record that putting it back changes: its change in `diff` (before: the
// backup) the other way round; empty when the record is not among the changes.
std::vector<MemberChange> putBackMembers(const TeachDiff& diff, const RecordKey& key);

// One line of the backup list.
struct BackupRow {
    QString name;     // the backup's name on the controller
    QString when;     // "2026-12-18 15:40:07": the store that replaced this version
    QString changed;  // "3 records", "1 record", "?" (could not be read)
};
std::vector<BackupRow> backupRows(const std::vector<BackupEntry>& entries);

// A record's values across the versions: one row per version (the current file first), one
// column per member the record shows, the cells that changed against the older version
// marked.
struct PointTable {
    QStringList columns;  // "Version", then the members
    std::vector<QStringList> rows;
    std::vector<std::vector<bool>> changed;  // per row, per column
    std::vector<bool> standsOut;             // per row: a change there is past the limits
};
PointTable pointTable(const std::vector<PointVersion>& versions, const ChangeLimits& limits);

// The questions (title "Question") before a store.
QString replaceQuestion(const QString& record);
QString restoreBackupQuestion(const QString& file, const QString& when, std::size_t records);
QString restoreRecordQuestion(const QString& record, const QString& when);

// Who may do what on the history screen, asked at the moment it is done (a logout may come
// while the screen is open); the window fills it from the login (teachRights).
struct HistoryRights {
    bool view = false;     // the listing, the differences, a point's history
    bool putBack = false;  // a store on the controller
};

}  // namespace pendant
