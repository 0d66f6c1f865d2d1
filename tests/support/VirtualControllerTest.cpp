/*
 * Tests the virtual controller itself, so that other tests can rely on it. Each test starts its
 * own process and drives it from outside, through a raw command socket, the ping program or a
 * libssh session. It then compares what came back with the journal or status line read over the
 * control interface.
 */
#include <gtest/gtest.h>
#include <libssh/libssh.h>

#include <QJsonDocument>
#include <QTcpSocket>
#include <string>

#include "tests/support/VirtualController.h"

namespace pendant::test {
namespace {

// Replies are read with no end mark: the bytes so far are parsed after each chunk, and the first
// text that is whole JSON is the reply. This holds for one request at a time, since two replies in
// the buffer would not parse. On failure the test goes on with an empty object.
QJsonObject exchange(QTcpSocket& sock, const QByteArray& request) {
    sock.write(request);
    EXPECT_TRUE(sock.waitForBytesWritten(5000));
    QByteArray reply;
    while (sock.waitForReadyRead(5000)) {
        reply += sock.readAll();
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(reply, &err);
        if (err.error == QJsonParseError::NoError)
            return doc.object();
    }
    ADD_FAILURE() << "no complete reply, got: " << reply.toStdString();
    return {};
}

TEST(VirtualController, AnswersRawCommandAndJournalsItExactly) {
    VirtualController vc;
    EXPECT_EQ(vc.settings().controllerAddress, "127.0.0.1");
    EXPECT_EQ(vc.settings().commandPort, vc.commandPort());
    EXPECT_EQ(vc.settings().user.password.size(), 4u);
    EXPECT_EQ(vc.settings().root.password.size(), 8u);

    QTcpSocket sock;
    sock.connectToHost("127.0.0.1", quint16(vc.commandPort()));
    ASSERT_TRUE(sock.waitForConnected(5000));
    const QJsonObject reply = exchange(sock, R"({"cmd": 30, "params": []})");
    EXPECT_EQ(reply["cmd"].toInt(), 30);
    EXPECT_TRUE(reply["results"].toArray().at(0).toBool());

    const QJsonArray sent = vc.commandsSent(30);
    ASSERT_EQ(sent.size(), 1);
    // Compared as text, spaces included, so a journal that parsed the request and wrote it out
    // anew could fail here.
    EXPECT_EQ(sent.at(0).toObject()["raw"].toString(), R"({"cmd": 30, "params": []})");
    vc.clearJournal();
    EXPECT_TRUE(vc.commandsSent(30).isEmpty());
}

TEST(VirtualController, InjectedRefusalAndStateFields) {
    VirtualController vc({{"robot", {{"model", "RQMNU-01"}}}});
    // With a count of 1 only the first command below is refused, as false, 3, 12; the same command
    // sent again on the same socket succeeds.
    vc.injectFault("refuse", {{"count", 1}, {"category", 3}, {"code", 12}});
    vc.set({{"servo", false}, {"key_switch", 0}});

    QTcpSocket sock;
    sock.connectToHost("127.0.0.1", quint16(vc.commandPort()));
    ASSERT_TRUE(sock.waitForConnected(5000));
    const QJsonArray refused = exchange(sock, R"({"cmd": 13, "params": []})")["results"].toArray();
    ASSERT_EQ(refused.size(), 3);
    EXPECT_FALSE(refused.at(0).toBool());
    EXPECT_EQ(refused.at(1).toInt(), 3);
    EXPECT_EQ(refused.at(2).toInt(), 12);
    EXPECT_TRUE(exchange(sock, R"({"cmd": 13, "params": []})")["results"].toArray().at(0).toBool());

    const QStringList fields = vc.statusLine().split(',');
    ASSERT_EQ(fields.size(), 49);
    EXPECT_EQ(fields[20], "RQMNU-01");
    // Bit 0 of this field follows the servo flag set to false above.
    EXPECT_EQ(fields[17].toInt() & 1, 0);
    // The key switch sits in bits 5 and 6: a field of 64 would give 2, while the 0 set above must
    // give 0.
    EXPECT_EQ((fields[25].toInt() >> 5) & 3, 0);
    // An unknown field is answered with a status other than 200, which control() turns into the
    // exception.
    EXPECT_THROW(vc.set({{"no_such_field", 1}}), VirtualControllerError);
}

// A lost link is played by the stand-in ping program, run as the link watch runs its ping.
TEST(VirtualController, PingProgramFailsWhileTheLinkIsDown) {
    VirtualController vc;
    const QStringList args{"-c", "1", "-w", "1", "127.0.0.1"};
    EXPECT_EQ(QProcess::execute(vc.pingProgram(), args), 0);
    // One lost ping is asked for, so the exit codes run 0, 1, 0 and the journal's middle entry is
    // the unanswered one.
    vc.injectFault("link_down", {{"count", 1}});
    EXPECT_EQ(QProcess::execute(vc.pingProgram(), args), 1);
    EXPECT_EQ(QProcess::execute(vc.pingProgram(), args), 0);
    const QJsonArray pings = vc.journal("link");
    ASSERT_EQ(pings.size(), 3);
    EXPECT_FALSE(pings.at(1).toObject()["answered"].toBool());
}

// The pendant checks the host key with libssh against the file the controller writes.
TEST(VirtualController, KnownHostsFileIsAcceptedByLibssh) {
    VirtualController vc;
    ssh_session s = ssh_new();
    ASSERT_NE(s, nullptr);
    // libssh takes the port through a pointer to int, hence the named variable.
    const int port = vc.sshPort();
    const std::string knownHosts = vc.knownHostsPath().toStdString();
    ssh_options_set(s, SSH_OPTIONS_HOST, "127.0.0.1");
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_USER, vc.settings().user.name.c_str());
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.c_str());
    ASSERT_EQ(ssh_connect(s), SSH_OK) << ssh_get_error(s);
    // Needs the connection first, as the key to check comes from the server during the handshake.
    EXPECT_EQ(ssh_session_is_known_server(s), SSH_KNOWN_HOSTS_OK);
    ASSERT_EQ(ssh_userauth_password(s, nullptr, vc.settings().user.password.c_str()),
              SSH_AUTH_SUCCESS);
    ssh_channel c = ssh_channel_new(s);
    ASSERT_EQ(ssh_channel_open_session(c), SSH_OK);
    ASSERT_EQ(ssh_channel_request_exec(c, "ls /etc/mcs/SHMDEF.json"), SSH_OK);
    std::string out;
    char buf[256];
    int n = 0;
    // Output may come in pieces, so reading goes on until 0 at its end or a negative error.
    while ((n = ssh_channel_read_timeout(c, buf, sizeof buf, 0, 10000)) > 0)
        out.append(buf, n);
    EXPECT_EQ(out, "/etc/mcs/SHMDEF.json\n");
    ssh_channel_close(c);
    ssh_channel_free(c);
    ssh_disconnect(s);
    ssh_free(s);
    const QJsonArray ssh = vc.journal("ssh");
    ASSERT_FALSE(ssh.isEmpty());
    EXPECT_EQ(ssh.last().toObject()["command"].toString(), "ls /etc/mcs/SHMDEF.json");
}

}  // namespace
}  // namespace pendant::test
