#pragma once

// The open program's history on the controller: every store leaves the replaced teach file
// in the backup folder (Teaching_data::Json_Update), and this reads them back. It lists the
// backups of one teach file newest first with what each store changed, compares a backup
// with the current file, follows one record across them, and puts a backup (or one record
// of it) back. Putting back is a store like any other: the file it replaces gets its own
// backup, so nothing is lost, and it writes a history line.
//
// Every call blocks the calling thread (the main thread) for the FTP transfers it needs;
// backups are read once and kept, as a backup never changes under its name.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "teach/TeachDiff.h"
#include "teach/VerkaTeachFile.h"
#include "teach/transfer/Transfer.h"

namespace pendant {

class tempTeachData;

struct BackupEntry {
    std::string name;  // "pick_20261218_154007"
    std::string time;  // "2026-12-18 15:40:07": when the store that replaced this version ran
    // Records that store changed (this version against the next newer one, or the current
    // file); none when either could not be read.
    std::optional<std::size_t> changedRecords;
    std::string error;  // why this backup could not be read; empty when it could
};

// One version of a record, for the record's history.
struct PointVersion {
    std::string backup;              // the backup's name; empty: the current file
    std::string time;                // the backup's time; empty for the current file
    std::optional<std::size_t> row;  // its row there; none: that version lacks the record
    std::vector<std::pair<std::string, Cell>> values;  // its members that have a value
    // The members that differ from the next older version (all of them where the record
    // first appears); empty for the oldest version.
    std::vector<std::string> changed;
};

struct RestoreResult {
    bool stored = false;  // the controller holds what was put back
    std::string error;    // why not
    std::string backup;   // the backup the replaced file got on the controller
    // Putting back one record: the members it changed (before: the current value).
    std::vector<MemberChange> members;
};

struct BackupOptions {
    UseAuxSource useAux;  // for old-layout files, as the working set converts them
    ClockReader clock;    // pendant clock for the history lines and "DateTime"; empty: local
    // An operation history entry with the clock's time text.
    std::function<void(const std::string& entry, const std::string& time)> history;
    // After a failed store, with its error: true stores again (the operator's Retry).
    std::function<bool(const std::string& error)> retry;
};

class TeachBackups {
  public:
    TeachBackups(Teaching_data& transfer, BackupOptions options);

    // The backups of `file` on the controller, newest first. Reads the controller's current
    // file and every backup not read before. Throws TransferError when the backup folder
    // cannot be listed or `file` is no usable teach file name; a backup or current file that
    // cannot be read is named in its entry (currentError()).
    std::vector<BackupEntry> list(const std::string& file);
    const std::string& file() const { return file_; }
    // The controller's current file as list() read it; none when it could not be read.
    const std::optional<TeachFrames>& current() const { return current_; }
    const std::string& currentError() const { return currentError_; }

    // What the current file changed against backup `name` (before: the backup). Throws
    // TransferError when `name` is not a backup list() found or it cannot be read.
    TeachDiff diff(const std::string& name);
    // The record's versions: the current file first, then the backups newest first.
    std::vector<PointVersion> pointHistory(const RecordKey& key);

    // Puts backup `name` back whole: the controller's file becomes the backup byte for byte
    // (after its own backup) and so does the local copy; the caller then opens the local copy
    // again. A backup the pendant could not open is refused and nothing changes.
    RestoreResult restoreBackup(const std::string& name);
    // Puts one record of backup `name` back into the working set `td` of the same file: its
    // members (other than those that say which record it is) take the backup's values where
    // the backup has one, "DateTime" the clock; then the local copy is written and stored.
    // A record either version lacks, or one already as in the backup, is refused unchanged.
    // After a failed store the working set and the local copy keep the change (as after a
    // replace). The caller sets the working set's current index again to see it.
    RestoreResult restoreRecord(tempTeachData& td, const std::string& name, const RecordKey& key);

  private:
    struct Version {
        std::optional<TeachFrames> frames;
        std::string error;
    };
    const Version& version(const std::string& name);
    const TeachFrames& readable(const std::string& name);
    TeachFrames fetch(const std::string& remote);
    bool store(const std::string& source, RestoreResult& out);
    void history(const std::string& what, bool stored);
    std::string now() const;
    std::string temp(const char* kind) const;

    Teaching_data& transfer_;
    BackupOptions options_;
    std::string file_;
    std::vector<std::string> names_;  // oldest first
    std::map<std::string, Version> versions_;
    std::optional<TeachFrames> current_;
    std::string currentError_;
};

// The part's table of a teach file.
const DataTable& partTable(const TeachFrames& frames, TeachPart part);

}  // namespace pendant
