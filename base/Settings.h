#pragma once

#include <stdexcept>
#include <string>

namespace pendant {

enum class DeviceForm { Pendant, Desktop };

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
    // path follows as one more argument. Run directly, never through a shell.
    std::string installer = "sudo dpkg -i --force-overwrite";

    Timeouts timeouts;

    // Set by load: what is wrong with the file's access mode short of refusing it, for the
    // caller to log once the log is open.
    std::string fileWarning;

    static DeviceForm defaultDeviceForm();

    // Reads an INI file. Keys that are absent keep their defaults; a bad value throws
    // SettingsError naming the key and the value. A file that group or others may write is
    // refused (checkFileMode).
    static Settings load(const std::string& path);

    // The file holds the passwords and decides where the pendant connects: throws
    // SettingsError when group or others may write it, and returns a warning when others may
    // read it (empty when neither), each naming the file and "chmod 600 FILE".
    static std::string checkFileMode(const std::string& path);

    // As load, but a missing file is first written with every default (secrets empty), so
    // an integrator finds every key to fill in.
    static Settings loadOrCreate(const std::string& path);

    // Writes every key with the values of `s` (mode 0600, replacing the file).
    static void write(const Settings& s, const std::string& path);
};

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const char* deviceFormName(DeviceForm f);

// The process-wide settings: set once by the entry before any thread starts.
const Settings& settings();
void setSettings(const Settings& s);

// True for an IPv4 literal or a host name (RFC 1123 labels).
bool isValidHostOrAddress(const std::string& text);

}  // namespace pendant
