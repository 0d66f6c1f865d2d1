#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace pendant {

enum class DeviceForm { Pendant, Desktop };

// The language the screens are shown in; log and history lines stay English.
enum class Language { English, Korean };

struct Account {
    std::string name;
    std::string password;
};

// Seconds.
struct Timeouts {
    double connect = 3.0;         // TCP, SSH and FTP connection set-up
    double send = 3.0;            // writing one request
    double reply = 15.0;          // waiting for one command reply (saveparams is the slowest)
    double ssh = 10.0;            // one SSH command or SCP transfer
    double ftp = 10.0;            // one FTP transfer
    double linkFirstLine = 10.0;  // the link script's first output line
    double installer = 600.0;     // the software update's package installer, then it is ended
};

// Every configuration setting of the pendant. Secrets have no built-in value: they come
// from the settings file only.
struct Settings {
    std::string controllerAddress = "192.168.0.23";
    int commandPort = 12345;
    int sshPort = 22;
    int ftpPort = 21;
    std::string knownHosts = "known_hosts";

    std::string pendantAddress = "192.168.0.123";
    DeviceForm deviceForm = defaultDeviceForm();
    std::string pingProgram = "ping";
    Language language = Language::English;

    Account user{"m470usr", ""};
    Account root{"root", ""};

    std::string loginId;
    std::string userPassword;
    std::string engineerPassword;
    std::string expertPassword;

    // A/S information defaults: company, e-mail, phone, web address.
    std::string asCompany = "Robot Systems Co., Ltd.";
    std::string asEmail = "support@robot-systems.example";
    std::string asPhone = "+82-31-000-0000";
    std::string asSite = "www.robot-systems.example";

    // The software update's installer: program and arguments split at blanks; the package
    // path follows as one more argument. Run directly, never through a shell. The package's
    // helper checks the file and installs it unattended; the package's sudo rule lets the
    // unit's user run it (-n: a missing rule fails at once instead of asking a password).
    std::string installer = "sudo -n /usr/libexec/pendant/install-update";
    // Where the update's chooser lists packages: the board mounts a USB stick below it.
    std::string updateMedia = "/media/pi";

    Timeouts timeouts;

    // True only in the demo's and the tests' own settings: the controller is the virtual
    // one, the only kind that may be given the development stand-ins of the controller tools
    // (and only on a loopback address).
    bool virtualController = false;

    // The log: its level ("debug", "info", "warning", "error"), its file's size limit and
    // the number of old copies kept.
    std::string logLevel = "info";
    long long logFileBytes = 10485760;
    int logCopies = 5;

    // What a change of a taught point must exceed to be highlighted (the Replace question,
    // the program's history): millimetres for positions, degrees for orientations and joints.
    double highlightMillimetres = 10.0;
    double highlightDegrees = 5.0;

    // Set by load: what is wrong with the file short of refusing it (its access mode,
    // unknown sections and keys, a key given twice, a secret left out), one line each, for
    // the caller to log once the log is open.
    std::vector<std::string> warnings;
    // Set by load: the file it read, where the setting page keeps the language chosen.
    std::string file;

    static DeviceForm defaultDeviceForm();

    // Reads the settings file with the pendant's own INI rules (readIni): every value is
    // taken exactly as written. Absent keys keep their defaults, but the controller's
    // address and its three ports must be given, once each. A bad value throws SettingsError
    // naming the key and the value; so do a malformed line and a file that group or others
    // may write (checkFileMode). What is only doubtful goes to `warnings`.
    static Settings load(const std::string& path);

    // The file holds the passwords and decides where the pendant connects: throws
    // SettingsError when group or others may write it, and returns a warning when others may
    // read it (empty when neither), each naming the file and "chmod 600 FILE".
    static std::string checkFileMode(const std::string& path);

    // As load, but a missing file is first written with every default (secrets empty), so
    // an integrator finds every key to fill in.
    static Settings loadOrCreate(const std::string& path);

    // Writes every key with the values of `s` (mode 0600, replacing the file), quoted where
    // iniValueText says; a value that cannot be written (a line end) throws SettingsError.
    static void write(const Settings& s, const std::string& path);

    // Sets one key ("section/key") in the file and leaves every other line as it was
    // (comments, order, the other values): the setting page's language switch. The key's
    // last line takes the value, or the key is added at the end of its section (the
    // section at the end of the file). Throws SettingsError when the file cannot be read or
    // written, or the value cannot be written (iniValueText).
    static void writeKey(const std::string& path, const std::string& key, const std::string& value);
};

// One `key=value` line of a settings file.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    int line = 0;
    int sectionLine = 0;  // of its "[section]", 0 before any
};
// The settings file's rules. Lines are "[section]", "key=value", comments starting with ";"
// or "#", or blank; blanks around each are ignored and so are CR line ends. The value is
// everything after the first "=", blanks at both ends removed, every other character (";",
// ",", "\", "#", quotes, any UTF-8) taken as written. A value that begins and ends with a
// double quote loses the quotes, and inside them \" stands for a quote and \\ for a
// backslash (any other backslash stands for itself): the way to keep blanks at its ends.
// Throws SettingsError naming the line for any other line.
std::vector<IniEntry> readIni(const std::string& text, const std::string& fileName);
// How write puts a value after "=": as it stands, or quoted when it has blanks at its ends
// or begins with a double quote. Throws SettingsError for a line end or a NUL in it.
std::string iniValueText(const std::string& value);

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const char* deviceFormName(DeviceForm f);
// "en" or "ko", as the settings file names the language.
const char* languageCode(Language l);

// The process-wide settings: set once by the entry before any thread starts.
const Settings& settings();
void setSettings(const Settings& s);
// The highlight limits chosen on the settings page. Main thread: only the main thread reads
// these two values, so the other threads' reads of the settings are not disturbed.
void setHighlightLimits(double millimetres, double degrees);

// True for an IPv4 literal or a host name (RFC 1123 labels).
bool isValidHostOrAddress(const std::string& text);

}  // namespace pendant
