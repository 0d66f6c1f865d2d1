#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "teach/TeachJson.h"

namespace pendant {

// A failed pre-processor run or teach file fetch; the text is for the operator.
class TransferError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The pendant clock as "YYYY-MM-DD HH:MM:SS". The main window passes RTC1307_TimeRead;
// localClockText (the computer's local time) is the default.
using ClockReader = std::function<std::string()>;
std::string localClockText();

// "2021-03-05 14:07:09" gives "20210305_140709"; any other form throws TransferError.
std::string backupStamp(const std::string& clockText);

// The backup name of `file` for the stamp "YYYYMMDD_HHMMSS" that no name in `taken` has: the
// stamp itself, or the first later second that is free, so two stores within one second keep
// two backups (in the order they were made).
std::string freeBackupName(const std::vector<std::string>& taken, const std::string& file,
                           const std::string& stamp);

// The backups of `file` in a listing of the backup folder (names file_YYYYMMDD_HHMMSS)
// that must go so that at most `keep` remain, oldest first. Backups of other files, also
// of files whose names contain `file`, are never among them.
std::vector<std::string> backupsToDelete(const std::vector<std::string>& names,
                                         const std::string& file, std::size_t keep = 50);

// The backups of `file` in a listing of the backup folder, oldest first: the names
// file_YYYYMMDD_HHMMSS and nothing else, so a name taken from a listing is one plain name in
// the backup folder.
std::vector<std::string> backupsOf(const std::vector<std::string>& names, const std::string& file);
// "pick_20210305_140709" of "pick" gives "2021-03-05 14:07:09"; empty when the name is not a
// backup of `file`.
std::string backupTime(const std::string& name, const std::string& file);

// The pre-processor's result code: the first comma-separated field of the first output
// line, without line ends and tabs, as an integer. Throws TransferError otherwise.
int preprocessorCode(const std::string& output);

struct TransferOptions {
    std::string homeFolder;         // on the controller; empty: "/home/" + the user account
    std::string localFolder = ".";  // where local copies live: the working folder
    std::chrono::milliseconds preprocessorWait{1000};  // after the pre-processor run
    std::chrono::milliseconds storeWait{1000};         // after retrieving a teach file
    ClockReader clock = localClockText;                // for backup names
    std::size_t backupsKept = 50;
    // A fetched teach file larger than this is refused before it is parsed (the
    // pre-processor's limit of 100 values keeps real ones far below it).
    std::uintmax_t maxTeachFileBytes = 16u << 20;
};

// Teach file transfer between the controller and the pendant's local copies, over one kept
// SSH session and one kept FTP connection (user account, FTP working folder = home).
// All calls block the calling thread for as long as the controller takes.
class Teaching_data {
  public:
    using Document = Json;

    // Opens both connections; throws HostError when either fails (a host key that is
    // unknown or changed among them).
    explicit Teaching_data(const Settings& s = settings(), TransferOptions options = {});

    // Runs the controller's pre-processor on a program (name without ".py") and returns
    // its result code (3001: teach file made). Throws TransferError when SSH fails or the
    // output holds no result code.
    int pre_processor(const std::string& program);

    // Fetches the controller's teach file `file` into the local copy of that name and
    // returns it parsed by the teach file codec (NaN tokens allowed). Throws TransferError
    // when the fetch or the parse fails, or the file is larger than maxTeachFileBytes.
    Document Json_Store(const std::string& file);

    // Stores the local copy of `file` on the controller, moving the controller's previous
    // file to "backup_teachdata/<file>_<YYYYMMDD>_<HHMMSS>" and keeping at most 50 backups
    // of it. The new file goes up under a temporary name first and is renamed into place
    // last, so any failure leaves the controller with a current file (old or new). Never
    // throws: failures are logged and give false.
    bool Json_Update(const std::string& file);
    // The same; on failure `error` says at which step and why.
    bool Json_Update(const std::string& file, std::string& error);
    // The same; on success `backup` is the name the previous file has in the backup folder
    // (empty when the controller had none).
    bool Json_Update(const std::string& file, std::string& error, std::string& backup);
    // The same with the content of another local file (a backup being put back): the
    // controller's `file` becomes `source` after its own backup; the local copy is untouched.
    bool storeFrom(const std::string& source, const std::string& file, std::string& error,
                   std::string& backup);

    // The names of the backups of `file` on the controller, oldest first (backupsOf); none
    // when there is no backup folder. Throws TransferError when the listing fails.
    std::vector<std::string> listBackups(const std::string& file);
    // Retrieves the controller's `remote` (a path relative to the home folder) into
    // `localPath`. Throws TransferError.
    void fetchTo(const std::string& remote, const std::string& localPath);

    // The kept FTP connection, shared with the state poller (each operation takes the
    // client's lock).
    FtpClient& ftp() { return ftp_; }
    SshSession& ssh() { return ssh_; }

    std::string localPath(const std::string& file) const;
    const std::string& homeFolder() const { return home_; }

    static constexpr const char* kBackupFolder = "backup_teachdata";

  private:
    TransferOptions options_;
    std::string home_;
    SshSession ssh_;
    FtpClient ftp_;
};

}  // namespace pendant
