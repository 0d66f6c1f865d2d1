/*
 * Checks how the settings file is read, written and changed in place. Most tests put a text into a
 * temporary file of mode 0600, load it and compare the fields; the writing tests go through write
 * or writeKey and load the result again. Two outcomes are kept apart throughout: a problem that
 * makes loading unsafe throws SettingsError with the key or line in its message, while a doubtful
 * entry lets the load succeed and leaves a text in warnings. The controller's place has no
 * fallback on loading, so the shared kPlace text supplies it wherever a test is about something
 * else.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "base/Settings.h"

using pendant::DeviceForm;
using pendant::Settings;
using pendant::SettingsError;

namespace {

std::string writeIni(const QTemporaryDir& dir, const std::string& text) {
    const std::string path = dir.filePath("pendant.ini").toStdString();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the mode is set and the file is loaded.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0600);
    return path;
}

}  // namespace

// Where the controller is: the keys a file must give.
const char* const kPlace =
    "[controller]\naddress=192.168.0.23\ncommand_port=12345\nssh_port=22\nftp_port=21\n";

// Looks for a part of the text in any warning, so tests depend neither on the order of the
// warnings nor on their full wording.
bool hasWarning(const Settings& s, const std::string& part) {
    for (const std::string& w : s.warnings)
        if (w.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(SettingsTest, AbsentKeysKeepTheirDefaults) {
    QTemporaryDir dir;
    const Settings s = Settings::load(writeIni(dir, kPlace));
    EXPECT_EQ(s.controllerAddress, "192.168.0.23");
    EXPECT_EQ(s.pendantAddress, "192.168.0.123");
    EXPECT_EQ(s.commandPort, 12345);
    EXPECT_EQ(s.sshPort, 22);
    EXPECT_EQ(s.ftpPort, 21);
    EXPECT_EQ(s.user.name, "m470usr");
    EXPECT_EQ(s.root.name, "root");
    EXPECT_TRUE(s.user.password.empty());
    EXPECT_TRUE(s.root.password.empty());
    EXPECT_TRUE(s.loginId.empty());
    EXPECT_EQ(s.deviceForm, DeviceForm::Pendant);
    EXPECT_EQ(s.language, pendant::Language::English);
    EXPECT_EQ(s.knownHosts, "known_hosts");
    // Only required to be there, so the default company text can change without touching this
    // test.
    EXPECT_FALSE(s.asCompany.empty());
    EXPECT_GT(s.timeouts.connect, 0.0);
    EXPECT_GE(s.timeouts.reply, s.timeouts.connect);
    EXPECT_FALSE(s.virtualController);
    EXPECT_EQ(s.logLevel, "info");
    EXPECT_EQ(s.logFileBytes, 10485760);
    EXPECT_EQ(s.logCopies, 5);
    EXPECT_DOUBLE_EQ(s.highlightMillimetres, 10.0);
    EXPECT_DOUBLE_EQ(s.highlightDegrees, 5.0);
    // Each secret left out is named once; nothing else is doubtful.
    EXPECT_EQ(s.warnings.size(), 6u);
    for (const char* key :
         {"accounts/user_password", "accounts/root_password", "login/id", "login/user_password",
          "login/engineer_password", "login/expert_password"})
        EXPECT_TRUE(hasWarning(s, std::string(key) + " is missing")) << key;
}

TEST(SettingsTest, OverrideFileReplacesEveryKeyItNames) {
    QTemporaryDir dir;
    const Settings s = Settings::load(writeIni(dir, R"([controller]
address=127.0.0.1
command_port=40001
ssh_port=2222
ftp_port=2121
known_hosts=/tmp/kh
[pendant]
address=localhost
device_form=desktop
ping_program=/usr/local/bin/fakeping
language=ko
[accounts]
user_name=u
user_password=abcd
root_name=r
root_password=efgh1234
[login]
id=oper
user_password=1111
engineer_password=222222222
expert_password=333333
[service]
company="Acme, Inc."
email=a@b.c
phone=1
site=s
[timeouts]
connect=0.5
reply=2.5
[log]
level=warning
file_bytes=1048576
copies=2
[teach]
highlight_mm=2.5
highlight_degrees=1
[update]
media=/mnt/usb stick
)"));
    EXPECT_EQ(s.logLevel, "warning");
    EXPECT_EQ(s.logFileBytes, 1048576);
    EXPECT_EQ(s.logCopies, 2);
    EXPECT_EQ(s.controllerAddress, "127.0.0.1");
    EXPECT_EQ(s.commandPort, 40001);
    EXPECT_EQ(s.sshPort, 2222);
    EXPECT_EQ(s.ftpPort, 2121);
    EXPECT_EQ(s.knownHosts, "/tmp/kh");
    EXPECT_EQ(s.pendantAddress, "localhost");
    EXPECT_EQ(s.deviceForm, DeviceForm::Desktop);
    EXPECT_EQ(s.pingProgram, "/usr/local/bin/fakeping");
    EXPECT_EQ(s.language, pendant::Language::Korean);
    EXPECT_EQ(s.user.name, "u");
    EXPECT_EQ(s.user.password, "abcd");
    EXPECT_EQ(s.root.password, "efgh1234");
    EXPECT_EQ(s.loginId, "oper");
    EXPECT_EQ(s.engineerPassword, "222222222");
    // The quotes around the value are taken off and the comma inside stays part of it.
    EXPECT_EQ(s.asCompany, "Acme, Inc.");
    EXPECT_DOUBLE_EQ(s.timeouts.connect, 0.5);
    EXPECT_DOUBLE_EQ(s.timeouts.reply, 2.5);
    // The file sets connect and reply but not send, so a section that is present must not reset or
    // blank the keys it leaves out.
    EXPECT_DOUBLE_EQ(s.timeouts.send, pendant::Timeouts{}.send);
    EXPECT_DOUBLE_EQ(s.highlightMillimetres, 2.5);
    EXPECT_DOUBLE_EQ(s.highlightDegrees, 1.0);
    // A blank inside a value needs no quotes; only blanks at its ends are dropped without them.
    EXPECT_EQ(s.updateMedia, "/mnt/usb stick");
}

// One setting that must stop the load; the value is kept as text because many of them are not
// valid numbers.
struct BadValue {
    const char* section;
    const char* key;
    const char* value;
};

// GoogleTest finds this function by the type of its argument and prints section, key and value
// instead of the raw bytes of the struct.
void PrintTo(const BadValue& b, std::ostream* os) {
    *os << b.section << "/" << b.key << "=" << b.value;
}

class SettingsBadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(SettingsBadValueTest, StopsNamingKeyAndValue) {
    const BadValue& b = GetParam();
    QTemporaryDir dir;
    // The controller's keys first, the bad one in their place when it is one of them.
    std::string text = kPlace;
    const std::string line = std::string(b.key) + "=";
    // The leading line end ties the match to the start of a line, so a key name that is only the
    // tail of a longer one is not hit.
    const auto at = text.find("\n" + line);
    // The good line has to go first, or the load would refuse the key for being given twice
    // instead of for its value. For ssh_port=22, which has 11 characters, the erased length is 12
    // and so takes the line end along. The section is compared too, because pendant/address must
    // not remove the controller's address.
    if (std::string(b.section) == "controller" && at != std::string::npos)
        text.erase(at + 1, text.find('\n', at + 1) - at);
    // For a controller key this opens the same section a second time, which the reader accepts as
    // long as no key repeats.
    text += std::string("[") + b.section + "]\n" + line + b.value + "\n";
    const std::string path = writeIni(dir, text);
    try {
        Settings::load(path);
        FAIL() << "accepted " << b.key << "=" << b.value;
    } catch (const SettingsError& e) {
        const std::string what = e.what();
        // The message must carry both the full key and the rejected value, so that the user can
        // find the line to correct.
        EXPECT_NE(what.find(std::string(b.section) + "/" + b.key), std::string::npos) << what;
        EXPECT_NE(what.find(b.value), std::string::npos) << what;
    }
}

// The ports 0 and 65536 lie just outside what a TCP port can be, and 22x shows that a number
// followed by other text is refused as a whole. The update medium is refused as a relative path,
// and the highlight distances and timeouts must be above zero.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsBadValueTest,
    ::testing::Values(
        BadValue{"controller", "command_port", "0"},
        BadValue{"controller", "command_port", "65536"}, BadValue{"controller", "ssh_port", "22x"},
        BadValue{"controller", "ftp_port", "-21"}, BadValue{"controller", "address", "127.0.0.300"},
        BadValue{"controller", "address", "bad host!"},
        BadValue{"pendant", "address", "-leading-dash"},
        BadValue{"pendant", "device_form", "tablet"}, BadValue{"timeouts", "reply", "0"},
        BadValue{"timeouts", "connect", "soon"}, BadValue{"controller", "virtual", "yes"},
        BadValue{"log", "level", "verbose"}, BadValue{"log", "file_bytes", "1000"},
        BadValue{"log", "copies", "-1"}, BadValue{"pendant", "language", "korean"},
        BadValue{"teach", "highlight_mm", "0"}, BadValue{"teach", "highlight_degrees", "-5"},
        BadValue{"update", "media", "media/pi"}),
    [](const ::testing::TestParamInfo<BadValue>& p) {
        // GoogleTest allows only letters, digits and underscores in these names, so the value is
        // left out. The index keeps names distinct when a key occurs more than once, as
        // command_port does.
        return std::string(p.param.section) + "_" + p.param.key + "_" + std::to_string(p.index);
    });

TEST(SettingsTest, HostOrAddressRule) {
    for (const char* ok : {"127.0.0.1", "0.0.0.0", "controller", "rc-1.plant.local", "a"})
        EXPECT_TRUE(pendant::isValidHostOrAddress(ok)) << ok;
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a..b", "a_b", "host-", ".a"})
        EXPECT_FALSE(pendant::isValidHostOrAddress(bad)) << bad;
}

// Plain load never creates a file; that is left to loadOrCreate, which the next test covers.
TEST(SettingsTest, MissingFileIsAnError) {
    EXPECT_THROW(Settings::load("/nonexistent/pendant.ini"), SettingsError);
}

TEST(SettingsTest, MissingFileIsCreatedWithTheDefaults) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("new.ini").toStdString();
    const Settings s = Settings::loadOrCreate(path);
    EXPECT_EQ(s.controllerAddress, Settings{}.controllerAddress);
    EXPECT_TRUE(s.root.password.empty());
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header and the address are searched as one piece, so the address has to be the first key
    // of its section.
    EXPECT_NE(text.find("[controller]\naddress=" + Settings{}.controllerAddress + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("command_port=12345\n"), std::string::npos) << text;
    // A secret that is not set is still written, as a key with an empty value, so the user finds
    // the place to fill in.
    EXPECT_NE(text.find("root_password=\n"), std::string::npos) << text;
}

TEST(SettingsTest, WrittenFileIsPrivateAndReadsBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.ini").toStdString();
    Settings s;
    s.controllerAddress = "127.0.0.1";
    s.sshPort = 2200;
    // Holds a comment sign, an equals sign, a quote and a comma, characters that a careless writer
    // or reader would cut at or change.
    s.root.password = "p;a=s\"s,w";
    s.asCompany = "Co., Ltd.";
    s.deviceForm = DeviceForm::Desktop;
    s.virtualController = true;
    s.logLevel = "debug";
    // Zero is a valid number of copies and must not be taken for a value that was not set.
    s.logCopies = 0;
    s.language = pendant::Language::Korean;
    Settings::write(s, path);

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file holds passwords, so only its owner may read or write it. The mask removes the file
    // type bits, which st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const Settings r = Settings::load(path);
    EXPECT_EQ(r.controllerAddress, "127.0.0.1");
    EXPECT_EQ(r.sshPort, 2200);
    EXPECT_EQ(r.root.password, s.root.password);
    EXPECT_EQ(r.asCompany, s.asCompany);
    EXPECT_EQ(r.deviceForm, DeviceForm::Desktop);
    EXPECT_TRUE(r.virtualController);
    EXPECT_EQ(r.logLevel, "debug");
    EXPECT_EQ(r.logCopies, 0);
    EXPECT_EQ(r.language, pendant::Language::Korean);
}

// One key changed in place: the integrator's comments, order and other values stay.
TEST(SettingsTest, WriteKeyChangesOnlyThatLine) {
    const std::string place = kPlace;
    // The expected texts fix the rules for a change. With a repeated key the last one is changed,
    // as that is the one load uses. A new key goes directly after the last key of its section,
    // before the blank line that parts it from the next. Blanks around the old key and value
    // disappear, but a CR line end stays.
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"replaced", place + "; the panel\n[pendant]\nlanguage=en\naddress=127.0.0.1\n",
         place + "; the panel\n[pendant]\nlanguage=ko\naddress=127.0.0.1\n"},
        {"the last of two (the one load takes)", place + "[pendant]\nlanguage=en\nlanguage=en\n",
         place + "[pendant]\nlanguage=en\nlanguage=ko\n"},
        {"added at the end of its section", place + "[pendant]\naddress=x\n\n[login]\nid=a\n",
         place + "[pendant]\naddress=x\nlanguage=ko\n\n[login]\nid=a\n"},
        {"added with its section", place, place + "\n[pendant]\nlanguage=ko\n"},
        {"a CR line end kept", place + "[pendant]\r\n  language = en \r\nid=1\r\n",
         place + "[pendant]\r\nlanguage=ko\r\nid=1\r\n"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const std::string path = writeIni(dir, c.before);
        Settings::writeKey(path, "pendant/language", "ko");
        // Opened in binary mode so that CR characters reach the comparison untouched.
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(text, c.after) << c.what;
        // The changed file must also load, which shows that the new line sits in the right section
        // and counts as the valid one.
        EXPECT_EQ(Settings::load(path).language, pendant::Language::Korean) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Changing a key must not widen the permissions of a file that can hold passwords.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    }
    QTemporaryDir dir;
    const std::string path = writeIni(dir, place);
    ::chmod(path.c_str(), 0400);
    // A file of mode 0400 can be loaded, as the next test shows, but it must not be changed.
    EXPECT_THROW(Settings::writeKey(path, "pendant/language", "ko"), SettingsError);
    // A missing file is an error here as well: writeKey changes an existing file and does not
    // create one.
    EXPECT_THROW(
        Settings::writeKey(dir.filePath("none.ini").toStdString(), "pendant/language", "ko"),
        SettingsError);
}

TEST(SettingsTest, FileModeRefusesWritersAndWarnsOfReaders) {
    QTemporaryDir dir;
    const std::string path = writeIni(
        dir, "[controller]\naddress=127.0.0.1\ncommand_port=12345\nssh_port=22\nftp_port=21\n");
    // Both the refusal and the warning must contain this ready command with the real path, so the
    // user can copy it.
    const std::string fix = "chmod 600 " + path;
    // A write bit for group or others refuses the file, since someone else could then redirect the
    // pendant. Read permission for others only warns, and read permission for the group passes
    // silently. So 0640 loads without a word, 0644 loads with a warning and 0660 is refused.
    struct Case {
        mode_t mode;
        bool refused;
        bool warned;
    } cases[] = {
        {0600, false, false}, {0400, false, false}, {0640, false, false},
        {0604, false, true},  {0644, false, true},  {0620, true, false},
        {0602, true, false},  {0660, true, false},  {0666, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        try {
            const Settings s = Settings::load(path);
            // Reaching this point means the load succeeded, so a mode that should be refused fails
            // here; the handler below checks the opposite.
            EXPECT_FALSE(c.refused) << std::oct << c.mode;
            EXPECT_EQ(s.controllerAddress, "127.0.0.1");
            // Searched by the command text, because the warnings about missing secrets are in the
            // list for every mode.
            EXPECT_EQ(hasWarning(s, fix), c.warned) << std::oct << c.mode;
        } catch (const SettingsError& e) {
            EXPECT_TRUE(c.refused) << std::oct << c.mode << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(fix), std::string::npos) << e.what();
        }
    }
}

// Every character of a value counts: QSettings' INI escaping turned ";" "," "\" and
// non-ASCII text into something else, so a password that works on the controller failed.
TEST(SettingsTest, ValuesAreTakenAsWritten) {
    // Without quotes, blanks at the ends are dropped and everything else is literal. A pair of
    // quotes keeps the blanks; inside it a backslash is undone only before a quote or another
    // backslash, so a\b stays as it is. A quote at one end only belongs to the value.
    struct Case {
        const char* written;  // after "root_password="
        const char* read;
    } cases[] = {
        {"p;a,s\\s#w", "p;a,s\\s#w"},
        {"a=b=c", "a=b=c"},
        {"Ünï€-密码", "Ünï€-密码"},
        {"  padded  ", "padded"},
        {"\" padded \"", " padded "},
        {"\"in \\\"quotes\\\" and \\\\\"", "in \"quotes\" and \\"},
        {"\"a\\b\"", "a\\b"},
        {"\"half", "\"half"},
        {"end\"", "end\""},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // Lines end in CR LF here, so the reader must take off the CR, or it would become the last
        // character of the password.
        const Settings s = Settings::load(writeIni(
            dir, std::string(kPlace) + "[accounts]\r\nroot_password=" + c.written + "\r\n"));
        EXPECT_EQ(s.root.password, c.read) << c.written;
    }
}

TEST(SettingsTest, WrittenValuesReadBackExactly) {
    // Each value would change if written bare or read carelessly: blanks at the ends, quotes, a
    // backslash last, comment signs at the start, and a text that looks like a section.
    const char* values[] = {"p;a=s\"s,w", " lead", "trail ",         "\"quoted\"", "back\\slash\\",
                            "\\\"",       "Ünï€",  "#not a comment", ";nor this",  "[x]"};
    for (const char* v : values) {
        QTemporaryDir dir;
        const std::string path = dir.filePath("out.ini").toStdString();
        Settings s;
        s.root.password = v;
        s.asCompany = v;
        Settings::write(s, path);
        const Settings r = Settings::load(path);
        EXPECT_EQ(r.root.password, v);
        EXPECT_EQ(r.asCompany, v);
        // No warning at all is expected, although most secrets are empty: the writer puts down
        // their keys, and a key with an empty value does not count as missing.
        EXPECT_TRUE(r.warnings.empty()) << v << ": " << r.warnings.front();
    }
    Settings s;
    // A value has to fit on one line, so a line end inside it makes write throw rather than
    // produce a file that reads back differently.
    s.root.password = "two\nlines";
    QTemporaryDir dir;
    EXPECT_THROW(Settings::write(s, dir.filePath("x.ini").toStdString()), SettingsError);
}

// A file the earlier QSettings writer made (every default, quoted where it quoted) reads
// the same.
TEST(SettingsTest, FilesOfTheEarlierWriterStillRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    const Settings d;
    {
        // QSettings writes the file at the latest when it is destroyed, so the block must end
        // before the mode is set and the file is loaded.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("controller/address", QString::fromStdString(d.controllerAddress));
        ini.setValue("controller/command_port", d.commandPort);
        ini.setValue("controller/ssh_port", d.sshPort);
        ini.setValue("controller/ftp_port", d.ftpPort);
        ini.setValue("controller/known_hosts", "/home/pi/VP/exeFiles/known_hosts");
        ini.setValue("accounts/root_password", "");
        ini.setValue("service/company", QString::fromStdString(d.asCompany));
        ini.setValue("timeouts/connect", QString::number(d.timeouts.connect));
        ini.setValue("update/installer", QString::fromStdString(d.installer));
    }
    ::chmod(path.toLocal8Bit().constData(), 0600);
    const Settings s = Settings::load(path.toStdString());
    EXPECT_EQ(s.controllerAddress, d.controllerAddress);
    EXPECT_EQ(s.commandPort, d.commandPort);
    EXPECT_EQ(s.knownHosts, "/home/pi/VP/exeFiles/known_hosts");
    EXPECT_EQ(s.asCompany, d.asCompany);  // holds a comma: QSettings quoted it
    EXPECT_EQ(s.installer, d.installer);
    // Only warnings about unknown keys are ruled out, since this file leaves out several secrets
    // and those are still reported.
    EXPECT_FALSE(hasWarning(s, "unknown"));
}

// What a file may get wrong: refused where it decides where the pendant connects, else a
// warning naming the key (and the key meant, for a misspelling).
TEST(SettingsTest, UnknownTwiceAndMissingKeys) {
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // null: loads
        const char* warning;  // null: no warning beyond the missing secrets
    } cases[] = {
        {"misspelt key", "[controller]\nadress=127.0.0.1\ncommand_port=1\nssh_port=2\nftp_port=3\n",
         "controller/address is missing", nullptr},
        {"missing port", "[controller]\naddress=127.0.0.1\nssh_port=2\nftp_port=3\n",
         "controller/command_port is missing", nullptr},
        {"port twice", std::string(kPlace) + "command_port=40001\n",
         "controller/command_port is given twice (lines 3 and 6)", nullptr},
        {"address twice", std::string(kPlace) + "[controller]\naddress=127.0.0.1\n",
         "controller/address is given twice", nullptr},
        {"other key twice", std::string(kPlace) + "[service]\nphone=1\nphone=2\n", nullptr,
         "service/phone is given twice (lines 7 and 8); the last one is used"},
        {"unknown key", std::string(kPlace) + "[pendant]\nadress=1.2.3.4\n", nullptr,
         "line 7: unknown key pendant/adress is not used (did you mean pendant/address?)"},
        {"unknown section", std::string(kPlace) + "[acounts]\nroot_password=x\nuser_password=y\n",
         nullptr, "line 6: unknown section [acounts]; its keys are not used"},
        {"key before any section", "stray=1\n" + std::string(kPlace), nullptr,
         "line 1: key stray stands before any [section]"},
        {"malformed line", std::string(kPlace) + "just words\n",
         "line 6: neither [section], key=value nor a comment", nullptr},
        {"open section", std::string(kPlace) + "[login\n", "line 6: a section name without",
         nullptr},
        {"no key", std::string(kPlace) + "=5\n", "line 6: a value without a key", nullptr},
        {"comments and blanks", "; note\n# note\n\n  " + std::string(kPlace), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string path = writeIni(dir, c.text);
        try {
            const Settings s = Settings::load(path);
            // A case that expects a refusal must not get this far, so a successful load is itself
            // the failure.
            EXPECT_EQ(c.refusal, nullptr) << "loaded";
            if (c.warning) {
                EXPECT_TRUE(hasWarning(s, c.warning)) << (s.warnings.empty() ? "" : s.warnings[0]);
                EXPECT_TRUE(hasWarning(s, path)) << "the file is named";
            } else {
                // The six secrets that kPlace leaves out are the only warnings allowed, so an
                // unexpected extra one fails the count.
                EXPECT_EQ(s.warnings.size(), 6u);
            }
        } catch (const SettingsError& e) {
            // Stops the test when no refusal was expected, because the search below must not be
            // given a null pointer.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
}
