/*
 * Reads, checks and writes the pendant's INI file and keeps the settings in force in memory. On
 * the way in, load takes the entries from readIni, sorts them against the table kKeys into a map
 * by "section/key", and hands that map to one typed reader per field. What makes the file unusable
 * throws SettingsError; lesser problems gather as texts in the result's warnings. On the way out,
 * write produces a whole file and writeKey changes one line of an existing one, both through
 * iniValueText and writePrivate. Loading does not put anything in force: that takes setSettings.
 */
#include "base/Settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "base/Log.h"

namespace pendant {

namespace {

// Holds the defaults until setSettings is called. settings() hands out a reference to this very
// object, so later changes show through references taken earlier.
Settings gSettings;

// How a key of the file is treated when it is absent or given twice.
enum class Need {
    Optional,  // the default serves; twice: a warning, the last value is taken
    Required,  // where the pendant connects: absent or twice, the file is refused
    Secret     // no default that works: absent, a warning
};

struct KeySpec {
    const char* name;
    Need need;
};

// A key missing from this table is reported as unknown and its value dropped, even if load has a
// reader for it. A new key therefore needs an entry here, a reader in load and a line in write.
const KeySpec kKeys[] = {
    {"controller/address", Need::Required},
    {"controller/command_port", Need::Required},
    {"controller/ssh_port", Need::Required},
    {"controller/ftp_port", Need::Required},
    {"controller/known_hosts", Need::Optional},
    {"controller/virtual", Need::Optional},
    {"pendant/address", Need::Optional},
    {"pendant/device_form", Need::Optional},
    {"pendant/ping_program", Need::Optional},
    {"pendant/language", Need::Optional},
    {"accounts/user_name", Need::Optional},
    {"accounts/user_password", Need::Secret},
    {"accounts/root_name", Need::Optional},
    {"accounts/root_password", Need::Secret},
    {"login/id", Need::Secret},
    {"login/user_password", Need::Secret},
    {"login/engineer_password", Need::Secret},
    {"login/expert_password", Need::Secret},
    {"service/company", Need::Optional},
    {"service/email", Need::Optional},
    {"service/phone", Need::Optional},
    {"service/site", Need::Optional},
    {"timeouts/connect", Need::Optional},
    {"timeouts/send", Need::Optional},
    {"timeouts/reply", Need::Optional},
    {"timeouts/ssh", Need::Optional},
    {"timeouts/ftp", Need::Optional},
    {"timeouts/link_first_line", Need::Optional},
    {"timeouts/installer", Need::Optional},
    {"update/installer", Need::Optional},
    {"update/media", Need::Optional},
    {"log/level", Need::Optional},
    {"log/file_bytes", Need::Optional},
    {"log/copies", Need::Optional},
    {"teach/highlight_mm", Need::Optional},
    {"teach/highlight_degrees", Need::Optional},
};

const KeySpec* findKey(const std::string& name) {
    for (const KeySpec& k : kKeys)
        if (name == k.name)
            return &k;
    return nullptr;
}

// The slash is part of the comparison, so that [log] is not taken as known merely because
// "login/id" starts with the same letters.
bool knownSection(const std::string& section) {
    for (const KeySpec& k : kKeys)
        if (std::string(k.name).compare(0, section.size() + 1, section + "/") == 0)
            return true;
    return false;
}

// Counts the single-character insertions, deletions and replacements that turn `a` into `b`;
// "adress" and "address" are 1 apart. One row of the usual table is enough: before step i, row[j]
// is the distance from the first i - 1 characters of `a` to the first j of `b`.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// " (did you mean controller/address?)" for a misspelt key, else empty.
std::string suggestion(const std::string& name) {
    const KeySpec* best = nullptr;
    // Starting at 3 with a strict comparison lets only distances up to 2 count as a misspelling.
    // Among equally close keys the first in the table wins.
    std::size_t bestDistance = 3;
    for (const KeySpec& k : kKeys) {
        const std::size_t d = editDistance(name, k.name);
        if (d < bestDistance) {
            best = &k;
            bestDistance = d;
        }
    }
    return best ? std::string(" (did you mean ") + best->name + "?)" : std::string();
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& t) {
    std::size_t b = 0, e = t.size();
    while (b < e && blank(t[b]))
        ++b;
    while (e > b && blank(t[e - 1]))
        --e;
    return t.substr(b, e - b);
}

std::string unquoted(const std::string& v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"')
        return v;
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // The bound on i + 2 keeps the closing quote out of an escape: in "a\" the backslash is
        // the last inner character and stays as it is, giving a\. A backslash before another
        // character is kept too.
        if (v[i] == '\\' && i + 2 < v.size() && (v[i + 1] == '"' || v[i + 1] == '\\'))
            ++i;
        out += v[i];
    }
    return out;
}

// The file's values by "section/key", each with the line it came from.
struct Values {
    struct Value {
        std::string text;
        int line;
    };
    std::map<std::string, Value> byKey;
    const Value* find(const std::string& key) const {
        auto it = byKey.find(key);
        return it == byKey.end() ? nullptr : &it->second;
    }
};

// The message repeats the value, so the passwords, which are read by readText without a check,
// never pass through here.
[[noreturn]] void bad(const std::string& key, const std::string& value, const char* why) {
    throw SettingsError("settings: bad value for " + key + ": \"" + value + "\" (" + why + ")");
}

// The default serves only when the key is absent; a key given with nothing after "=" yields an
// empty text.
std::string text(const Values& v, const std::string& key, const std::string& def) {
    const Values::Value* found = v.find(key);
    return found ? found->text : def;
}

void readText(const Values& v, const std::string& key, std::string& out) {
    out = text(v, key, out);
}

// `out` comes in holding the default and goes out holding the result. The default is turned into
// text and takes the same path as a value from the file, so it is checked as well.
void readPort(const Values& v, const std::string& key, int& out) {
    const std::string t = text(v, key, std::to_string(out));
    bool ok = false;
    const int port = QString::fromStdString(t).toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        bad(key, t, "a port number from 1 to 65535");
    out = port;
}

// An empty address fails the check, so a host key cannot be blanked out in the file.
void readHost(const Values& v, const std::string& key, std::string& out) {
    const std::string t = text(v, key, out);
    if (!isValidHostOrAddress(t))
        bad(key, t, "an IPv4 address or a host name");
    out = t;
}

void readBool(const Values& v, const std::string& key, bool& out) {
    const std::string t = text(v, key, out ? "true" : "false");
    if (t != "true" && t != "false")
        bad(key, t, "true or false");
    out = t == "true";
}

// The number is parsed as long long and narrowed only after the range check, so `min` and `max`
// must themselves fit into Int.
template <typename Int>
void readInteger(const Values& v, const std::string& key, Int& out, long long min, long long max,
                 const char* why) {
    const std::string t = text(v, key, std::to_string(out));
    bool ok = false;
    const long long n = QString::fromStdString(t).toLongLong(&ok, 10);
    if (!ok || n < min || n > max)
        bad(key, t, why);
    out = static_cast<Int>(n);
}

void readSeconds(const Values& v, const std::string& key, double& out) {
    const std::string t = text(v, key, std::to_string(out));
    bool ok = false;
    const double s = QString::fromStdString(t).toDouble(&ok);
    if (!ok || !(s > 0.0) || s > 3600.0)
        bad(key, t, "seconds, more than 0 and at most 3600");
    out = s;
}

// The file holds passwords: it never exists with wider permissions than 0600, and a reader
// never sees half of it.
void writePrivate(const std::string& path, const std::string& out) {
    const QString file = QString::fromStdString(path);
    // The umask belongs to the whole process, so the old one is put back before the error below
    // can be thrown.
    const mode_t old = ::umask(077);
    QSaveFile f(file);
    // The steps stop at the first failure. QSaveFile writes to a temporary file and commit renames
    // it over the target, so a failed open or a short write leaves the old file as it was.
    const bool ok =
        f.open(QIODevice::WriteOnly) &&
        f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size()) &&
        f.commit();
    ::umask(old);
    if (!ok)
        throw SettingsError("settings: cannot write " + path + ": " +
                            f.errorString().toStdString());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// Works like readSeconds, but QString::number turns the default into a short text, 0.5 rather than
// 0.500000, which is what an error message would show.
void readLimit(const Values& v, const std::string& key, double& out) {
    const std::string t = text(v, key, QString::number(out).toStdString());
    bool ok = false;
    const double x = QString::fromStdString(t).toDouble(&ok);
    if (!ok || !(x > 0.0) || x > 1000.0)
        bad(key, t, "a number more than 0 and at most 1000");
    out = x;
}

}  // namespace

DeviceForm Settings::defaultDeviceForm() {
#ifdef __linux__
    // Decided when the program is built: a Linux build gives Pendant on a desktop machine too, and
    // pendant/device_form in the file can choose the other.
    return DeviceForm::Pendant;
#else
    return DeviceForm::Desktop;
#endif
}

// Both the text written to the file and the default load starts from, so it must stay one of the
// two words load compares with. The same holds for languageCode.
const char* deviceFormName(DeviceForm f) {
    return f == DeviceForm::Pendant ? "pendant" : "desktop";
}

const char* languageCode(Language l) {
    return l == Language::Korean ? "ko" : "en";
}

bool isValidHostOrAddress(const std::string& t) {
    static const std::regex ipv4(
        R"(^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$)");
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
        // A label needs at least one character, so "a..b" and a name ending in a dot are refused.
        if (!std::regex_match(part, label))
            return false;
        if (dot == std::string::npos)
            return true;
        start = dot + 1;
    }
}

// Has three outcomes: mode 0664 throws because the group may write, 0644 returns a warning for
// load to pass on, and 0600 returns an empty text.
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

// Splits the text into entries in file order without judging names: unknown and repeated keys come
// through, and load deals with them. A comment has to start its line; in "x=1 ; note" the value is
// "1 ; note".
std::vector<IniEntry> readIni(const std::string& text, const std::string& fileName) {
    std::vector<IniEntry> entries;
    std::string section;
    int sectionLine = 0;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first line's text.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int line = 1; at <= text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(at, end - at);
        // Steps past the line end. After the last line `at` is size + 1, which ends the loop; a
        // text ending in '\n' gives one more, empty line, which is skipped.
        at = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string t = trimmed(raw);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        auto malformed = [&](const char* why) {
            throw SettingsError("settings: " + fileName + " line " + std::to_string(line) + ": " +
                                why + ": \"" + t.substr(0, 80) + "\"");
        };
        if (t.find('\0') != std::string::npos)
            malformed("a NUL character");
        if (t[0] == '[') {
            if (t.back() != ']')
                malformed("a section name without its closing ]");
            section = trimmed(t.substr(1, t.size() - 2));
            if (section.empty())
                malformed("an empty section name");
            // Kept with each entry so that load can point at the heading when it reports an
            // unknown section. It is 0 for keys before the first heading.
            sectionLine = line;
            continue;
        }
        // Only the first "=" separates, so "a=b=c" is key a with the value b=c.
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos)
            malformed("neither [section], key=value nor a comment");
        IniEntry e;
        e.section = section;
        e.key = trimmed(t.substr(0, eq));
        // Trimming comes before the quotes are taken off; the other way round, the blanks they
        // protect would be lost.
        e.value = unquoted(trimmed(t.substr(eq + 1)));
        e.line = line;
        e.sectionLine = sectionLine;
        if (e.key.empty())
            malformed("a value without a key");
        entries.push_back(std::move(e));
    }
    return entries;
}

// The counterpart of the trimming and unquoting in readIni: what it returns, placed after "=",
// reads back as `value`. A value that would break the line structure throws instead.
std::string iniValueText(const std::string& value) {
    // The length 3 is given because the NUL would otherwise end the literal and not be searched
    // for.
    if (value.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        throw SettingsError("settings: a value cannot hold a line end or a NUL character");
    // Quotes are added only where reading would change the value: blanks at an end, or a leading
    // quote. Backslashes are doubled only inside quotes, so C:\x is written as it stands, while a
    // blank followed by a"b becomes " a\"b".
    const bool quote =
        !value.empty() && (blank(value.front()) || blank(value.back()) || value.front() == '"');
    if (!quote)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Starts from a default Settings and lets the file replace single fields. The mode is checked
// before the content is read, and required keys before values are interpreted, so the first error
// thrown is the most basic one.
Settings Settings::load(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        throw SettingsError("settings: file not found: " + path);
    Settings s;
    s.file = path;
    const std::string modeWarning = checkFileMode(path);
    if (!modeWarning.empty())
        s.warnings.push_back(modeWarning);
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw SettingsError("settings: cannot read " + path);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    Values v;
    std::set<std::string> unknownSections;
    for (const IniEntry& e : readIni(content, path)) {
        const std::string name = e.section + "/" + e.key;
        const std::string where = "settings: " + path + " line " + std::to_string(e.line) + ": ";
        const KeySpec* spec = findKey(name);
        if (!spec) {
            if (e.section.empty())
                s.warnings.push_back(where + "key " + e.key +
                                     " stands before any [section] and is not used");
            else if (!knownSection(e.section)) {
                // insert tells whether the section is new to the set, so a section with ten unused
                // keys gives one warning, not ten.
                if (unknownSections.insert(e.section).second)
                    s.warnings.push_back("settings: " + path + " line " +
                                         std::to_string(e.sectionLine) + ": unknown section [" +
                                         e.section + "]; its keys are not used" + suggestion(name));
            } else
                s.warnings.push_back(where + "unknown key " + name + " is not used" +
                                     suggestion(name));
            continue;
        }
        if (const Values::Value* earlier = v.find(name)) {
            const std::string lines =
                "lines " + std::to_string(earlier->line) + " and " + std::to_string(e.line);
            if (spec->need == Need::Required)
                throw SettingsError("settings: " + path + ": " + name + " is given twice (" +
                                    lines + "); keep the one that is meant");
            s.warnings.push_back("settings: " + path + ": " + name + " is given twice (" + lines +
                                 "); the last one is used");
        }
        // Overwrites an earlier value, which makes the last one count; its line number goes along
        // for the next duplicate message.
        v.byKey[name] = {e.value, e.line};
    }
    // Has to run before the readers: they fall back on the default without a word, and a missing
    // controller address would go unnoticed.
    for (const KeySpec& k : kKeys) {
        if (v.find(k.name))
            continue;
        if (k.need == Need::Required)
            throw SettingsError("settings: " + path + ": " + k.name +
                                " is missing; the pendant does not guess where the controller "
                                "is");
        if (k.need == Need::Secret)
            s.warnings.push_back("settings: " + path + ": " + k.name +
                                 " is missing; it is taken as empty");
    }

    // Each reader takes the field both as the default and as the place for the result, so an
    // absent key leaves the field with the value it had in a fresh Settings.
    readHost(v, "controller/address", s.controllerAddress);
    readPort(v, "controller/command_port", s.commandPort);
    readPort(v, "controller/ssh_port", s.sshPort);
    readPort(v, "controller/ftp_port", s.ftpPort);
    readText(v, "controller/known_hosts", s.knownHosts);
    readBool(v, "controller/virtual", s.virtualController);

    readHost(v, "pendant/address", s.pendantAddress);
    const std::string form = text(v, "pendant/device_form", deviceFormName(s.deviceForm));
    if (form == "pendant")
        s.deviceForm = DeviceForm::Pendant;
    else if (form == "desktop")
        s.deviceForm = DeviceForm::Desktop;
    else
        bad("pendant/device_form", form, "pendant or desktop");
    readText(v, "pendant/ping_program", s.pingProgram);
    const std::string language = text(v, "pendant/language", languageCode(s.language));
    if (language == "en")
        s.language = Language::English;
    else if (language == "ko")
        s.language = Language::Korean;
    else
        bad("pendant/language", language, "en or ko");

    readText(v, "accounts/user_name", s.user.name);
    readText(v, "accounts/user_password", s.user.password);
    readText(v, "accounts/root_name", s.root.name);
    readText(v, "accounts/root_password", s.root.password);

    readText(v, "login/id", s.loginId);
    readText(v, "login/user_password", s.userPassword);
    readText(v, "login/engineer_password", s.engineerPassword);
    readText(v, "login/expert_password", s.expertPassword);

    readText(v, "service/company", s.asCompany);
    readText(v, "service/email", s.asEmail);
    readText(v, "service/phone", s.asPhone);
    readText(v, "service/site", s.asSite);

    readSeconds(v, "timeouts/connect", s.timeouts.connect);
    readSeconds(v, "timeouts/send", s.timeouts.send);
    readSeconds(v, "timeouts/reply", s.timeouts.reply);
    readSeconds(v, "timeouts/ssh", s.timeouts.ssh);
    readSeconds(v, "timeouts/ftp", s.timeouts.ftp);
    readSeconds(v, "timeouts/link_first_line", s.timeouts.linkFirstLine);
    readSeconds(v, "timeouts/installer", s.timeouts.installer);
    readText(v, "update/installer", s.installer);
    // Checked on a trimmed copy, as a quoted value may consist of blanks only; the setting itself
    // keeps its blanks.
    if (trimmed(s.installer).empty())
        bad("update/installer", s.installer, "a program and its arguments");
    readText(v, "update/media", s.updateMedia);
    if (s.updateMedia.empty() || s.updateMedia[0] != '/')
        bad("update/media", s.updateMedia, "an absolute folder");

    readText(v, "log/level", s.logLevel);
    // Needed only to test the word. The settings keep the text, and applying it to the logger is
    // left to the caller.
    spdlog::level::level_enum level;
    if (!parseLogLevel(s.logLevel, level))
        bad("log/level", s.logLevel, "debug, info, warning or error");
    readInteger(v, "log/file_bytes", s.logFileBytes, 65536, 1073741824,
                "bytes, 65536 to 1073741824");
    readInteger(v, "log/copies", s.logCopies, 0, 100, "a number of old copies, 0 to 100");
    readLimit(v, "teach/highlight_mm", s.highlightMillimetres);
    readLimit(v, "teach/highlight_degrees", s.highlightDegrees);
    return s;
}

// New defaults are written and then read back, so a first start passes the same checks as every
// later one. A folder at `path` counts as existing and is refused by load.
Settings Settings::loadOrCreate(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path)))
        write(Settings{}, path);
    return load(path);
}

void Settings::write(const Settings& s, const std::string& path) {
    // Gives at most six significant digits without trailing zeros: 0.1 stays 0.1, and 1234.5678
    // becomes 1234.57.
    auto number = [](double v) { return QString::number(v).toStdString(); };
    // Keys of one section must stand together, because a heading is written whenever the section
    // differs from the line before. The required keys must be among them, or load would refuse the
    // file written here.
    const std::pair<const char*, std::string> values[] = {
        {"controller/address", s.controllerAddress},
        {"controller/command_port", std::to_string(s.commandPort)},
        {"controller/ssh_port", std::to_string(s.sshPort)},
        {"controller/ftp_port", std::to_string(s.ftpPort)},
        {"controller/known_hosts", s.knownHosts},
        {"controller/virtual", s.virtualController ? "true" : "false"},
        {"pendant/address", s.pendantAddress},
        {"pendant/device_form", deviceFormName(s.deviceForm)},
        {"pendant/ping_program", s.pingProgram},
        {"pendant/language", languageCode(s.language)},
        {"accounts/user_name", s.user.name},
        {"accounts/user_password", s.user.password},
        {"accounts/root_name", s.root.name},
        {"accounts/root_password", s.root.password},
        {"login/id", s.loginId},
        {"login/user_password", s.userPassword},
        {"login/engineer_password", s.engineerPassword},
        {"login/expert_password", s.expertPassword},
        {"service/company", s.asCompany},
        {"service/email", s.asEmail},
        {"service/phone", s.asPhone},
        {"service/site", s.asSite},
        {"timeouts/connect", number(s.timeouts.connect)},
        {"timeouts/send", number(s.timeouts.send)},
        {"timeouts/reply", number(s.timeouts.reply)},
        {"timeouts/ssh", number(s.timeouts.ssh)},
        {"timeouts/ftp", number(s.timeouts.ftp)},
        {"timeouts/link_first_line", number(s.timeouts.linkFirstLine)},
        {"timeouts/installer", number(s.timeouts.installer)},
        {"update/installer", s.installer},
        {"update/media", s.updateMedia},
        {"log/level", s.logLevel},
        {"log/file_bytes", std::to_string(s.logFileBytes)},
        {"log/copies", std::to_string(s.logCopies)},
        {"teach/highlight_mm", number(s.highlightMillimetres)},
        {"teach/highlight_degrees", number(s.highlightDegrees)},
    };
    std::string out =
        "; Pendant settings. A value is everything after \"=\" as written; put it in double\n"
        "; quotes only to keep blanks at its ends (inside them \\\" is a quote, \\\\ a "
        "backslash).\n";
    std::string section;
    for (const auto& [key, value] : values) {
        const std::string name = key;
        const std::string sec = name.substr(0, name.find('/'));
        if (sec != section) {
            // A blank line goes before each heading but the first.
            out += (section.empty() ? "" : "\n") + std::string("[") + sec + "]\n";
            section = sec;
        }
        // For "controller/address" the section has 10 characters, so the name starts at 11, after
        // the slash.
        out += name.substr(sec.size() + 1) + "=" + iniValueText(value) + "\n";
    }

    writePrivate(path, out);
}

// Changes the text rather than writing the settings anew, so comments, unknown keys and the order
// of the lines survive. `key` is not looked up in kKeys; it only has to have a section and a name
// around its first slash.
void Settings::writeKey(const std::string& path, const std::string& key, const std::string& value) {
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == key.size())
        throw SettingsError("settings: " + key + " is not section/key");
    const std::string section = key.substr(0, slash), name = key.substr(slash + 1);
    // Formed before the file is opened, so a value that cannot be written throws without anything
    // having been touched.
    const std::string entry = name + "=" + iniValueText(value);
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw SettingsError("settings: cannot read " + path);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The scan below relies on this too: every line that is neither blank, comment nor heading is
    // known to hold a "=".
    readIni(content, path);  // refuses a file that load would refuse
    // By its mode, not by who runs: root may write anything.
    if (!QFileInfo(QString::fromStdString(path)).permission(QFile::WriteOwner))
        throw SettingsError("settings: " + path + " is read-only; " + key + " is not changed");

    // Lines without their "\n"; a CR stays with its line.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < content.size();) {
        std::size_t end = content.find('\n', at);
        if (end == std::string::npos)
            end = content.size();
        lines.push_back(content.substr(at, end - at));
        at = end + 1;
    }
    // Line indexes, -1 while not found. `sectionEnd` is the last heading or key line of the
    // section, not a blank or comment after it, so a new key lands right below its neighbours.
    int keyLine = -1, sectionEnd = -1;
    std::string current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string t = lines[i];
        if (!t.empty() && t.back() == '\r')
            t.pop_back();
        t = trimmed(t);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            current = trimmed(t.substr(1, t.size() - 2));
            if (current == section)
                sectionEnd = static_cast<int>(i);
            continue;
        }
        if (current != section)
            continue;
        sectionEnd = static_cast<int>(i);
        // The scan goes on after a match, so with a key given twice the last line is the one
        // changed, which is also the one load uses.
        if (trimmed(t.substr(0, t.find('='))) == name)
            keyLine = static_cast<int>(i);
    }
    if (keyLine >= 0) {
        // A replaced line keeps the line ending it had, so a file with CR LF endings is not mixed
        // by changing a value.
        const bool cr = !lines[keyLine].empty() && lines[keyLine].back() == '\r';
        lines[keyLine] = entry + (cr ? "\r" : "");
    } else if (sectionEnd >= 0) {
        lines.insert(lines.begin() + sectionEnd + 1, entry);
    } else {
        // A new section goes to the end of the file, set off by a blank line unless one is already
        // there or the file is empty.
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    // Every line gets its '\n' back, so a last line that had none gains one.
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    writePrivate(path, out);
}

const Settings& settings() {
    return gSettings;
}

// Copies the whole object over the one in force; the file is not touched.
void setSettings(const Settings& s) {
    gSettings = s;
}

// Changes the two limits in memory only. To outlast a restart they have to be written to the file
// as well, for example with writeKey.
void setHighlightLimits(double millimetres, double degrees) {
    gSettings.highlightMillimetres = millimetres;
    gSettings.highlightDegrees = degrees;
}

}  // namespace pendant
