#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "base/Settings.h"

namespace pendant::test {

class VirtualControllerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which programs play the controller's SSH and FTP sides: the virtual controller's Python
// servers, or Debian's own (sim/vcsim/real_servers.py), which need root and the packages of
// scripts/setup.sh; the accounts are then throwaway system accounts of the run.
enum class HostServers {
    Python,            // paramiko, pyftpdlib
    OpenSshVsftpd,     // OpenSSH sshd with passwords, vsftpd
    OpenSshKbdVsftpd,  // OpenSSH sshd with keyboard-interactive (PAM) only, vsftpd
    DropbearVsftpd,    // Dropbear, vsftpd
};
const char* serversName(HostServers servers);
// A test name part: "Python", "OpenSshVsftpd", "OpenSshKbdVsftpd", "DropbearVsftpd".
const char* serversId(HostServers servers);
void PrintTo(HostServers servers, std::ostream* os);
// Why these servers cannot run here (not root, a program missing); empty when they can.
QString serversUnavailable(HostServers servers);
// In a test: skips it, saying why, when the servers cannot run here.
#define PENDANT_NEED_SERVERS(servers)                                                            \
    do {                                                                                         \
        const QString why_ = ::pendant::test::serversUnavailable(servers);                       \
        if (!why_.isEmpty())                                                                     \
            GTEST_SKIP() << ::pendant::test::serversName(servers) << ": " << why_.toStdString(); \
    } while (0)

// Extra settings of the virtual controller: section -> key -> value, e.g.
// {{"robot", {{"model", "RQMNU-01"}}}, {"version", {{"minor", "7"}}}}.
using VirtualControllerConfig = QMap<QString, QMap<QString, QString>>;

// A virtual controller process (sim/vc.py) on free loopback ports with a fresh state folder
// and random account passwords. Started by the constructor (throws VirtualControllerError
// when it does not become ready), stopped by the destructor.
class VirtualController {
  public:
    explicit VirtualController(const VirtualControllerConfig& extra = {},
                               HostServers servers = HostServers::Python);
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    int commandPort() const { return commandPort_; }
    int sshPort() const { return sshPort_; }
    int ftpPort() const { return ftpPort_; }
    int controlPort() const { return controlPort_; }
    QString knownHostsPath() const { return knownHosts_; }
    // The link watch's stand-in ping program (ping's arguments; exits 1 for a ping lost to
    // the "link_down" fault): set it as the pendant's ping program to play a link loss.
    QString pingProgram() const { return pingProgram_; }
    QString stateDir() const { return stateDir_; }
    // Absolute path of a controller file inside the state folder ("/home/m470usr/pick").
    QString controllerPath(const QString& absolutePath) const;
    // The user account's home on the controller: /home/m470usr, or the throwaway account's.
    QString homeFolder() const { return QStringLiteral("/home/") + settings_.user.name.c_str(); }
    HostServers servers() const { return servers_; }
    QString userPassword() const { return settings_.user.password.c_str(); }
    QString rootPassword() const { return settings_.root.password.c_str(); }

    // Settings of a pendant pointing at this controller: 127.0.0.1, its ports, known-hosts
    // file and passwords, desktop device form.
    const Settings& settings() const { return settings_; }

    // The control interface (HTTP/JSON). Throws VirtualControllerError on a non-200 answer.
    QJsonObject control(const QString& method, const QString& path,
                        const QJsonObject& body = {}) const;

    void set(const QJsonObject& fields) const;  // POST /set
    QJsonObject state() const;                  // GET /state
    // POST /fault, e.g. injectFault("refuse", {{"count", 2}, {"category", 3}, {"code", 1}}).
    void injectFault(const QString& name, const QJsonObject& options = {}) const;
    void clearFaults() const;
    // Entries since `since` (their "seq"), optionally of one channel: "command", "ssh",
    // "ftp", "clock".
    QJsonArray journal(const QString& channel = {}, qint64 since = 0) const;
    // Journal entries of the command channel that carry a request with this id.
    QJsonArray commandsSent(int cmd) const;
    void clearJournal() const;
    QString statusLine() const;

    // SIGTERM, wait, kill if it does not end. The destructor calls it.
    void stop();
    bool running() const;
    QString log() const;

  private:
    QTemporaryDir dir_;
    QString stateDir_;
    QString knownHosts_;
    QString pingProgram_;
    std::unique_ptr<QProcess> process_;
    int commandPort_ = 0;
    int sshPort_ = 0;
    int ftpPort_ = 0;
    int controlPort_ = 0;
    Settings settings_;
    HostServers servers_ = HostServers::Python;
};

// The sim script: $PENDANT_SOURCE_DIR/sim/vc.py, else the source tree this was built from.
QString virtualControllerScript();

}  // namespace pendant::test
