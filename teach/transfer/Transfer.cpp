/*
 * Moves teach files between the controller and the local folder over one SSH session and one FTP
 * connection, and keeps dated backups of the files it replaces. The free functions turn a clock
 * text into a stamp, a stamp into an unused backup name, and a folder listing into the sorted
 * backups of one file. A store uploads under a temporary name, moves the current file into the
 * backup folder, renames the new one into place and then deletes surplus backups, holding the FTP
 * client throughout. Fetches and listings turn HostError into TransferError, while stores report
 * failure through their return value and error text.
 */
#include "teach/transfer/Transfer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "base/Log.h"
#include "controller/host/ShellQuote.h"
#include "teach/VerkaTeachFile.h"
#include "teach/WorkingSet.h"

namespace pendant {

namespace {

const char* const kPreprocessor = "python /opt/m470/tools/preprocessor.py";

// True when the n characters from `at` are all decimal digits. The length test comes first, so a
// text that is too short gives false instead of being read past its end.
bool isDigits(const std::string& s, std::size_t at, std::size_t n) {
    if (at + n > s.size())
        return false;
    return std::all_of(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + n),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A teach file name becomes a local path and a controller path: it must stay one name.
void checkFileName(const std::string& file) {
    // The explicit length 5 puts the NUL character into the searched set; without it the literal
    // would end there. Slashes would lead into another folder, and a line end would break the FTP
    // command that carries the name.
    if (file.empty() || file == "." || file == ".." ||
        file.find_first_of(std::string("/\\\r\n\0", 5)) != std::string::npos)
        throw TransferError("\"" + file + "\" is not a usable teach file name");
}

}  // namespace

std::string localClockText() {
    return localDateTime();
}

std::string backupStamp(const std::string& c) {
    // The size test must stay first, because the single-character checks after it index up to
    // position 16. Only digits and separators are checked, not whether a month or an hour is in
    // range.
    const bool ok = c.size() >= 19 && isDigits(c, 0, 4) && c[4] == '-' && isDigits(c, 5, 2) &&
                    c[7] == '-' && isDigits(c, 8, 2) && c[10] == ' ' && isDigits(c, 11, 2) &&
                    c[13] == ':' && isDigits(c, 14, 2) && c[16] == ':' && isDigits(c, 17, 2);
    if (!ok)
        throw TransferError("the pendant clock gave \"" + c + "\", not YYYY-MM-DD HH:MM:SS");
    return c.substr(0, 4) + c.substr(5, 2) + c.substr(8, 2) + "_" + c.substr(11, 2) +
           c.substr(14, 2) + c.substr(17, 2);
}

std::string freeBackupName(const std::vector<std::string>& taken, const std::string& file,
                           const std::string& stamp) {
    // Zero-initialised so that the fields not set below, such as the daylight-saving flag, hold
    // defined values when the calendar conversion reads them.
    std::tm t{};
    const bool ok =
        stamp.size() == 15 && isDigits(stamp, 0, 8) && stamp[8] == '_' && isDigits(stamp, 9, 6);
    if (!ok)
        throw TransferError("\"" + stamp + "\" is not a backup stamp YYYYMMDD_HHMMSS");
    // std::tm counts years from 1900 and months from 0, so "20210305" gives tm_year 121, tm_mon 2
    // and tm_mday 5.
    t.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
    t.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
    t.tm_mday = std::stoi(stamp.substr(6, 2));
    t.tm_hour = std::stoi(stamp.substr(9, 2));
    t.tm_min = std::stoi(stamp.substr(11, 2));
    t.tm_sec = std::stoi(stamp.substr(13, 2));
    // Calendar arithmetic in UTC: no daylight-saving hour is skipped or doubled.
    std::time_t when = ::timegm(&t);
    std::string name = file + "_" + stamp;
    // Each round moves one second on, with carries through minute, day and year: if
    // "pick_20261231_235959" is taken, "pick_20270101_000000" is tried next. The first try uses
    // the stamp as given, so an empty `taken` returns it unchanged.
    while (std::find(taken.begin(), taken.end(), name) != taken.end()) {
        ++when;
        std::tm next{};
        ::gmtime_r(&when, &next);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &next);
        name = file + "_" + text;
    }
    return name;
}

namespace {

// The exact length keeps files with a common beginning apart. The suffix "_YYYYMMDD_HHMMSS" has 16
// characters, so a backup of "pick" has 20; "pick_2_20210305_140709" has 22 and belongs to
// "pick_2", not to "pick".
bool isBackupOf(const std::string& name, const std::string& file) {
    const std::size_t n = file.size();
    return !file.empty() && name.size() == n + 16 && name.compare(0, n, file) == 0 &&
           name[n] == '_' && isDigits(name, n + 1, 8) && name[n + 9] == '_' &&
           isDigits(name, n + 10, 6);
}

}  // namespace

std::vector<std::string> backupsOf(const std::vector<std::string>& names, const std::string& file) {
    std::vector<std::string> mine;
    for (const auto& name : names)
        if (isBackupOf(name, file))
            mine.push_back(name);
    // The names share one prefix and have fixed-width digits from year down to second, so text
    // order is also time order. std::unique removes only neighbouring duplicates and therefore
    // needs the sort first.
    std::sort(mine.begin(), mine.end());
    mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
    return mine;
}

std::string backupTime(const std::string& name, const std::string& file) {
    if (!isBackupOf(name, file))
        return {};
    // What remains is "20210305_140709"; the time digits start at 9 because position 8 holds the
    // underscore.
    const std::string s = name.substr(file.size() + 1);
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) +
           ":" + s.substr(11, 2) + ":" + s.substr(13, 2);
}

std::vector<std::string> backupsToDelete(const std::vector<std::string>& names,
                                         const std::string& file, std::size_t keep) {
    std::vector<std::string> mine = backupsOf(names, file);
    // This test also protects the subtraction below, which is unsigned and would wrap to a huge
    // size if fewer than `keep` names existed.
    if (mine.size() <= keep)
        return {};
    // Cutting the tail drops the newest names from the list and so spares them. With 52 backups
    // and keep 50, the list shrinks to the 2 oldest, which are the ones to delete.
    mine.resize(mine.size() - keep);
    return mine;
}

int preprocessorCode(const std::string& output) {
    // Without a line end, find gives npos and the whole output counts as the first line; the same
    // holds for a missing comma below. "3001,done\r\n" thus leaves the field "3001".
    const std::string line = output.substr(0, output.find('\n'));
    std::string field = line.substr(0, line.find(','));
    field.erase(std::remove_if(field.begin(), field.end(),
                               [](char c) { return c == '\r' || c == '\n' || c == '\t'; }),
                field.end());
    const char* begin = field.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise reject a good code.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // Spaces after the number are skipped here, as strtol itself skips only leading ones; anything
    // else left over makes the field invalid.
    while (end != nullptr && *end == ' ')
        ++end;
    // `end == begin` means that no digit was read. The INT_MIN and INT_MAX tests matter where long
    // is wider than int, since the cast below would otherwise change the value.
    if (field.empty() || end == begin || *end != '\0' || errno == ERANGE || v < INT_MIN ||
        v > INT_MAX)
        throw TransferError("the pre-processor answered \"" + line + "\", not a result code");
    return static_cast<int>(v);
}

// `home_` reads `options_`, not the moved-from parameter, and so relies on `options_` being
// declared before it in the class. Changing the member order would read an unconstructed object.
Teaching_data::Teaching_data(const Settings& s, TransferOptions options)
    : options_(std::move(options)),
      home_(options_.homeFolder.empty() ? "/home/" + s.user.name : options_.homeFolder),
      ftp_(FtpEndpoint::user(s)) {
    ssh_.connect(SshEndpoint::user(s));
    ftp_.connect(home_);
}

std::string Teaching_data::localPath(const std::string& file) const {
    return options_.localFolder + "/" + file;
}

int Teaching_data::pre_processor(const std::string& program) {
    LOG_INFO("Teaching Data-{}", program);
    std::string out;
    // The wait is served after a failed run as well as a good one. Only the captured output
    // decides the result, through preprocessorCode.
    try {
        out = ssh_.exec(shellCommand(kPreprocessor, {program})).out;
    } catch (const HostError& e) {
        LOG_INFO(e.what());
        std::this_thread::sleep_for(options_.preprocessorWait);
        throw TransferError(std::string("the pre-processor could not run: ") + e.what());
    }
    std::this_thread::sleep_for(options_.preprocessorWait);
    return preprocessorCode(out);
}

Teaching_data::Document Teaching_data::Json_Store(const std::string& file) {
    checkFileName(file);
    const std::string local = localPath(file);
    try {
        // The bare name is resolved against the FTP working folder, which the constructor and
        // storeFrom set to the home folder. The local copy is written here, before the size and
        // the content are checked.
        ftp_.retrieve(file, local);
    } catch (const HostError& e) {
        LOG_WARNING(e.what());
        throw TransferError(e.what());
    }
    std::this_thread::sleep_for(options_.storeWait);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(local, ec);
    // A file exactly at the limit passes. If the size cannot be read, this check is skipped and
    // the codec's own reading decides.
    if (!ec && size > options_.maxTeachFileBytes) {
        const std::string why = "the teach file " + file + " from the controller is " +
                                std::to_string(size) + " bytes, more than the " +
                                std::to_string(options_.maxTeachFileBytes) +
                                " a teach file may have";
        LOG_WARNING(why);
        throw TransferError(why);
    }
    try {
        VerkaTeachFile codec(UseAuxSource{}, local);
        return codec.readDict();
    } catch (const VTP_Error& e) {
        const std::string why = "the teach file " + file + " from the controller: " + e.what();
        LOG_WARNING(why);
        throw TransferError(why);
    }
}

bool Teaching_data::Json_Update(const std::string& file) {
    std::string error;
    return Json_Update(file, error);
}

bool Teaching_data::Json_Update(const std::string& file, std::string& error) {
    std::string backupName;
    return Json_Update(file, error, backupName);
}

bool Teaching_data::Json_Update(const std::string& file, std::string& error,
                                std::string& backupName) {
    return storeFrom(localPath(file), file, error, backupName);
}

std::vector<std::string> Teaching_data::listBackups(const std::string& file) {
    checkFileName(file);
    try {
        // The home folder is listed first so that a controller without a backup folder gives an
        // empty list instead of a failed listing.
        const std::vector<std::string> home = ftp_.listNames(home_);
        if (std::find(home.begin(), home.end(), kBackupFolder) == home.end())
            return {};
        return backupsOf(ftp_.listNames(home_ + "/" + kBackupFolder), file);
    } catch (const HostError& e) {
        LOG_WARNING(e.what());
        throw TransferError(e.what());
    }
}

void Teaching_data::fetchTo(const std::string& remote, const std::string& localPath) {
    try {
        // The full path makes this independent of the FTP working folder.
        ftp_.retrieve(home_ + "/" + remote, localPath);
    } catch (const HostError& e) {
        LOG_WARNING(e.what());
        throw TransferError(e.what());
    }
}

// Runs the store as a sequence of named steps; the outer handler puts the current `step` into the
// error text, so `step` must be updated before the call it describes.
bool Teaching_data::storeFrom(const std::string& local, const std::string& file, std::string& error,
                              std::string& backupName) {
    backupName.clear();
    std::string step = "checking the name";
    try {
        checkFileName(file);
        const std::string temp = "." + file + ".new";
        const std::string backupDir = home_ + "/" + kBackupFolder;
        // The poller's jog settings fetch waits until the whole sequence is done.
        auto lock = ftp_.hold();

        step = "setting the working folder";
        // The temporary name, the file name and the backup path used below are relative, so the
        // working folder has to be home before any of them is used.
        ftp_.setFolder(home_ + "/");
        step = "reading the pendant clock";
        // The clock is read before the upload, so an unusable clock text ends the store while the
        // controller's files are still unchanged.
        const std::string stamp = backupStamp(options_.clock());
        std::string backup;

        LOG_INFO("TeachingData {}", file);
        step = "storing the new copy";
        ftp_.store(local, temp);
        // Until the rename into place succeeds the controller's current file is untouched
        // (or back in place), so the temporary copy can go.
        const auto dropTemp = [&] {
            // A failed removal is swallowed, so that the error which led here remains the one
            // reported.
            try {
                ftp_.remove(temp);
            } catch (const HostError&) {
            }
        };

        bool hasCurrent = false;
        try {
            step = "listing the home folder";
            const std::vector<std::string> home = ftp_.listNames();
            hasCurrent = std::find(home.begin(), home.end(), file) != home.end();
            std::vector<std::string> taken;
            // A newly made folder holds no names, so `taken` stays empty and the stamp is used as
            // it is.
            if (std::find(home.begin(), home.end(), kBackupFolder) == home.end()) {
                step = "making the backup folder";
                ftp_.makeFolder(kBackupFolder);
            } else if (hasCurrent) {
                step = "listing the backup folder";
                taken = ftp_.listNames(backupDir);
            }
            if (hasCurrent) {
                backupName = freeBackupName(taken, file, stamp);
                backup = std::string(kBackupFolder) + "/" + backupName;
                step = "moving the current file to its backup";
                ftp_.rename(file, backup);
            }
        } catch (...) {
            dropTemp();
            throw;
        }

        step = "putting the new file in place";
        try {
            ftp_.rename(temp, file);
        } catch (const HostError&) {
            // With no previous file there is nothing to move back, so this counts as restored.
            // Otherwise the name is vacant after the first rename, and the backup must return to
            // it.
            bool restored = !hasCurrent;
            if (hasCurrent) {
                try {
                    ftp_.rename(backup, file);
                    restored = true;
                } catch (const HostError& e) {
                    LOG_WARNING("Teaching data: the previous " + file + " stays as " + backup +
                                " and the new one as " + temp + ": " + e.what());
                }
            }
            // If the move back failed, the temporary copy is kept, and the warning above names
            // both places where the contents can be found.
            if (restored)
                dropTemp();
            throw;
        }

        // The new file is already in place, so a HostError while deleting old backups is only
        // logged and the store still succeeds.
        try {
            for (const auto& old :
                 backupsToDelete(ftp_.listNames(backupDir), file, options_.backupsKept))
                ftp_.remove(backupDir + "/" + old);
        } catch (const HostError& e) {
            LOG_WARNING("Teaching data: old backups of " + file + " not deleted: " + e.what());
        }
        return true;
    } catch (const std::exception& e) {
        // The name may have been set before the failing step, so it is cleared again to avoid
        // reporting a backup for a failed store.
        backupName.clear();
        error = "failed while " + step + ": " + e.what();
        LOG_WARNING("Teaching data update of " + file + " " + error);
        return false;
    }
}

}  // namespace pendant
