/*
 * Compares the backups of one teach file on the controller with each other and with the current
 * file, and puts a whole backup or a single record back. list() comes first: it sets the file, the
 * names and the current version that the other methods work from. Backups are read through
 * version(), which keeps them for diff and pointHistory to compare. Both restores prepare a local
 * file, hand it to store() for the upload and record the outcome through history().
 */
#include "teach/transfer/TeachBackups.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "base/Log.h"
#include "teach/WorkingSet.h"

namespace pendant {

namespace fs = std::filesystem;

namespace {

// Removes a local file when it goes out of scope.
struct LocalTemp {
    std::string path;
    ~LocalTemp() {
        // The error_code form does not throw, as a destructor must not; a file already renamed
        // away by restoreBackup is simply not found.
        std::error_code ec;
        fs::remove(path, ec);
    }
};

DataTable& partTable(tempTeachData& td, TeachPart part) {
    switch (part) {
        case TeachPart::Frame:
            return td.get_dfFrm();
        case TeachPart::Tool:
            return td.get_dfTool();
        default:
            return td.get_dataFrame();
    }
}

}  // namespace

const DataTable& partTable(const TeachFrames& frames, TeachPart part) {
    switch (part) {
        case TeachPart::Frame:
            return frames.frame;
        case TeachPart::Tool:
            return frames.tool;
        default:
            return frames.teach;
    }
}

TeachBackups::TeachBackups(Teaching_data& transfer, BackupOptions options)
    : transfer_(transfer), options_(std::move(options)) {}

std::string TeachBackups::now() const {
    return options_.clock ? options_.clock() : localDateTime();
}

// Built from file_, which must be set before the first fetch. "job" and "history" give
// ".job.history", the same for each backup, so two fetches must not overlap.
std::string TeachBackups::temp(const char* kind) const {
    return transfer_.localPath("." + file_ + "." + kind);
}

TeachFrames TeachBackups::fetch(const std::string& remote) {
    // Declared before the transfer so that a partly fetched file is removed as well when fetchTo
    // throws.
    LocalTemp local{temp("history")};
    transfer_.fetchTo(remote, local.path);
    // Read as the working set reads it (typed columns, missing values filled), so what is
    // compared is what the teaching screen shows.
    try {
        tempTeachData opened(options_.useAux, local.path);
        return opened.codec().frames();
    } catch (const std::exception& e) {
        throw TransferError(remote + " does not open as a teach file: " + e.what());
    }
}

std::vector<BackupEntry> TeachBackups::list(const std::string& file) {
    std::vector<std::string> names = transfer_.listBackups(file);
    if (file != file_)
        versions_.clear();
    file_ = file;
    // The binary search needs the names in ascending order, as listBackups must return them.
    // Versions whose backup is gone from the listing are dropped; the rest stay and are not
    // fetched again.
    for (auto it = versions_.begin(); it != versions_.end();)
        it = std::binary_search(names.begin(), names.end(), it->first) ? std::next(it)
                                                                       : versions_.erase(it);
    names_ = std::move(names);
    current_.reset();
    currentError_.clear();
    try {
        current_ = fetch(file_);
    } catch (const TransferError& e) {
        currentError_ = e.what();
    }

    std::vector<BackupEntry> out;
    // Each backup is compared with the next newer one: with names a, b, c, first c against the
    // current file, then b against c, then a against b. If b cannot be read, neither b nor a gets
    // a count. The pointer is used after later insertions into versions_, so that container must
    // not move its elements.
    const TeachFrames* newer = current_ ? &*current_ : nullptr;
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
        const Version& v = version(*it);
        BackupEntry e;
        e.name = *it;
        e.time = backupTime(*it, file_);
        e.error = v.error;
        if (v.frames && newer)
            e.changedRecords = diffTeach(*v.frames, *newer).changedRecords();
        newer = v.frames ? &*v.frames : nullptr;
        out.push_back(std::move(e));
    }
    return out;
}

const TeachBackups::Version& TeachBackups::version(const std::string& name) {
    // Only a name of the last listing: nothing else ever becomes a path.
    if (!std::binary_search(names_.begin(), names_.end(), name))
        throw TransferError("\"" + name + "\" is not a backup of " + file_ + " on the controller");
    auto it = versions_.find(name);
    // A failed read is kept as well, as an entry with an error and no frames, so list() and
    // pointHistory can go on with the other backups.
    if (it == versions_.end()) {
        Version v;
        try {
            v.frames = fetch(std::string(Teaching_data::kBackupFolder) + "/" + name);
        } catch (const TransferError& e) {
            v.error = e.what();
        }
        it = versions_.emplace(name, std::move(v)).first;
    }
    return it->second;
}

const TeachFrames& TeachBackups::readable(const std::string& name) {
    const Version& v = version(name);
    if (!v.frames) {
        // A failed read is tried again next time: the connection may be back.
        const std::string why = v.error;
        // The text is copied first because erasing destroys the entry that v refers to.
        versions_.erase(name);
        throw TransferError(why);
    }
    return *v.frames;
}

TeachDiff TeachBackups::diff(const std::string& name) {
    const TeachFrames& backup = readable(name);
    if (!current_)
        throw TransferError("the current " + file_ + " could not be read: " + currentError_);
    return diffTeach(backup, *current_);
}

// out and frames run in parallel, newest first, with the current file at index 0. A null in frames
// means unreadable, while an empty row with frames present means that version lacks the record.
std::vector<PointVersion> TeachBackups::pointHistory(const RecordKey& key) {
    std::vector<PointVersion> out;
    std::vector<const TeachFrames*> frames;
    const auto add = [&](const std::string& backup, const TeachFrames* f) {
        PointVersion p;
        p.backup = backup;
        p.time = backup.empty() ? std::string() : backupTime(backup, file_);
        if (f) {
            const DataTable& t = partTable(*f, key.part);
            p.row = rowOf(t, key);
            if (p.row)
                for (const auto& c : t.columns())
                    if (!identityMember(key.part, c) && !isMissing(t.at(c, *p.row)))
                        p.values.emplace_back(c, t.at(c, *p.row));
        }
        out.push_back(std::move(p));
        frames.push_back(f);
    };
    add({}, current_ ? &*current_ : nullptr);
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
        const Version& v = version(*it);
        add(*it, v.frames ? &*v.frames : nullptr);
    }
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        PointVersion& p = out[i];
        const PointVersion& older = out[i + 1];
        if (!p.row || !frames[i + 1])
            continue;  // nothing to compare with where the older one could not be read
        // The older version was read but lacks the record, so the record is new here and its
        // values all count as changed.
        if (!older.row) {
            for (const auto& [m, v] : p.values)
                p.changed.push_back(m);
            continue;
        }
        for (const auto& c : memberChanges(key.part, partTable(*frames[i + 1], key.part),
                                           *older.row, partTable(*frames[i], key.part), *p.row))
            p.changed.push_back(c.member);
    }
    return out;
}

// Repeats while the retry callback agrees; without a callback there is one attempt. On failure
// out.error holds the last attempt's reason.
bool TeachBackups::store(const std::string& source, RestoreResult& out) {
    for (;;) {
        std::string error;
        if (transfer_.storeFrom(source, file_, error, out.backup)) {
            out.stored = true;
            out.error.clear();
            return true;
        }
        out.error = error;
        if (!options_.retry || !options_.retry(error))
            return false;
    }
}

void TeachBackups::history(const std::string& what, bool stored) {
    LOG_INFO("Teach Restore: {} {}", file_, what);
    if (options_.history)
        options_.history("restore [" + file_ + "] " + what + (stored ? " Success" : " Fail"),
                         now());
}

RestoreResult TeachBackups::restoreBackup(const std::string& name) {
    RestoreResult out;
    try {
        // A kept read error does not stop the restore here, because the file is fetched anew
        // below.
        version(name);  // the name must be one of the listing
    } catch (const TransferError& e) {
        out.error = e.what();
        return out;
    }
    LocalTemp source{temp("restore")};
    try {
        transfer_.fetchTo(std::string(Teaching_data::kBackupFolder) + "/" + name, source.path);
        tempTeachData check(options_.useAux, source.path);  // the pendant must open it again
    } catch (const std::exception& e) {
        out.error = "the backup " + name + " cannot be put back: " + e.what();
        LOG_WARNING(out.error);
        return out;
    }
    if (store(source.path, out)) {
        std::error_code ec;
        // The controller already has the file at this point, so a failed rename is only logged.
        fs::rename(source.path, transfer_.localPath(file_), ec);
        if (ec) {
            LOG_WARNING("the local copy of {} is not the restored file: {}", file_, ec.message());
        }
        // The kept current version is out of date now; list() reads it again.
        current_.reset();
    }
    history(name, out.stored);
    return out;
}

RestoreResult TeachBackups::restoreRecord(tempTeachData& td, const std::string& name,
                                          const RecordKey& key) {
    RestoreResult out;
    std::error_code ec;
    // Compares the files on disk rather than the path texts, so two spellings of one path match.
    // An error also yields false and refuses the restore.
    if (!fs::equivalent(td.codec().inputFile(), transfer_.localPath(file_), ec)) {
        out.error = "the open teach file is not " + file_;
        return out;
    }
    const TeachFrames* backup = nullptr;
    try {
        backup = &readable(name);
    } catch (const TransferError& e) {
        out.error = e.what();
        return out;
    }
    const DataTable& from = partTable(*backup, key.part);
    DataTable& into = partTable(td, key.part);
    const std::optional<std::size_t> src = rowOf(from, key);
    const std::optional<std::size_t> dst = rowOf(into, key);
    if (!src || !dst) {
        out.error = key.displayName() +
                    (dst ? " is not in the backup " + name : " is not in the current " + file_);
        return out;
    }
    // Edited as a copy, so a value that does not fit part way through leaves the open table as it
    // was.
    DataTable changed = into;
    try {
        for (const auto& c : from.columns()) {
            // A cell missing in the backup does not clear the present value, and columns the open
            // table lacks are not added.
            if (identityMember(key.part, c) || c == "DateTime" || !into.hasColumn(c) ||
                isMissing(from.at(c, *src)) || sameCell(from.at(c, *src), into.at(c, *dst)))
                continue;
            out.members.push_back({c, into.at(c, *dst), from.at(c, *src)});
            changed.set(c, *dst, from.at(c, *src));
        }
    } catch (const std::invalid_argument& e) {
        out.members.clear();
        out.error =
            key.displayName() + " of " + name + " does not fit the current file: " + e.what();
        return out;
    }
    if (out.members.empty()) {
        out.error = key.displayName() + " is already as in " + name;
        return out;
    }
    if (key.part == TeachPart::Teach && changed.hasColumn("DateTime"))
        changed.set("DateTime", *dst, Cell(now()));
    // The codec writes its own tables, so the change must be in place before writing; the former
    // table is kept to undo it if writing fails.
    const DataTable previous = into;
    into = std::move(changed);
    try {
        td.codec().writeDataFrame();
    } catch (const std::exception& e) {
        into = previous;
        out.members.clear();
        out.error = std::string("the teach file could not be written: ") + e.what();
        return out;
    }
    // From here the change stays in the table and the local file even if the upload fails;
    // out.stored tells the two cases apart. The current-record copy in td stays old until
    // setCurIndex is called.
    store(transfer_.localPath(file_), out);
    if (out.stored)
        current_.reset();
    history(key.displayName() + " from " + name, out.stored);
    return out;
}

}  // namespace pendant
