// Failures of the SSH and FTP clients that need no controller: a refused connection, a peer
// that never answers, calls on a closed session, names that cannot be sent.
#include <gtest/gtest.h>

#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "tests/controller/host/LocalSockets.h"
#include "tests/controller/host/SilentSshServer.h"

namespace pendant {
namespace {

using Kind = HostError::Kind;

// Both time-outs are 0.3 s, so a test against a silent peer ends quickly. A test that needs a real
// handshake has to raise the connect time-out.
SshEndpoint sshAt(int port) {
    return {"127.0.0.1", port, {"m470usr", "pw"}, "known_hosts_for_test", 0.3, 0.3};
}

FtpEndpoint ftpAt(int port) {
    return {"127.0.0.1", port, {"m470usr", "pw"}, 0.3, 0.3};
}

// Runs f and hands back the HostError it throws. If nothing is thrown, the test is marked failed
// but goes on with a Local error, so callers can read the result without a check. Exceptions of
// other types pass through.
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

TEST(SshSessionFailure, RefusedAndSilentPeers) {
    test::SilentListener silent;
    // The silent listener already holds its port when closedPort() picks one, so the two cases
    // cannot end up with the same number.
    struct Case {
        const char* name;
        int port;
        Kind kind;
    } cases[] = {{"refused", test::closedPort(), Kind::Connect},
                 {"silent", silent.port(), Kind::Timeout}};
    for (const auto& c : cases) {
        SshSession s;
        const HostError e = errorOf([&] { s.connect(sshAt(c.port)); });
        EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(c.port)),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).find("pw"), std::string::npos) << e.what();
        EXPECT_FALSE(s.isConnected());
    }
}

TEST(SshSessionFailure, NoKnownHostsFileIsRefusedBeforeConnecting) {
    // Nothing listens on this port, so an attempt to dial would end as Connect. Getting HostKey
    // instead shows that the missing file name is noticed first.
    SshEndpoint ep = sshAt(test::closedPort());
    ep.knownHosts.clear();
    SshSession s;
    EXPECT_EQ(errorOf([&] { s.connect(ep); }).kind(), Kind::HostKey);
}

TEST(SshSessionFailure, CallsOnClosedSessionFail) {
    SshSession s;
    EXPECT_EQ(errorOf([&] { s.exec("ls"); }).kind(), Kind::Dropped);
    EXPECT_EQ(errorOf([&] { s.firstLine("ls", 1); }).kind(), Kind::Dropped);
    // The local file does not exist either, yet the expected kind is Dropped: the state of the
    // session is checked before the file.
    EXPECT_EQ(errorOf([&] { s.upload("/nonexistent", "/tmp/x"); }).kind(), Kind::Dropped);
    EXPECT_EQ(errorOf([&] { s.download("/tmp/x", "x"); }).kind(), Kind::Dropped);
    // Disconnecting a session that was never opened has to be harmless.
    s.disconnect();
    EXPECT_FALSE(s.isConnected());
}

// A controller that takes a command and never answers it: each call ends at its time-out
// and the session stays usable for the next.
TEST(SshSessionFailure, CommandsThatNeverAnswerTimeOut) {
    const std::string knownHosts = ::testing::TempDir() + "silent_ssh_known_hosts";
    {
        // The inner scope ends the session first and the server after it, both before the
        // known-hosts file is removed.
        test::SilentSshServer server;
        std::FILE* f = std::fopen(knownHosts.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(server.knownHostsLine().c_str(), f);
        // Closing flushes the line to disk. The session reads the file by name during connect, so
        // this has to come first.
        std::fclose(f);
        SshEndpoint ep = sshAt(server.port());
        ep.knownHosts = knownHosts;
        // This server does complete the handshake and login, which may take longer than the 0.3 s
        // of sshAt. Only the commands below are meant to time out.
        ep.connectTimeout = 5;
        SshSession s;
        s.connect(ep);
        EXPECT_EQ(errorOf([&] { s.exec("python /opt/m470/tools/read_position.py", 0.3); }).kind(),
                  Kind::Timeout);
        const HostError e =
            errorOf([&] { s.firstLine("/opt/m470/tools/socket_checker.sh '127.0.0.1'", 0.3); });
        EXPECT_EQ(e.kind(), Kind::Timeout) << e.what();
        EXPECT_NE(std::string(e.what()).find("socket_checker.sh"), std::string::npos) << e.what();
        EXPECT_TRUE(s.isConnected());
        s.disconnect();
    }
    std::remove(knownHosts.c_str());
}

TEST(FtpClientFailure, RefusedAndSilentPeers) {
    test::SilentListener silent;
    struct Case {
        const char* name;
        int port;
        Kind kind;
    } cases[] = {{"refused", test::closedPort(), Kind::Connect},
                 {"silent", silent.port(), Kind::Timeout}};
    for (const auto& c : cases) {
        // A new client for each case, so nothing carries over from the refused peer to the silent
        // one.
        FtpClient f(ftpAt(c.port));
        const HostError e = errorOf([&] { f.connect("/home/m470usr"); });
        EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
        const std::string text = e.what();
        EXPECT_NE(text.find("/home/m470usr"), std::string::npos) << text;
        EXPECT_EQ(text.find("pw"), std::string::npos) << text;
        // Each operation names itself and its path.
        const HostError r = errorOf([&] { f.retrieve("pick", "pick.local"); });
        // The failed connect has not changed the working folder, which is still "/". "pick" is
        // therefore reported as /pick and not as /home/m470usr/pick.
        EXPECT_NE(std::string(r.what()).find("retrieve of /pick"), std::string::npos) << r.what();
    }
}

// The controller drops the FTP connection in the middle of an operation.
TEST(FtpClientFailure, DroppedConnectionMidOperation) {
    test::ScriptedServer server("220 ready\r\n", [](const std::string& line) -> std::string {
        // rfind with position 0 matches only at the start of the line, so it works as a prefix
        // test. Login and PWD get normal replies, and the first other command ends the connection.
        if (line.rfind("USER", 0) == 0)
            return "331 password\r\n";
        if (line.rfind("PASS", 0) == 0)
            return "230 in\r\n";
        if (line.rfind("PWD", 0) == 0)
            return "257 \"/\"\r\n";
        return {};  // CWD: hang up
    });
    FtpClient f(ftpAt(server.port()));
    const HostError e = errorOf([&] { f.connect("/home/m470usr"); });
    EXPECT_EQ(e.kind(), Kind::Dropped) << e.what();
    EXPECT_NE(std::string(e.what()).find("/home/m470usr"), std::string::npos) << e.what();
}

TEST(FtpClient, ResolvesNamesAgainstWorkingFolder) {
    FtpClient f(ftpAt(test::closedPort()));
    // The client is never connected, so relative names start from "/". In "a//b/./c/../d" the
    // empty part and "." vanish and ".." removes c, which leaves /a/b/d. ".." at the root stays at
    // the root, and an empty name means the working folder itself.
    const std::pair<const char*, const char*> cases[] = {
        {"pick", "/pick"},
        {"/etc/mcs/TP_JOG_SETTING.json", "/etc/mcs/TP_JOG_SETTING.json"},
        {"backup_teachdata/pick_20210305_140709", "/backup_teachdata/pick_20210305_140709"},
        {"a//b/./c/../d", "/a/b/d"},
        {"../../x", "/x"},
        {"", "/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(f.resolve(in), out) << in;
}

TEST(FtpClient, RefusesNamesThatWouldBreakTheControlConnection) {
    FtpClient f(ftpAt(test::closedPort()));
    // A line end finishes an FTP command, so the first name would send "DELE x" as a command of
    // its own. The explicit length 3 keeps the zero byte, where a plain literal would stop after
    // "a".
    const std::string bad[] = {"a\r\nDELE x", "x\n", std::string("a\0b", 3)};
    for (const auto& n : bad) {
        // The port is closed, so a name that got as far as the network would give Connect.
        // Argument shows that the check runs before any connection, for the second name of a
        // rename too.
        EXPECT_EQ(errorOf([&] { f.remove(n); }).kind(), Kind::Argument);
        EXPECT_EQ(errorOf([&] { f.rename("a", n); }).kind(), Kind::Argument);
        EXPECT_EQ(errorOf([&] { f.retrieve(n, "local"); }).kind(), Kind::Argument);
    }
}

}  // namespace
}  // namespace pendant
