// The SSH session and the FTP client against the virtual controller, over real SSH and FTP.
#include <gtest/gtest.h>
#include <libssh/libssh.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <set>

#include "controller/host/FtpClient.h"
#include "controller/host/ShellQuote.h"
#include "controller/host/SshSession.h"
#include "tests/controller/host/HostTestFiles.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

using Kind = HostError::Kind;
using test::readFile;
using test::writeFile;

// Runs f and hands back a copy of the HostError it throws, so a test can check both kind and text.
// If f returns normally, the test is marked failed and an empty Local error comes back, which lets
// the caller's remaining checks run. An exception of another type passes through to GoogleTest.
template <class F>
HostError errorOf(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e;
    }
    ADD_FAILURE() << "no HostError";
    return HostError(Kind::Local, "");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A public key of the same type as `type` ("ecdsa-sha2-nistp256", "ssh-ed25519", ...) that
// the controller does not hold, in known-hosts base64.
std::string otherKeyOfType(const std::string& type) {
    const ssh_keytypes_e t = ssh_key_type_from_name(type.c_str());
    // ECDSA and RSA keys need their size here, so the new key has the same form as the
    // controller's. Ed25519 has one fixed size, and 0 stands for no choice.
    const int bits = t == SSH_KEYTYPE_ECDSA_P256   ? 256
                     : t == SSH_KEYTYPE_ECDSA_P384 ? 384
                     : t == SSH_KEYTYPE_ECDSA_P521 ? 521
                     : t == SSH_KEYTYPE_RSA        ? 2048
                                                   : 0;
    ssh_key key = nullptr;
    // An empty string reports failure, and the caller asserts on it before building a known-hosts
    // line from the result.
    if (ssh_pki_generate(t, bits, &key) != SSH_OK)
        return {};
    char* b64 = nullptr;
    ssh_pki_export_pubkey_base64(key, &b64);
    // b64 stays null if the export fails, and a std::string must not be built from null. The text
    // is copied before libssh's buffer and the key are released.
    std::string out = b64 != nullptr ? b64 : "";
    ssh_string_free_char(b64);
    ssh_key_free(key);
    return out;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own controller, an
// empty journal of its own and an empty temporary folder.
class HostTest : public ::testing::Test {
  protected:
    test::VirtualController vc;
    QTemporaryDir tmp;

    // Gives a path inside the temporary folder without creating the file, so a test can also use
    // it to check that nothing was written.
    std::string local(const std::string& name) const {
        return tmp.path().toStdString() + "/" + name;
    }
    // Maps a path as the controller sees it to the file on this machine that stands behind it.
    // Tests use it to check the disk directly and not through the client under test.
    std::string remote(const char* path) const { return vc.controllerPath(path).toStdString(); }
    // Finds a login attempt in the journal of one channel. A key that an entry lacks reads as an
    // empty string in Qt, so the two conditions can be tried on entries of either channel.
    bool logins(const char* channel) const {
        for (const auto& v : vc.journal(channel)) {
            const QJsonObject e = v.toObject();
            if (e["event"].toString() == "auth" || e["op"].toString() == "LOGIN")
                return true;
        }
        return false;
    }
};

TEST_F(HostTest, UnknownOrChangedHostKeyRefusesBeforeLoginAndStoresNothing) {
    const std::string good = readFile(vc.knownHostsPath().toStdString());
    // A known-hosts line holds host, key type and key, separated by blanks, so three extractions
    // take it apart.
    std::istringstream fields(good);
    std::string host, type, blob;
    fields >> host >> type >> blob;
    ASSERT_FALSE(blob.empty()) << good;
    // The type must match the controller's key. Then the entry contradicts that key directly,
    // which is what the "changed" case needs.
    const std::string other = otherKeyOfType(type);
    ASSERT_FALSE(other.empty());

    // The "changed" case keeps the host and replaces the key. The "unknown" case keeps the right
    // key but files it under port 1, so no entry fits the controller's address.
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        const char* says;
    } cases[] = {
        {"changed", host + " " + type + " " + other + "\n", "CHANGED"},
        {"unknown", "[127.0.0.1]:1 " + type + " " + blob + "\n", "unknown"},
        {"missing", "", "does not exist"},
    };
    for (const auto& c : cases) {
        const std::string file = local(std::string("known_hosts_") + c.name);
        if (!c.content.empty())
            writeFile(file, c.content);
        SshEndpoint ep = SshEndpoint::user(vc.settings());
        // Only the known-hosts path is replaced. Account and address stay valid, so the host key
        // is the one reason left for a refusal.
        ep.knownHosts = file;
        SshSession s;
        const HostError e = errorOf([&] { s.connect(ep); });
        EXPECT_EQ(e.kind(), Kind::HostKey) << c.name << ": " << e.what();
        EXPECT_TRUE(contains(e.what(), c.says)) << e.what();
        // The message has to name the file, since that is what a user must look at to settle the
        // matter.
        EXPECT_TRUE(contains(e.what(), file)) << e.what();
        EXPECT_FALSE(s.isConnected());
        // A refusal must not add or replace an entry: a missing file stays missing, and an
        // existing one keeps its exact content.
        if (c.content.empty())
            EXPECT_FALSE(test::exists(file)) << c.name;
        else
            EXPECT_EQ(readFile(file), c.content) << c.name;
    }
    // One check after the loop covers the three attempts, because they all went to the same
    // controller and its journal was not cleared.
    EXPECT_FALSE(logins("ssh")) << "the password went to an unverified host";
}

// A login is refused in two ways: by a wrong password, and by a fault injected while the root
// account's settings are correct. The same session object is used for both, so a failed connect
// must leave it ready for another.
TEST_F(HostTest, RefusedLogin) {
    SshEndpoint wrong = SshEndpoint::user(vc.settings());
    wrong.account.password = "nope";
    SshSession s;
    HostError e = errorOf([&] { s.connect(wrong); });
    EXPECT_EQ(e.kind(), Kind::Login) << e.what();
    // Error texts can end up on a screen or in a log, so the password must not appear in them.
    EXPECT_FALSE(contains(e.what(), "nope"));

    vc.injectFault("ssh_auth");
    e = errorOf([&] { s.connect(SshEndpoint::root(vc.settings())); });
    EXPECT_EQ(e.kind(), Kind::Login) << e.what();
    EXPECT_FALSE(s.isConnected());
}

// A controller that takes the password through keyboard-interactive only (as a PAM server
// may), or offers both: the login answers its prompt with the same password; a refusal
// names the methods the controller offered.
TEST(HostLogin, KeyboardInteractiveAndTheOfferedMethods) {
    // The closing parenthesis in `offers` makes the match exact: "offers password)" is not found
    // in "offers password, keyboard-interactive)".
    const struct {
        const char* auth;
        const char* offers;
    } cases[] = {{"keyboard-interactive", "offers keyboard-interactive)"},
                 {"both", "offers password, keyboard-interactive)"},
                 {"password", "offers password)"}};
    for (const auto& c : cases) {
        // The login methods are given to the controller when it is built, so each case needs a
        // controller of its own.
        test::VirtualController vc({{"ssh", {{"auth", c.auth}}}});
        SshSession s;
        s.connect(SshEndpoint::user(vc.settings()));
        // Running a command shows that the login led to a session that works, beyond connect
        // returning without an error.
        EXPECT_EQ(s.exec("echo in").out, "in\n") << c.auth;
        s.disconnect();

        SshEndpoint wrong = SshEndpoint::root(vc.settings());
        wrong.account.password = "wrong-one";
        const HostError e = errorOf([&] { s.connect(wrong); });
        EXPECT_EQ(e.kind(), Kind::Login) << e.what();
        EXPECT_TRUE(contains(e.what(), std::string("refused (check the password setting; the "
                                                   "controller ") +
                                           c.offers))
            << e.what();
        EXPECT_FALSE(contains(e.what(), "wrong-one"));
    }
}

TEST_F(HostTest, KeptSessionRunsCommandsWithStatusAndBothStreams) {
    SshSession s;
    s.connect(SshEndpoint::user(vc.settings()));
    // The fault gives one command a fixed status and text on both streams. This shows that they
    // arrive apart, "o" in out and "e" in err, along with status 3.
    vc.injectFault("ssh_fail",
                   {{"command", "ls /x"}, {"exit", 3}, {"stdout", "o"}, {"stderr", "e"}});
    struct Case {
        const char* command;
        int exit;  // -2: not 0
        const char* out;
        bool err;
    } cases[] = {
        {"ls /opt/m470/tools/TP_version", 0, "/opt/m470/tools/TP_version\n", false},
        {"ls /opt/m470/tools/none", -2, "", true},
        {"ls /x", 3, "o", true},
        {"touch /tmp/empty_answer", 0, "", false},
    };
    for (const auto& c : cases) {
        const ExecResult r = s.exec(c.command);
        // The status ls gives for a missing file differs between systems, so -2 asks just for a
        // failure.
        if (c.exit == -2)
            EXPECT_NE(r.exitStatus, 0) << c.command;
        else
            EXPECT_EQ(r.exitStatus, c.exit) << c.command;
        // Output is compared to the byte, including the final newline. For the error stream it
        // matters only whether there was any, since its wording belongs to the remote program.
        EXPECT_EQ(r.out, c.out) << c.command;
        EXPECT_EQ(!r.err.empty(), c.err) << c.command << ": " << r.err;
    }
    for (int i = 0; i < 10; ++i)
        s.exec("ls");
    // A set keeps one copy of each connection number. The 4 commands of the table and the 10 plain
    // ones must leave a single number in it.
    std::set<int> conns;
    for (const auto& v : vc.journal("ssh"))
        conns.insert(v.toObject()["conn"].toInt());
    EXPECT_EQ(conns.size(), 1u) << "one connection for every command";
}

TEST_F(HostTest, QuotedValuesStayOneArgument) {
    SshSession s;
    s.connect(SshEndpoint::user(vc.settings()));
    // Four of the values would create a file if a shell read them as code, and "it's.py" would
    // leave an open quote. Quoted, each is a plain file name.
    const std::string values[] = {"a;touch x.py", "it's.py", "$(touch y.py)", "`touch z.py`",
                                  "a b.py && touch w.py"};
    for (const auto& v : values) {
        // Clearing the journal leaves just this round's two commands to compare.
        vc.clearJournal();
        const std::string cmd = shellCommand("python /opt/m470/tools/preprocessor.py", {v});
        s.exec(cmd);
        s.exec(shellCommand("ls", {v}));
        // shellCommand leaves the command part as it is and quotes the arguments, so the second
        // text is "ls " followed by the quoted value.
        EXPECT_EQ(test::sshCommands(vc), (std::vector<std::string>{cmd, "ls " + shellQuote(v)}))
            << v;
    }
    // The touch commands use relative names, so their files are looked for in the user's home
    // folder.
    for (const char* p : {"x.py", "y.py", "z.py", "w.py"})
        EXPECT_FALSE(test::exists(remote((std::string("/home/m470usr/") + p).c_str()))) << p;
}

TEST_F(HostTest, FirstLineOfScriptThatNeverEnds) {
    SshSession s;
    s.connect(SshEndpoint::root(vc.settings()));
    // The script does not end, so waiting for an exit status as exec does would not return a
    // result. firstLine has to come back with the line once it is there, without its newline.
    const std::string line =
        s.firstLine(shellCommand("/opt/m470/tools/socket_checker.sh", {"127.0.0.1"}), 5);
    EXPECT_TRUE(contains(line, "127.0.0.1")) << line;
    EXPECT_FALSE(contains(line, "\n"));
}

TEST_F(HostTest, ScpBothWaysKeepsTimesAndBytes) {
    // The loop adds each byte value from 0 to 255 once, so a change of line ends or a stop at a
    // zero byte would show up in the comparison.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    bytes += "\r\n\0 end";
    writeFile(local("up.bin"), bytes);
    // A time far in the past cannot be mistaken for the moment of copying, so finding it on the
    // other side proves it was carried over.
    test::setMtime(local("up.bin"), 1500000000);

    SshSession s;
    s.connect(SshEndpoint::root(vc.settings()));
    // The blanks and the apostrophe in the remote name check that upload quotes the path for the
    // remote shell.
    s.upload(local("up.bin"), "/tmp/pendant scp it's.bin");
    const std::string there = remote("/tmp/pendant scp it's.bin");
    EXPECT_EQ(readFile(there), bytes);
    EXPECT_EQ(test::mtimeOf(there), 1500000000);

    // A second, different time shows that the download takes the time from the remote file. The
    // first one would match even if it came from up.bin.
    test::setMtime(there, 1400000000);
    s.download("/tmp/pendant scp it's.bin", local("down.bin"));
    EXPECT_EQ(readFile(local("down.bin")), bytes);
    EXPECT_EQ(test::mtimeOf(local("down.bin")), 1400000000);

    // A failed download must leave neither the target nor a partial file behind, and the session
    // must still run commands.
    const HostError e = errorOf([&] { s.download("/opt/m470/none", local("none")); });
    EXPECT_EQ(e.kind(), Kind::Remote) << e.what();
    EXPECT_TRUE(contains(e.what(), "/opt/m470/none")) << e.what();
    EXPECT_FALSE(test::exists(local("none")));
    EXPECT_FALSE(test::exists(local("none.part")));
    EXPECT_EQ(s.exec("ls /opt/m470/version").exitStatus, 0) << "session still usable";
}

TEST_F(HostTest, DroppedSessionFailsClearlyAndCanReconnect) {
    SshSession s;
    s.connect(SshEndpoint::user(vc.settings()));
    vc.injectFault("ssh_drop", {{"command", "python /opt/m470/tools/read_position.py"}});
    const HostError e = errorOf([&] { s.exec("python /opt/m470/tools/read_position.py"); });
    // A lost connection may be noticed at once or only when the wait runs out, so either kind is
    // accepted.
    EXPECT_TRUE(e.kind() == Kind::Dropped || e.kind() == Kind::Timeout) << e.what();
    EXPECT_FALSE(s.isConnected());
    // Without a reconnect the next command must fail as Dropped. Connecting the same object again
    // then makes the command that failed before succeed.
    EXPECT_EQ(errorOf([&] { s.exec("ls"); }).kind(), Kind::Dropped);
    s.connect(SshEndpoint::user(vc.settings()));
    EXPECT_EQ(s.exec("python /opt/m470/tools/read_position.py").exitStatus, 0);
}

TEST_F(HostTest, StalledControllerTimesOutSayingAfterHowLong) {
    SshSession s;
    SshEndpoint ep = SshEndpoint::user(vc.settings());
    // The limit of 0.5 s lies well under the 2 s delay injected below, so the timeout comes first
    // by a wide margin.
    ep.commandTimeout = 0.5;
    s.connect(ep);
    // The command path and the copy path are both stalled. There is no reconnect between the
    // rounds, so the first timeout must leave the session usable for the second.
    for (const char* command : {"python /opt/m470/tools/read_position.py", "scp"}) {
        vc.injectFault("ssh_delay", {{"command", command}, {"seconds", 2.0}});
        const HostError e = errorOf([&] {
            if (std::string(command) == "scp")
                s.download("/opt/m470/version", local("version"));
            else
                s.exec(command);
        });
        EXPECT_EQ(e.kind(), Kind::Timeout) << e.what();
        EXPECT_TRUE(contains(e.what(), "timed out after 0.5 s")) << e.what();
        EXPECT_FALSE(contains(e.what(), "refused")) << e.what();
    }
}

TEST_F(HostTest, FtpKeptConnectionOperations) {
    FtpClient f(FtpEndpoint::user(vc.settings()));
    f.connect("/home/m470usr");
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Adds line ends in mixed order. An FTP transfer in text mode may rewrite them, while a binary
    // one keeps them.
    bytes += "\r\n\n\r";
    writeFile(local("b.bin"), bytes);

    f.store(local("b.bin"), "b.bin");
    EXPECT_EQ(readFile(remote("/home/m470usr/b.bin")), bytes) << "binary store";
    f.retrieve("b.bin", local("back.bin"));
    EXPECT_EQ(readFile(local("back.bin")), bytes) << "binary retrieve";
    // FTP names do not pass through a shell, so blanks, quotes and shell signs must arrive
    // unchanged and need no quoting.
    const std::string odd = "it's a;b $(x).bin";
    f.rename("b.bin", odd);
    f.makeFolder("new folder");
    const auto names = f.listNames();
    EXPECT_NE(std::find(names.begin(), names.end(), odd), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "new folder"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "b.bin"), names.end());
    f.remove(odd);
    EXPECT_FALSE(test::exists(remote("/home/m470usr/it's a;b $(x).bin")));
    // An absolute path is used as it stands, and the client's folder must be the same afterwards.
    f.retrieve("/etc/mcs/TP_JOG_SETTING.json", local("jog.json"));
    EXPECT_EQ(readFile(local("jog.json")), readFile(remote("/etc/mcs/TP_JOG_SETTING.json")));
    EXPECT_EQ(f.folder(), "/home/m470usr");

    int logins = 0;
    for (const auto& v : vc.journal("ftp"))
        logins += v.toObject()["op"].toString() == "LOGIN";
    EXPECT_EQ(logins, 1) << "every operation on the kept connection";
}

TEST_F(HostTest, FtpErrorsNameOperationAndPath) {
    FtpClient f(FtpEndpoint::user(vc.settings()));
    f.connect("/home/m470usr");
    writeFile(local("x"), "x");
    // The target of the failing retrieve already has content, so the test can tell whether it was
    // emptied or replaced.
    writeFile(local("keep"), "previous");

    HostError e = errorOf([&] { f.retrieve("missing", local("keep")); });
    EXPECT_EQ(e.kind(), Kind::Remote) << e.what();
    EXPECT_TRUE(contains(e.what(), "retrieve of /home/m470usr/missing")) << e.what();
    EXPECT_EQ(readFile(local("keep")), "previous") << "a failed retrieve keeps the local file";

    vc.injectFault("ftp_fail", {{"op", "STOR"}});
    e = errorOf([&] { f.store(local("x"), "x"); });
    EXPECT_EQ(e.kind(), Kind::Remote) << e.what();
    // The caller passed just "x". The message shows the local path and the remote one joined with
    // the current folder.
    EXPECT_TRUE(contains(e.what(), "store of " + local("x") + " as /home/m470usr/x")) << e.what();
    e = errorOf([&] { f.rename("missing", "other"); });
    EXPECT_TRUE(contains(e.what(), "rename of /home/m470usr/missing to /home/m470usr/other"))
        << e.what();
    e = errorOf([&] { f.setFolder("/no/such/folder"); });
    EXPECT_TRUE(contains(e.what(), "/no/such/folder")) << e.what();
    // A folder change that fails must keep the old folder, or later relative names would be
    // resolved in the wrong place.
    EXPECT_EQ(f.folder(), "/home/m470usr");
    f.store(local("x"), "x");  // the client recovers after the errors
    EXPECT_EQ(readFile(remote("/home/m470usr/x")), "x");

    FtpEndpoint wrong = FtpEndpoint::user(vc.settings());
    wrong.account.password = "nope";
    wrong.connectTimeout = wrong.transferTimeout = 8;  // the server delays its refusal
    FtpClient g(wrong);
    e = errorOf([&] { g.connect("/home/m470usr"); });
    EXPECT_EQ(e.kind(), Kind::Login) << e.what();
    EXPECT_FALSE(contains(e.what(), "nope"));
}

TEST_F(HostTest, FtpListingOfOddNames) {
    // The folder and files are made directly on the disk behind the controller, so listNames is
    // tested apart from store and makeFolder.
    const std::string dir = remote("/home/m470usr/odd");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    const std::vector<std::string> odd = {"a b", "it's", "-rf", "ünïcode", "x.py.py", ".hidden"};
    for (const auto& n : odd)
        writeFile(dir + "/" + n, "");
    FtpClient f(FtpEndpoint::user(vc.settings()));
    f.connect("/home/m470usr");
    std::vector<std::string> names = f.listNames("odd");
    // The order of a listing is up to the server, so both lists are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = odd;
    std::sort(expected.begin(), expected.end());
    // Some servers leave hidden files out of NLST; every other name must come back intact.
    names.erase(std::remove(names.begin(), names.end(), ".hidden"), names.end());
    expected.erase(std::remove(expected.begin(), expected.end(), ".hidden"), expected.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace pendant
