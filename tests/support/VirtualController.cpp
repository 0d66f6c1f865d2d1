/*
 * Runs the simulated controller as a child process and talks to it for tests. The constructor
 * makes the accounts, writes them with the caller's extra settings to an ini file, starts the
 * script and waits for one READY line, whose JSON supplies the ports and paths that settings_ then
 * hands to the code under test. After that the test helpers go through control(), which opens a
 * new HTTP connection for each call. The ini file, the log and the state folder lie in dir_, so
 * they last only as long as the object.
 */
#include "tests/support/VirtualController.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTextStream>

#ifndef PENDANT_SOURCE_DIR_FALLBACK
#define PENDANT_SOURCE_DIR_FALLBACK "."
#endif
#ifndef PENDANT_PYTHON3
#define PENDANT_PYTHON3 "/usr/bin/python3"
#endif

namespace pendant::test {
namespace {

// Applied twice, to the process start and then to the READY line, so a failing constructor can
// take about twice this long.
constexpr int kReadyTimeoutMs = 15000;
constexpr int kHttpTimeoutMs = 15000;

// The size less one leaves out the array's closing NUL, which would otherwise turn up inside a
// password now and then.
std::string randomSecret(int n) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))];
    }
    return s;
}

// Indexed by the HostServers value, so the rows must keep the order of that enum. Each row holds
// the SSH kind, then the FTP kind.
const char* const kServerKinds[][2] = {
    {"python", "python"}, {"openssh", "vsftpd"}, {"openssh-kbd", "vsftpd"}, {"dropbear", "vsftpd"}};

// An empty result means the program is there; callers test for that and not for a flag.
QString programMissing(const char* program, const char* package) {
    return QFile::exists(program) ? QString()
                                  : QStringLiteral(
                                        "%1 is missing (Debian package %2, "
                                        "scripts/setup.sh installs it)")
                                        .arg(program, package);
}

}  // namespace

const char* serversName(HostServers s) {
    switch (s) {
        case HostServers::Python:
            return "Python servers";
        case HostServers::OpenSshVsftpd:
            return "OpenSSH and vsftpd";
        case HostServers::OpenSshKbdVsftpd:
            return "OpenSSH (keyboard-interactive only) and vsftpd";
        case HostServers::DropbearVsftpd:
            return "Dropbear and vsftpd";
    }
    return "?";
}

// These go into test names, where GoogleTest accepts no spaces or brackets, so the texts of
// serversName would not do.
const char* serversId(HostServers s) {
    switch (s) {
        case HostServers::Python:
            return "Python";
        case HostServers::OpenSshVsftpd:
            return "OpenSshVsftpd";
        case HostServers::OpenSshKbdVsftpd:
            return "OpenSshKbdVsftpd";
        case HostServers::DropbearVsftpd:
            return "DropbearVsftpd";
    }
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostServers.
void PrintTo(HostServers s, std::ostream* os) {
    *os << serversName(s);
}

// Gives the first obstacle only: root, then vsftpd, which all the real pairs need, then the SSH
// server of the chosen pair. The Python servers return early, with nothing checked.
QString serversUnavailable(HostServers s) {
    if (s == HostServers::Python)
        return {};
    if (::geteuid() != 0)
        return QStringLiteral(
            "real servers run only as root (as CI does): they make throwaway "
            "accounts");
    QString why = programMissing("/usr/sbin/vsftpd", "vsftpd");
    if (why.isEmpty())
        why = s == HostServers::DropbearVsftpd
                  ? programMissing("/usr/sbin/dropbear", "dropbear-bin")
                  : programMissing("/usr/sbin/sshd", "openssh-server");
    return why;
}

// The environment variable wins over the path built in, so a moved source tree can be used without
// a rebuild.
QString virtualControllerScript() {
    QByteArray dir = qgetenv("PENDANT_SOURCE_DIR");
    if (dir.isEmpty())
        dir = PENDANT_SOURCE_DIR_FALLBACK;
    return QDir(QString::fromLocal8Bit(dir)).filePath("sim/vc.py");
}

// The order matters: accounts first, then the ini file that carries them, then the process that
// reads it, and last the settings, which need the ports from READY. Each failure throws, so an
// object that exists had a controller that became ready.
VirtualController::VirtualController(const VirtualControllerConfig& extra, HostServers servers)
    : servers_(servers) {
    if (!dir_.isValid())
        throw VirtualControllerError("cannot create a temporary folder");
    stateDir_ = dir_.filePath("state");

    settings_.user = {"m470usr", randomSecret(4)};
    settings_.root = {"root", randomSecret(8)};
    const auto kinds = kServerKinds[static_cast<int>(servers)];
    if (servers != HostServers::Python) {
        const QString why = serversUnavailable(servers);
        if (!why.isEmpty())
            throw VirtualControllerError(why.toStdString());
        // System accounts of this run only; the FTP account reaches the state folder.
        static const char lower[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        // One tag serves both names, giving for example vcuab12cd and vcrab12cd, so the two
        // accounts of a run can be matched and parallel runs are unlikely to collide.
        std::string tag;
        for (int i = 0; i < 6; ++i)
            tag += lower[QRandomGenerator::system()->bounded(int(sizeof(lower) - 1))];
        settings_.user.name = "vcu" + tag;
        settings_.root.name = "vcr" + tag;
        // QTemporaryDir makes the folder for its owner alone. Execute without read lets another
        // account pass through to a path it knows, but not list the folder.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                               QFileDevice::ExeOther);
    }
    settings_.loginId = randomSecret(4);
    settings_.userPassword = randomSecret(4);
    settings_.engineerPassword = randomSecret(9);
    settings_.expertPassword = randomSecret(6);

    VirtualControllerConfig cfg;
    cfg["accounts"]["user_name"] = settings_.user.name.c_str();
    cfg["accounts"]["user_password"] = settings_.user.password.c_str();
    cfg["accounts"]["root_name"] = settings_.root.name.c_str();
    cfg["accounts"]["root_password"] = settings_.root.password.c_str();
    // Port 0 lets the system pick a free port, so several controllers can run at once; the real
    // numbers come back with READY.
    for (const char* p : {"command", "ssh", "ftp", "control"})
        cfg["ports"][p] = "0";
    cfg["servers"]["ssh"] = kinds[0];
    cfg["servers"]["ftp"] = kinds[1];
    // Merged last and key by key, so the caller replaces single values and keeps the other
    // defaults of a section.
    for (auto s = extra.begin(); s != extra.end(); ++s) {
        for (auto k = s.value().begin(); k != s.value().end(); ++k)
            cfg[s.key()][k.key()] = k.value();
    }
    const QString ini = dir_.filePath("sim.ini");
    {
        // The block's end flushes the stream and closes the file, in that order, before the
        // process is started to read it.
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw VirtualControllerError("cannot write the virtual controller settings");
        // Narrowed before anything is written, because the file holds the account passwords.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QTextStream out(&f);
        for (auto s = cfg.begin(); s != cfg.end(); ++s) {
            out << "[" << s.key() << "]\n";
            for (auto k = s.value().begin(); k != s.value().end(); ++k)
                out << k.key() << "=" << k.value() << "\n";
        }
    }

    process_ = std::make_unique<QProcess>();
    // Standard error goes to a file that log() can read at any time, which leaves standard output
    // to the READY line.
    process_->setStandardErrorFile(dir_.filePath("vc.log"));
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(PENDANT_PYTHON3, {virtualControllerScript(), "--state", stateDir_, "--config",
                                      ini, "--exit-with-parent"});
    if (!process_->waitForStarted(kReadyTimeoutMs))
        throw VirtualControllerError("cannot start " PENDANT_PYTHON3);

    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    QJsonObject ready;
    // Ends on READY, on timeout or when the process dies. The process state is looked at only when
    // no full line is buffered, so a line printed just before an exit is still read. Other lines
    // are dropped.
    while (timer.elapsed() < kReadyTimeoutMs) {
        if (!process_->canReadLine()) {
            if (process_->state() != QProcess::Running)
                break;
            process_->waitForReadyRead(100);
            continue;
        }
        const QByteArray line = process_->readLine().trimmed();
        if (line.startsWith("READY ")) {
            // Skips the six characters of "READY ". Text that is not a JSON object gives an empty
            // one, which counts as not ready below.
            ready = QJsonDocument::fromJson(line.mid(6)).object();
            break;
        }
    }
    if (ready.isEmpty()) {
        const QString why = log();
        // A constructor that throws never reaches the class's destructor, so the process has to be
        // stopped here.
        stop();
        throw VirtualControllerError("virtual controller did not become ready: " +
                                     why.toStdString());
    }
    commandPort_ = ready["command"].toInt();
    sshPort_ = ready["ssh"].toInt();
    ftpPort_ = ready["ftp"].toInt();
    controlPort_ = ready["control"].toInt();
    knownHosts_ = ready["known_hosts"].toString();
    pingProgram_ = ready["ping"].toString();

    settings_.controllerAddress = "127.0.0.1";
    settings_.pendantAddress = "127.0.0.1";
    settings_.commandPort = commandPort_;
    settings_.sshPort = sshPort_;
    settings_.ftpPort = ftpPort_;
    settings_.knownHosts = knownHosts_.toStdString();
    settings_.deviceForm = DeviceForm::Desktop;
    settings_.virtualController = true;  // the only controller given the tool stand-ins
}

VirtualController::~VirtualController() {
    stop();
}

// The null check covers a constructor that threw before the process was made, and lets stop() be
// called at any point.
bool VirtualController::running() const {
    return process_ && process_->state() == QProcess::Running;
}

// Does nothing once the process has ended, so a test may call it and leave the destructor to call
// it again. It can block for up to ten seconds, five for each way of ending.
void VirtualController::stop() {
    if (!running())
        return;
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QString VirtualController::log() const {
    QFile f(dir_.filePath("vc.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// QDir::filePath returns an absolute path unchanged, so the leading slashes must go first:
// "/etc/x" becomes "etc/x" and lands under the state folder.
QString VirtualController::controllerPath(const QString& absolutePath) const {
    QString rel = absolutePath;
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    return QDir(stateDir_).filePath(rel);
}

// Blocks the caller until the answer is complete. "Connection: close" makes the server's hang-up
// mark the end, so the reply's own length header is not read.
QJsonObject VirtualController::control(const QString& method, const QString& path,
                                       const QJsonObject& body) const {
    QTcpSocket sock;
    sock.connectToHost("127.0.0.1", quint16(controlPort_));
    if (!sock.waitForConnected(kHttpTimeoutMs))
        throw VirtualControllerError("control interface: cannot connect");
    // A GET drops the body argument and sends a length of 0.
    const QByteArray payload =
        method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QByteArray req = method.toLatin1() + " " + path.toUtf8() + " HTTP/1.1\r\n";
    req += "Host: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n";
    req += "Content-Length: " + QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
    sock.write(req);
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    // Short waits let the loop notice the hang-up soon; the timer bounds a server that keeps the
    // connection open.
    while (timer.elapsed() < kHttpTimeoutMs) {
        if (sock.waitForReadyRead(100))
            reply += sock.readAll();
        if (sock.state() == QAbstractSocket::UnconnectedState)
            break;
    }
    reply += sock.readAll();
    // The blank line parts head from body, and its four bytes are skipped when the JSON is parsed.
    const int split = reply.indexOf("\r\n\r\n");
    if (split < 0)
        throw VirtualControllerError("control interface: no answer to " + path.toStdString());
    const QByteArray head = reply.left(split);
    const QJsonObject obj = QJsonDocument::fromJson(reply.mid(split + 4)).object();
    if (!head.startsWith("HTTP/1.1 200") && !head.startsWith("HTTP/1.0 200")) {
        throw VirtualControllerError("control interface: " + method.toStdString() + " " +
                                     path.toStdString() + ": " +
                                     obj.value("error").toString().toStdString());
    }
    return obj;
}

void VirtualController::set(const QJsonObject& fields) const {
    control("POST", "/set", fields);
}

QJsonObject VirtualController::state() const {
    return control("GET", "/state");
}

// The name is written last, so it replaces a "name" among the options.
void VirtualController::injectFault(const QString& name, const QJsonObject& options) const {
    QJsonObject body = options;
    body["name"] = name;
    control("POST", "/fault", body);
}

void VirtualController::clearFaults() const {
    control("POST", "/faults/clear");
}

// The channel enters the query unescaped, so it must be a plain word. An answer without "entries"
// gives an empty array.
QJsonArray VirtualController::journal(const QString& channel, qint64 since) const {
    QString path = "/journal?since=" + QString::number(since);
    if (!channel.isEmpty())
        path += "&channel=" + channel;
    return control("GET", path)["entries"].toArray();
}

// The default of -1 keeps an entry without a numeric "cmd" from passing as command 0.
QJsonArray VirtualController::commandsSent(int cmd) const {
    QJsonArray out;
    for (const auto& e : journal("command")) {
        const QJsonObject o = e.toObject();
        if (o.contains("raw") && o["cmd"].toInt(-1) == cmd)
            out.append(o);
    }
    return out;
}

void VirtualController::clearJournal() const {
    control("POST", "/journal/clear");
}

QString VirtualController::statusLine() const {
    return control("GET", "/status_line")["line"].toString();
}

}  // namespace pendant::test
