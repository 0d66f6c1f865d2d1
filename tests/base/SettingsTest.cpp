/*
 * Tests how Settings are read from an ini file and written to one. A test usually puts a small
 * file into a temporary folder and hands its path to Settings::load, which returns a full object,
 * with defaults for the keys left out, or throws SettingsError. Bad values run through a parameter
 * table; other tests cover host names, missing files, writing and reading back, and file
 * permissions. Because load also judges the file mode, the tests set it themselves and do not
 * leave it to the umask.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSettings>
#include <QTemporaryDir>
#include <fstream>

#include "base/Settings.h"

using pendant::DeviceForm;
using pendant::Settings;
using pendant::SettingsError;

namespace {

// Creates the file with mode 0600, which load accepts without a warning, so the outcome of a test
// depends on the text alone. Returns the path, ready to pass on.
std::string writeIni(const QTemporaryDir& dir, const std::string& text) {
    const std::string path = dir.filePath("pendant.ini").toStdString();
    // The unnamed stream closes with this statement, so the whole text is on disk before load
    // reads it.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0600);
    return path;
}

}  // namespace

TEST(SettingsTest, EmptyFileGivesTheDefaults) {
    QTemporaryDir dir;
    const Settings s = Settings::load(writeIni(dir, ""));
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
    EXPECT_EQ(s.knownHosts, "known_hosts");
    // Only presence is required here, so the default text can change without touching the test.
    EXPECT_FALSE(s.asCompany.empty());
    EXPECT_GT(s.timeouts.connect, 0.0);
    // Ties the two defaults together: whoever raises the connect timeout above the reply timeout
    // has to raise both.
    EXPECT_GE(s.timeouts.reply, s.timeouts.connect);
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
)"));
    EXPECT_EQ(s.controllerAddress, "127.0.0.1");
    EXPECT_EQ(s.commandPort, 40001);
    EXPECT_EQ(s.sshPort, 2222);
    EXPECT_EQ(s.ftpPort, 2121);
    EXPECT_EQ(s.knownHosts, "/tmp/kh");
    EXPECT_EQ(s.pendantAddress, "localhost");
    EXPECT_EQ(s.deviceForm, DeviceForm::Desktop);
    EXPECT_EQ(s.pingProgram, "/usr/local/bin/fakeping");
    EXPECT_EQ(s.user.name, "u");
    EXPECT_EQ(s.user.password, "abcd");
    EXPECT_EQ(s.root.password, "efgh1234");
    EXPECT_EQ(s.loginId, "oper");
    EXPECT_EQ(s.engineerPassword, "222222222");
    // In the ini format of QSettings a bare comma splits a value into a list; the quotes in the
    // file keep this name one string.
    EXPECT_EQ(s.asCompany, "Acme, Inc.");
    EXPECT_DOUBLE_EQ(s.timeouts.connect, 0.5);
    EXPECT_DOUBLE_EQ(s.timeouts.reply, 2.5);
    // The file names no send timeout, so the default must survive although its neighbours in the
    // same section are replaced.
    EXPECT_DOUBLE_EQ(s.timeouts.send, pendant::Timeouts{}.send);
}

struct BadValue {
    const char* section;
    const char* key;
    const char* value;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadValue.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadValue& b, std::ostream* os) {
    *os << b.section << "/" << b.key << "=" << b.value;
}

class SettingsBadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(SettingsBadValueTest, StopsNamingKeyAndValue) {
    const BadValue& b = GetParam();
    QTemporaryDir dir;
    const std::string path =
        writeIni(dir, std::string("[") + b.section + "]\n" + b.key + "=" + b.value + "\n");
    try {
        Settings::load(path);
        FAIL() << "accepted " << b.key << "=" << b.value;
    } catch (const SettingsError& e) {
        const std::string what = e.what();
        // The message must contain section and key joined by a slash, such as
        // "controller/command_port", and below it the refused text, such as "65536", so a user can
        // find the entry.
        EXPECT_NE(what.find(std::string(b.section) + "/" + b.key), std::string::npos) << what;
        EXPECT_NE(what.find(b.value), std::string::npos) << what;
    }
}

// The rows sit at the edges of each rule: ports 0 and 65536 lie just outside 1 to 65535, "22x" has
// a number with text behind it, 300 is too large for an address part, and a timeout of 0 is
// refused as well as a word.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingsBadValueTest,
                         ::testing::Values(BadValue{"controller", "command_port", "0"},
                                           BadValue{"controller", "command_port", "65536"},
                                           BadValue{"controller", "ssh_port", "22x"},
                                           BadValue{"controller", "ftp_port", "-21"},
                                           BadValue{"controller", "address", "127.0.0.300"},
                                           BadValue{"controller", "address", "bad host!"},
                                           BadValue{"pendant", "address", "-leading-dash"},
                                           BadValue{"pendant", "device_form", "tablet"},
                                           BadValue{"timeouts", "reply", "0"},
                                           BadValue{"timeouts", "connect", "soon"}),
                         [](const ::testing::TestParamInfo<BadValue>& p) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them unique. The values are left out because of their
                             // dots and blanks, and the index parts rows with the same key:
                             // controller_command_port_0 and controller_command_port_1.
                             return std::string(p.param.section) + "_" + p.param.key + "_" +
                                    std::to_string(p.index);
                         });

TEST(SettingsTest, HostOrAddressRule) {
    for (const char* ok : {"127.0.0.1", "0.0.0.0", "controller", "rc-1.plant.local", "a"})
        EXPECT_TRUE(pendant::isValidHostOrAddress(ok)) << ok;
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a..b", "a_b", "host-", ".a"})
        EXPECT_FALSE(pendant::isValidHostOrAddress(bad)) << bad;
}

TEST(SettingsTest, MissingFileIsAnError) {
    EXPECT_THROW(Settings::load("/nonexistent/pendant.ini"), SettingsError);
}

TEST(SettingsTest, MissingFileIsCreatedWithTheDefaults) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("new.ini").toStdString();
    // Where load throws for a missing file, this call writes one and returns the defaults.
    const Settings s = Settings::loadOrCreate(path);
    EXPECT_EQ(s.controllerAddress, Settings{}.controllerAddress);
    EXPECT_TRUE(s.root.password.empty());
    // Read with QSettings directly, so the check does not lean on load to confirm what was
    // written.
    QSettings ini(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(ini.value("controller/address").toString().toStdString(),
              Settings{}.controllerAddress);
    EXPECT_EQ(ini.value("controller/command_port").toInt(), 12345);
    // The password is empty by default, yet its key must be in the file.
    EXPECT_TRUE(ini.contains("accounts/root_password"));
}

TEST(SettingsTest, WrittenFileIsPrivateAndReadsBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.ini").toStdString();
    Settings s;
    s.controllerAddress = "127.0.0.1";
    s.sshPort = 2200;
    // Semicolon, equals sign, quote and comma all have a meaning in ini files, so this value
    // survives only if writing escapes it and reading undoes that.
    s.root.password = "p;a=s\"s,w";
    s.asCompany = "Co., Ltd.";
    s.deviceForm = DeviceForm::Desktop;
    Settings::write(s, path);

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const Settings r = Settings::load(path);
    EXPECT_EQ(r.controllerAddress, "127.0.0.1");
    EXPECT_EQ(r.sshPort, 2200);
    EXPECT_EQ(r.root.password, s.root.password);
    EXPECT_EQ(r.asCompany, s.asCompany);
    EXPECT_EQ(r.deviceForm, DeviceForm::Desktop);
}

TEST(SettingsTest, FileModeRefusesWritersAndWarnsOfReaders) {
    QTemporaryDir dir;
    const std::string path = writeIni(dir, "[controller]\naddress=127.0.0.1\n");
    // Both the refusal and the warning must contain this exact command, including the path.
    const std::string fix = "chmod 600 " + path;
    struct Case {
        mode_t mode;
        bool refused;
        bool warned;
    } cases[] = {
        {0600, false, false}, {0400, false, false}, {0640, false, false},
        {0604, false, true},  {0644, false, true},  {0620, true, false},
        {0602, true, false},  {0660, true, false},  {0666, true, false},
    };
    // A write bit for group or others means refusal, as in 0620 and 0602. A read bit for others
    // alone gives a warning, as in 0604, while a read bit for the group, as in 0640, gives
    // neither. 0666 has both kinds of bit and is refused, so no object is left to carry a warning.
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        try {
            const Settings s = Settings::load(path);
            // Reaching this line means load accepted the mode, which is an error for the rows
            // marked as refused.
            EXPECT_FALSE(c.refused) << std::oct << c.mode;
            EXPECT_EQ(s.controllerAddress, "127.0.0.1");
            // Compares in both directions: a missing warning fails, and so does one that was not
            // expected.
            EXPECT_EQ(s.fileWarning.empty(), !c.warned) << std::oct << c.mode;
            if (c.warned) {
                EXPECT_NE(s.fileWarning.find(fix), std::string::npos) << s.fileWarning;
            }
        } catch (const SettingsError& e) {
            // An accepted mode must not end up here; the octal mode in the output tells which row
            // failed.
            EXPECT_TRUE(c.refused) << std::oct << c.mode << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(fix), std::string::npos) << e.what();
        }
    }
}
