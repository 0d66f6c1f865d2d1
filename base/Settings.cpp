/*
 * Reads, checks and writes the INI file behind the program's settings, and holds the copy in use.
 * Loading begins with a default Settings object; each reader passes the current field value as the
 * fallback, so an absent key keeps its default, and a bad value throws SettingsError. The result
 * is only returned: it becomes current when passed to setSettings. Keys and form names must agree
 * between load and write, or a saved value would not be read back.
 */
#include "base/Settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <regex>

namespace pendant {

namespace {

// Holds the built-in defaults until setSettings is called.
Settings gSettings;

// The message quotes the value. Passwords are read with readText, which never calls this, so they
// stay out of the error text.
[[noreturn]] void bad(const QString& key, const QString& value, const char* why) {
    throw SettingsError("settings: bad value for " + key.toStdString() + ": \"" +
                        value.toStdString() + "\" (" + why + ")");
}

// QSettings turns an unquoted value holding commas into a list; a setting is always one text.
QString text(const QSettings& ini, const QString& key, const std::string& def) {
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return QString::fromStdString(def);
    // An unquoted 1,2 arrives as two pieces and is returned as "1, 2".
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(", ");
    return v.toString();
}

// Takes the text untrimmed and unchecked, so blanks in a password count and an empty value is
// accepted.
void readText(const QSettings& ini, const QString& key, std::string& out) {
    out = text(ini, key, out).toStdString();
}

void readPort(const QSettings& ini, const QString& key, int& out) {
    const QString v = text(ini, key, std::to_string(out)).trimmed();
    bool ok = false;
    // Base 10 only: "0x50" fails, as does a number too large for int. The range test then refuses
    // 0 and 65536.
    const int port = v.toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        bad(key, v, "a port number from 1 to 65535");
    out = port;
}

void readHost(const QSettings& ini, const QString& key, std::string& out) {
    const QString v = text(ini, key, out).trimmed();
    // A default taken for an absent key passes through this check too.
    if (!isValidHostOrAddress(v.toStdString()))
        bad(key, v, "an IPv4 address or a host name");
    out = v.toStdString();
}

void readSeconds(const QSettings& ini, const QString& key, double& out) {
    const QString v = text(ini, key, std::to_string(out)).trimmed();
    bool ok = false;
    const double s = v.toDouble(&ok);
    // Written as !(s > 0.0) so that NaN, for which every comparison is false, is refused as well;
    // infinity fails the upper limit.
    if (!ok || !(s > 0.0) || s > 3600.0)
        bad(key, v, "seconds, more than 0 and at most 3600");
    out = s;
}

}  // namespace

DeviceForm Settings::defaultDeviceForm() {
#ifdef __linux__
    return DeviceForm::Pendant;
#else
    return DeviceForm::Desktop;
#endif
}

// load compares against these same names, and also uses them as the fallback text for an absent
// key.
const char* deviceFormName(DeviceForm f) {
    return f == DeviceForm::Pendant ? "pendant" : "desktop";
}

bool isValidHostOrAddress(const std::string& t) {
    static const std::regex ipv4(
        R"(^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$)");
    // One label is 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with a hyphen.
    static const std::regex label(R"(^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$)");
    static const std::regex dotted(R"(^[0-9.]+$)");
    if (t.empty() || t.size() > 253)
        return false;
    if (std::regex_match(t, dotted))
        return std::regex_match(t, ipv4);
    size_t start = 0;
    while (true) {
        const size_t dot = t.find('.', start);
        const std::string part =
            t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part fails the label pattern, which rejects "a..b" and a trailing dot.
        if (!std::regex_match(part, label))
            return false;
        if (dot == std::string::npos)
            return true;
        start = dot + 1;
    }
}

// Throws when group or others can write, returns a warning when others can read, and otherwise
// returns an empty string. So 0664 throws, 0644 warns, and 0640 passes silently because group
// reading is not tested.
std::string Settings::checkFileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};  // load names a missing file
    const std::string fix = "chmod 600 " + path;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw SettingsError("settings: " + path +
                            " is writable by other users, who could change where the pendant "
                            "connects and with which passwords; the pendant does not start "
                            "until it is fixed with: " +
                            fix);
    if ((st.st_mode & S_IROTH) != 0)
        return "settings: " + path +
               " is readable by every user and holds the controller passwords; fix it with: " + fix;
    return {};
}

Settings Settings::load(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        throw SettingsError("settings: file not found: " + path);
    // Done before parsing, so a file refused for its mode is never read for settings. The warning
    // is kept aside and stored in the result at the end.
    const std::string modeWarning = checkFileMode(path);
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw SettingsError("settings: cannot read " + path + " (not an INI file)");

    Settings s;
    readHost(ini, "controller/address", s.controllerAddress);
    readPort(ini, "controller/command_port", s.commandPort);
    readPort(ini, "controller/ssh_port", s.sshPort);
    readPort(ini, "controller/ftp_port", s.ftpPort);
    readText(ini, "controller/known_hosts", s.knownHosts);

    readHost(ini, "pendant/address", s.pendantAddress);
    const QString form = text(ini, "pendant/device_form", deviceFormName(s.deviceForm)).trimmed();
    // The match is case-sensitive after trimming; "Pendant" is an error and does not fall back to
    // the default.
    if (form == "pendant")
        s.deviceForm = DeviceForm::Pendant;
    else if (form == "desktop")
        s.deviceForm = DeviceForm::Desktop;
    else
        bad("pendant/device_form", form, "pendant or desktop");
    readText(ini, "pendant/ping_program", s.pingProgram);

    readText(ini, "accounts/user_name", s.user.name);
    readText(ini, "accounts/user_password", s.user.password);
    readText(ini, "accounts/root_name", s.root.name);
    readText(ini, "accounts/root_password", s.root.password);

    readText(ini, "login/id", s.loginId);
    readText(ini, "login/user_password", s.userPassword);
    readText(ini, "login/engineer_password", s.engineerPassword);
    readText(ini, "login/expert_password", s.expertPassword);

    readText(ini, "service/company", s.asCompany);
    readText(ini, "service/email", s.asEmail);
    readText(ini, "service/phone", s.asPhone);
    readText(ini, "service/site", s.asSite);

    readSeconds(ini, "timeouts/connect", s.timeouts.connect);
    readSeconds(ini, "timeouts/send", s.timeouts.send);
    readSeconds(ini, "timeouts/reply", s.timeouts.reply);
    readSeconds(ini, "timeouts/ssh", s.timeouts.ssh);
    readSeconds(ini, "timeouts/ftp", s.timeouts.ftp);
    readSeconds(ini, "timeouts/link_first_line", s.timeouts.linkFirstLine);
    readSeconds(ini, "timeouts/installer", s.timeouts.installer);
    readText(ini, "update/installer", s.installer);
    // Trimming serves only this test, which also catches a value of blanks; the stored text keeps
    // its spacing.
    if (QString::fromStdString(s.installer).trimmed().isEmpty())
        bad("update/installer", QString(), "a program and its arguments");
    s.fileWarning = modeWarning;
    return s;
}

Settings Settings::loadOrCreate(const std::string& path) {
    // Defaults are written only if nothing exists at the path, then read back through the same
    // checks as any other file. A directory there counts as existing and makes load throw.
    if (!QFileInfo::exists(QString::fromStdString(path)))
        write(Settings{}, path);
    return load(path);
}

void Settings::write(const Settings& s, const std::string& path) {
    const QString file = QString::fromStdString(path);
    // The file holds passwords: it never exists with wider permissions than 0600.
    const mode_t old = ::umask(077);
    {
        QSettings ini(file, QSettings::IniFormat);
        // Drops keys left from an earlier file, so only those set below remain.
        ini.clear();
        auto put = [&ini](const char* key, const std::string& v) {
            ini.setValue(key, QString::fromStdString(v));
        };
        // Stores plain text with up to six significant digits: 2.5 becomes "2.5" and 1234.567
        // becomes "1234.57".
        auto num = [&ini](const char* key, double v) { ini.setValue(key, QString::number(v)); };
        put("controller/address", s.controllerAddress);
        ini.setValue("controller/command_port", s.commandPort);
        ini.setValue("controller/ssh_port", s.sshPort);
        ini.setValue("controller/ftp_port", s.ftpPort);
        put("controller/known_hosts", s.knownHosts);
        put("pendant/address", s.pendantAddress);
        put("pendant/device_form", deviceFormName(s.deviceForm));
        put("pendant/ping_program", s.pingProgram);
        put("accounts/user_name", s.user.name);
        put("accounts/user_password", s.user.password);
        put("accounts/root_name", s.root.name);
        put("accounts/root_password", s.root.password);
        put("login/id", s.loginId);
        put("login/user_password", s.userPassword);
        put("login/engineer_password", s.engineerPassword);
        put("login/expert_password", s.expertPassword);
        put("service/company", s.asCompany);
        put("service/email", s.asEmail);
        put("service/phone", s.asPhone);
        put("service/site", s.asSite);
        num("timeouts/connect", s.timeouts.connect);
        num("timeouts/send", s.timeouts.send);
        num("timeouts/reply", s.timeouts.reply);
        num("timeouts/ssh", s.timeouts.ssh);
        num("timeouts/ftp", s.timeouts.ftp);
        num("timeouts/link_first_line", s.timeouts.linkFirstLine);
        num("timeouts/installer", s.timeouts.installer);
        put("update/installer", s.installer);
        // setValue changes only memory. Syncing here forces the write, so the status below tells
        // whether it worked.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            ::umask(old);
            throw SettingsError("settings: cannot write " + path);
        }
    }
    ::umask(old);
    // The umask affects only newly created files; this also narrows one that already existed with
    // a wider mode.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// The reference is to the live object, so a caller that keeps it sees later changes.
const Settings& settings() {
    return gSettings;
}

// Neither this nor settings() locks, so no other thread may be reading during the assignment.
void setSettings(const Settings& s) {
    gSettings = s;
}

}  // namespace pendant
