#include "controller/host/SshSession.h"

#include <libssh/libssh.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "controller/host/ShellQuote.h"

namespace pendant {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = HostError::Kind;

// 16 x 1,048,576 = 16,777,216 bytes, counted over standard output and standard error together.
constexpr std::size_t kMaxOutput = 16u << 20;

// Fixes one end time at construction, so the steps of an operation share a single budget instead
// of each starting a new one. The steady clock keeps a change of the system time from stretching
// or cutting it.
class Deadline {
  public:
    explicit Deadline(double seconds)
        : end_(Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
          seconds_(seconds) {}
    int remainingMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        // Never negative, because libssh takes a negative time-out as waiting without end. The cap
        // keeps a very long limit within int.
        return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
    }
    double seconds() const { return seconds_; }

  private:
    Clock::time_point end_;
    double seconds_;
};

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

// libssh takes the two parts separately: 2.5 s becomes 2 s and 500000 us.
void setSessionTimeout(ssh_session s, double seconds) {
    long sec = static_cast<long>(seconds);
    long usec = static_cast<long>((seconds - static_cast<double>(sec)) * 1e6);
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &sec);
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT_USEC, &usec);
}

// AEAD ciphers first: they authenticate each packet as they encrypt it, where the others pay
// for a separate MAC over every packet of the 0.1 s poll. The rest follow, so that whatever
// the controller offers is still agreed.
constexpr const char* kCiphers =
    "chacha20-poly1305@openssh.com,aes128-gcm@openssh.com,aes256-gcm@openssh.com,"
    "aes128-ctr,aes192-ctr,aes256-ctr,aes128-cbc,aes192-cbc,aes256-cbc";

// "/a/b.py" gives "b.py". A path ending in a slash gives an empty name, which upload() refuses.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes and frees the channel on every way out.
class Channel {
  public:
    explicit Channel(ssh_channel c) : c_(c) {}
    ~Channel() {
        if (c_ != nullptr) {
            ssh_channel_close(c_);
            ssh_channel_free(c_);
        }
    }
    // Two copies would free the same channel twice.
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ssh_channel get() const { return c_; }

  private:
    ssh_channel c_;
};

// The login methods of a refusal, as the protocol names them.
std::string methodsText(int methods) {
    const std::pair<int, const char*> names[] = {
        {SSH_AUTH_METHOD_PASSWORD, "password"},
        {SSH_AUTH_METHOD_INTERACTIVE, "keyboard-interactive"},
        {SSH_AUTH_METHOD_PUBLICKEY, "publickey"},
        {SSH_AUTH_METHOD_HOSTBASED, "hostbased"},
        {SSH_AUTH_METHOD_GSSAPI_MIC, "gssapi-with-mic"}};
    std::string out;
    for (const auto& [bit, name] : names)
        if ((methods & bit) != 0)
            out += (out.empty() ? "" : ", ") + std::string(name);
    return out.empty() ? "no login method" : out;
}

// Keyboard-interactive login answered with the account's password: hidden prompts only, and
// only once (a server that asks again has refused it). Info rounds without prompts are
// acknowledged; the rounds are bounded.
int answerWithPassword(ssh_session s, const std::string& password) {
    bool answered = false;
    for (int round = 0; round < 8; ++round) {
        const int rc = ssh_userauth_kbdint(s, nullptr, nullptr);
        if (rc != SSH_AUTH_INFO)
            return rc;
        const int n = ssh_userauth_kbdint_getnprompts(s);
        for (int i = 0; i < n; ++i) {
            char echo = 0;
            ssh_userauth_kbdint_getprompt(s, static_cast<unsigned int>(i), &echo);
            if (echo != 0 || answered)
                return SSH_AUTH_DENIED;
            if (ssh_userauth_kbdint_setanswer(s, static_cast<unsigned int>(i), password.c_str()) <
                0)
                return SSH_AUTH_ERROR;
        }
        answered = answered || n > 0;
    }
    return SSH_AUTH_DENIED;
}

}  // namespace

// The values are matched by position, so their order must follow SshEndpoint. user() and root()
// differ only in the account.
SshEndpoint SshEndpoint::user(const Settings& s) {
    return {s.controllerAddress, s.sshPort,          s.user,
            s.knownHosts,        s.timeouts.connect, s.timeouts.ssh};
}

SshEndpoint SshEndpoint::root(const Settings& s) {
    return {s.controllerAddress, s.sshPort,          s.root,
            s.knownHosts,        s.timeouts.connect, s.timeouts.ssh};
}

// What a kept shell channel's reply looked like when it did not come as expected.
struct ShellRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SshSession::Impl {
    ssh_session s = nullptr;
    std::string where;    // "account@host:port" for messages
    std::string copyErr;  // what the controller said on standard error during an SCP copy

    // The kept shell channel of run(), with the word that marks the end of each reply.
    ssh_channel shell = nullptr;
    std::string mark;
    bool shellRefused = false;

    ~Impl() { close(); }

    void closeShell() {
        if (shell != nullptr) {
            ssh_channel_close(shell);
            ssh_channel_free(shell);
            shell = nullptr;
        }
    }

    void close() {
        closeShell();
        shellRefused = false;
        if (s != nullptr) {
            if (ssh_is_connected(s))
                ssh_disconnect(s);
            ssh_free(s);
            s = nullptr;
        }
    }

    [[noreturn]] void fail(Kind kind, const std::string& what) {
        std::string text = what;
        // A lost connection outweighs what the caller saw: Remote becomes Dropped, while Timeout
        // stays. The session isn't closed here because the caller's channel may still exist.
        // guarded() does that later.
        if (s != nullptr && !ssh_is_connected(s)) {
            kind = kind == Kind::Timeout ? kind : Kind::Dropped;
            text += " (connection to " + where + " lost)";
        }
        throw HostError(kind, text);
    }

    // Runs one operation; a connection found broken afterwards is closed, so isConnected()
    // tells the truth. The operation's channel is gone by then (freeing the session first
    // would leave it dangling).
    template <class F>
    auto guarded(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (...) {
            if (s != nullptr && !ssh_is_connected(s))
                close();
            throw;
        }
    }

    // libssh's own blocking steps (channel set-up, exit status) end at the call's deadline.
    void limit(const Deadline& dl) {
        // At least 1 ms even when the deadline has passed, since libssh takes a zero time-out as
        // unset and would use its default.
        const int ms = std::max(dl.remainingMs(), 1);
        setSessionTimeout(s, ms / 1000.0);
    }

    std::string error() const { return s != nullptr ? ssh_get_error(s) : "not connected"; }

    [[noreturn]] void timedOut(const std::string& what, const Deadline& dl) {
        fail(Kind::Timeout, what + ": timed out after " + secondsText(dl.seconds()) +
                                " (no answer from " + where + ")");
    }

    // libssh's blocking set-up steps end at the session time-out (limit) with no error text.
    ssh_channel open(const std::string& command, const Deadline& dl) {
        ssh_channel c = nullptr;
        for (;;) {
            c = ssh_channel_new(s);
            if (c == nullptr)
                fail(Kind::Dropped, "SSH channel for \"" + command + "\": " + error());
            if (ssh_channel_open_session(c) == SSH_OK)
                break;
            const std::string e = error();
            ssh_channel_free(c);
            // Without error text the open did not complete; under load it can come back
            // before the time-out (seen on Dropbear): the deadline, not libssh, says when
            // to give up.
            if (e.empty() && dl.remainingMs() > 0 && ssh_is_connected(s)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                limit(dl);
                continue;
            }
            if (dl.remainingMs() == 0 || e.empty())
                timedOut("SSH channel for \"" + command + "\"", dl);
            fail(Kind::Dropped, "SSH channel for \"" + command + "\" refused: " + e);
        }
        if (ssh_channel_request_exec(c, command.c_str()) != SSH_OK) {
            const std::string e = error();
            ssh_channel_close(c);
            ssh_channel_free(c);
            if (dl.remainingMs() == 0 || e.empty())
                timedOut("SSH command \"" + command + "\"", dl);
            fail(Kind::Remote, "SSH command \"" + command + "\" refused: " + e);
        }
        return c;
    }

    // What both output streams hold now, added to `r`; whether there was any.
    bool readBoth(ssh_channel c, ExecResult& r, const std::string& what) {
        char buf[16384];
        bool got = false;
        for (int isErr = 0; isErr < 2; ++isErr) {
            const int n = ssh_channel_read_nonblocking(c, buf, sizeof buf, isErr);
            if (n == SSH_ERROR)
                fail(Kind::Dropped, what + ": " + error());
            if (n > 0) {
                (isErr ? r.err : r.out).append(buf, static_cast<std::size_t>(n));
                got = true;
            }
        }
        // A script that talks without end must not eat the pendant's memory.
        if (r.out.size() + r.err.size() > kMaxOutput)
            fail(Kind::Remote, what + ": more than 16 MiB of output");
        return got;
    }

    // Collects both output streams until the command's end (or its first line).
    void pump(ssh_channel c, ExecResult& r, const Deadline& dl, bool firstLineOnly,
              const std::string& what) {
        for (;;) {
            const bool got = readBoth(c, r, what);
            if (firstLineOnly && r.out.find('\n') != std::string::npos)
                return;
            if (ssh_channel_is_eof(c) || ssh_channel_is_closed(c))
                return;
            if (got)
                continue;
            const int ms = dl.remainingMs();
            if (ms == 0)
                timedOut(what, dl);
            // Waits on standard output only: a short slice keeps standard error flowing too.
            if (ssh_channel_poll_timeout(c, std::min(ms, 20), 0) == SSH_ERROR)
                fail(Kind::Dropped, what + ": " + error());
        }
    }

    // The line that runs `command` on the kept shell: its input is not the channel's (the
    // next line would be read as input), then its status on standard error and the end of
    // its output on standard output, last, each after the mark. The output's end mark
    // begins with a line end, so that output without one is kept as it is.
    std::string shellLine(const std::string& command) const {
        return command + " </dev/null; printf '%s %d\\n' " + mark + " $? >&2; printf '\\n%s\\n' " +
               mark + "\n";
    }

    // Reads one reply of the kept shell; throws ShellRefused when the shell ended or wrote
    // no status where it belongs.
    ExecResult shellReply(const Deadline& dl, const std::string& what) {
        const std::string outEnd = "\n" + mark + "\n";
        const std::string errMark = mark + " ";
        ExecResult r;
        std::size_t outAt = std::string::npos, errAt = std::string::npos;
        for (;;) {
            const bool got = readBoth(shell, r, what);
            if (outAt == std::string::npos)
                outAt = r.out.find(outEnd);
            if (errAt == std::string::npos) {
                const std::size_t at = r.err.find(errMark);
                if (at != std::string::npos && r.err.find('\n', at) != std::string::npos)
                    errAt = at;
            }
            if (outAt != std::string::npos && errAt != std::string::npos)
                break;
            if (got)
                continue;
            if (ssh_channel_is_eof(shell) || ssh_channel_is_closed(shell)) {
                if (!ssh_is_connected(s))
                    fail(Kind::Dropped, what + ": " + error());
                throw ShellRefused("the shell ended");
            }
            const int ms = dl.remainingMs();
            if (ms == 0)
                timedOut(what, dl);
            // Waits on the stream whose mark is still to come; a short slice keeps the other
            // flowing too.
            if (ssh_channel_poll_timeout(shell, std::min(ms, 20), outAt != std::string::npos) ==
                SSH_ERROR)
                fail(Kind::Dropped, what + ": " + error());
        }
        if (r.out.size() != outAt + outEnd.size())
            throw ShellRefused("output after the end mark");
        const std::string status = r.err.substr(errAt + errMark.size());
        char* end = nullptr;
        const long code = std::strtol(status.c_str(), &end, 10);
        if (end == status.c_str() || *end != '\n' || end + 1 != status.c_str() + status.size())
            throw ShellRefused("no exit status after the mark");
        r.exitStatus = static_cast<int>(code);
        r.out.resize(outAt);
        r.err.resize(errAt);
        return r;
    }

    // Opens the kept shell and sees that it answers as a POSIX shell; what it says before
    // (a login script's words) is dropped.
    void openShell(const Deadline& dl, const std::string& what) {
        std::random_device random;
        char word[40];
        std::snprintf(word, sizeof word, "pendant_%08x%08x", random(), random());
        mark = word;
        limit(dl);
        shell = ssh_channel_new(s);
        if (shell == nullptr)
            fail(Kind::Dropped, what + ": " + error());
        if (ssh_channel_open_session(shell) != SSH_OK) {
            const std::string e = error();
            ssh_channel_free(shell);
            shell = nullptr;
            if (dl.remainingMs() == 0 || e.empty())
                timedOut(what + ": shell channel", dl);
            fail(Kind::Dropped, what + ": shell channel refused: " + e);
        }
        if (ssh_channel_request_shell(shell) != SSH_OK) {
            if (!ssh_is_connected(s))
                fail(Kind::Dropped, what + ": " + error());
            throw ShellRefused("no shell granted");
        }
        const std::string hello = shellLine("true");
        write(shell, hello.data(), hello.size(), what);
        const ExecResult r = shellReply(dl, what);
        if (r.exitStatus != 0)
            throw ShellRefused("\"true\" ended with status " + std::to_string(r.exitStatus));
    }

    // libssh may take fewer bytes than offered, so the loop moves on by the count it reports. Zero
    // is treated as an error too, or the loop would spin.
    void write(ssh_channel c, const void* data, std::size_t len, const std::string& what) {
        const char* p = static_cast<const char*>(data);
        while (len > 0) {
            const uint32_t chunk = static_cast<uint32_t>(std::min<std::size_t>(len, 32768));
            const int n = ssh_channel_write(c, p, chunk);
            if (n <= 0)
                fail(Kind::Dropped, what + ": " + error());
            p += n;
            len -= static_cast<std::size_t>(n);
        }
    }

    // The controller's words on standard error, for a message when SCP ends early.
    std::string stderrText(ssh_channel c) {
        // Takes only what has already arrived and doesn't wait for more. The trailing line ends go
        // because the text is put into a one-line message.
        std::string out;
        char buf[1024];
        int n;
        while ((n = ssh_channel_read_nonblocking(c, buf, sizeof buf, 1)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

    void readExact(ssh_channel c, char* p, std::size_t len, const Deadline& dl,
                   const std::string& what) {
        while (len > 0) {
            const int ms = dl.remainingMs();
            if (ms == 0)
                timedOut(what, dl);
            const uint32_t chunk = static_cast<uint32_t>(std::min<std::size_t>(len, 32768));
            const int n = ssh_channel_read_timeout(c, p, chunk, 0, ms);
            if (n == SSH_ERROR)
                fail(Kind::Dropped, what + ": " + error());
            if (n > 0) {
                p += n;
                len -= static_cast<std::size_t>(n);
                continue;
            }
            // libssh reports neither the end nor the close while standard error holds unread
            // bytes (a server without scp says so there and exits): read them first.
            copyErr += stderrText(c);
            if (ssh_channel_is_eof(c) || ssh_channel_is_closed(c))
                fail(Kind::Remote, what + ": the controller ended the copy" +
                                       (copyErr.empty() ? std::string() : ": " + copyErr));
        }
    }

    // One SCP control line: a status byte 1 or 2 with a message, or a T/C/D line.
    std::string readControl(ssh_channel c, const Deadline& dl, const std::string& what) {
        // Reads one byte at a time because file data can follow the line directly, and a larger
        // read would swallow its start.
        std::string line;
        char ch = 0;
        do {
            readExact(c, &ch, 1, dl, what);
            line += ch;
            // Bounds the line when the other end sends something that isn't SCP, such as a login
            // script's endless output without a line break.
            if (line.size() > 4096)
                fail(Kind::Remote, what + ": malformed SCP reply");
        } while (ch != '\n' && !(line.size() == 1 && ch == '\0'));
        // SCP uses 1 for a warning and 2 for a fatal error. Both end the copy here, with the text
        // after the status byte as the message.
        if (line[0] == '\1' || line[0] == '\2') {
            std::string msg = line.substr(1);
            while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r'))
                msg.pop_back();
            fail(Kind::Remote, what + ": " + msg);
        }
        return line;
    }

    void readAck(ssh_channel c, const Deadline& dl, const std::string& what) {
        const std::string line = readControl(c, dl, what);
        // Built with a length, because the literal "\0" would convert to an empty string and never
        // match.
        if (line != std::string(1, '\0'))
            fail(Kind::Remote, what + ": unexpected SCP reply");
    }
};

SshSession::SshSession() : d_(std::make_unique<Impl>()) {}

SshSession::~SshSession() = default;

bool SshSession::isConnected() const {
    // The same mutex is held for a whole operation, so this call waits until a running command or
    // copy has ended.
    std::lock_guard<std::mutex> lock(mutex_);
    return d_->s != nullptr && ssh_is_connected(d_->s);
}

void SshSession::disconnect() {
    std::lock_guard<std::mutex> lock(mutex_);
    d_->close();
}

void SshSession::connect(const SshEndpoint& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    d_->close();
    endpoint_ = e;
    d_->where = e.account.name + "@" + e.host + ":" + std::to_string(e.port);
    if (e.knownHosts.empty())
        throw HostError(Kind::HostKey, "SSH to " + d_->where + ": no known-hosts file is set");

    ssh_session s = ssh_new();
    if (s == nullptr)
        throw HostError(Kind::Local, "SSH: out of memory");
    d_->s = s;
    const unsigned int port = static_cast<unsigned int>(e.port);
    const bool processConfig = false;
    ssh_options_set(s, SSH_OPTIONS_HOST, e.host.c_str());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_USER, e.account.name.c_str());
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    // Small request packets back to back (channel close, then the next open) would
    // otherwise wait for a delayed ACK: about 40 ms per command.
    const int noDelay = 1;
    ssh_options_set(s, SSH_OPTIONS_NODELAY, &noDelay);
    ssh_options_set(s, SSH_OPTIONS_CIPHERS_C_S, kCiphers);
    ssh_options_set(s, SSH_OPTIONS_CIPHERS_S_C, kCiphers);
    // The settings' file is the only trust store, also in place of the system-wide one.
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, e.knownHosts.c_str());
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, e.knownHosts.c_str());
    setSessionTimeout(s, e.connectTimeout);

    const auto started = Clock::now();
    if (ssh_connect(s) != SSH_OK) {
        const std::string err = ssh_get_error(s);
        const double took = std::chrono::duration<double>(Clock::now() - started).count();
        d_->close();
        const bool timedOut =
            err.find("imeout") != std::string::npos || took >= e.connectTimeout * 0.9;
        throw HostError(timedOut ? Kind::Timeout : Kind::Connect,
                        "SSH connection to " + d_->where + " failed" +
                            (timedOut ? " (no answer within " + secondsText(e.connectTimeout) + ")"
                                      : std::string()) +
                            ": " + err);
    }

    std::string fingerprint;
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(s, &key) == SSH_OK) {
        unsigned char* hash = nullptr;
        size_t len = 0;
        if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &len) == 0) {
            char* fp = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, len);
            if (fp != nullptr) {
                fingerprint = fp;
                ssh_string_free_char(fp);
            }
            ssh_clean_pubkey_hash(&hash);
        }
        ssh_key_free(key);
    }
    const std::string offered =
        fingerprint.empty() ? std::string() : " (the controller offers " + fingerprint + ")";
    const std::string hostText = e.host + ":" + std::to_string(e.port);
    std::string refusal;
    enum ssh_known_hosts_e known = ssh_session_is_known_server(s);
    struct stat khStat {};
    if (known == SSH_KNOWN_HOSTS_UNKNOWN && ::stat(e.knownHosts.c_str(), &khStat) != 0)
        known = SSH_KNOWN_HOSTS_NOT_FOUND;
    switch (known) {
        case SSH_KNOWN_HOSTS_OK:
            break;
        case SSH_KNOWN_HOSTS_CHANGED:
            refusal = "the host key of " + hostText + " has CHANGED" + offered +
                      "; the connection is refused. If the controller was replaced or "
                      "re-installed, fix its line in the known-hosts file " +
                      e.knownHosts;
            break;
        case SSH_KNOWN_HOSTS_OTHER:
            refusal = "the host key of " + hostText +
                      " is of another type than the one in "
                      "the known-hosts file " +
                      e.knownHosts + offered +
                      "; the connection is refused. Fix its line in that file";
            break;
        case SSH_KNOWN_HOSTS_NOT_FOUND:
            refusal = "the known-hosts file " + e.knownHosts +
                      " does not exist, so the host key "
                      "of " +
                      hostText + " is unknown" + offered +
                      "; the connection is refused. Create that file with the controller's key";
            break;
        case SSH_KNOWN_HOSTS_UNKNOWN:
            refusal = "the host key of " + hostText +
                      " is unknown: it is not in the "
                      "known-hosts file " +
                      e.knownHosts + offered +
                      "; the connection is refused. Add the controller's key to that file";
            break;
        case SSH_KNOWN_HOSTS_ERROR:
        default:
            refusal = "the host key of " + hostText +
                      " could not be checked against the "
                      "known-hosts file " +
                      e.knownHosts + ": " + ssh_get_error(s);
            break;
    }
    if (!refusal.empty()) {
        d_->close();
        throw HostError(Kind::HostKey, "SSH: " + refusal);
    }

    int auth = ssh_userauth_password(s, nullptr, e.account.password.c_str());
    int methods = 0;
    if (auth == SSH_AUTH_DENIED) {
        // A server may ask for the password through keyboard-interactive only (PAM).
        methods = ssh_userauth_list(s, nullptr);
        if ((methods & SSH_AUTH_METHOD_INTERACTIVE) != 0)
            auth = answerWithPassword(s, e.account.password);
    }
    if (auth != SSH_AUTH_SUCCESS) {
        const std::string err = ssh_get_error(s);
        const bool broken = auth == SSH_AUTH_ERROR;
        d_->close();
        throw HostError(broken ? Kind::Dropped : Kind::Login,
                        "SSH login of account " + e.account.name + " on " + hostText +
                            (broken ? " failed: " + err
                                    : " refused (check the password setting; the controller "
                                      "offers " +
                                          methodsText(methods) + ")"));
    }
}

ExecResult SshSession::exec(const std::string& command, double timeoutSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string what = "SSH command \"" + command + "\" on " + d_->where;
    if (d_->s == nullptr)
        throw HostError(Kind::Dropped, what + ": not connected");
    // c_str() would end the command at the NUL, and the controller would run only its first part.
    if (command.find('\0') != std::string::npos)
        throw HostError(Kind::Argument, "SSH command holds a NUL character");
    // Zero or a negative value selects the endpoint's own command time-out.
    const Deadline dl(timeoutSeconds > 0 ? timeoutSeconds : endpoint_.commandTimeout);
    // The Channel lives inside the lambda, so it is gone before guarded() can close the session it
    // belongs to.
    return d_->guarded([&] {
        d_->limit(dl);
        Channel c(d_->open(command, dl));
        ExecResult r;
        d_->pump(c.get(), r, dl, false, what);
        // Sets the session's time-out again to what is left: with 10 s allowed and 4 s spent on
        // output, the exit status may take 6 s.
        d_->limit(dl);
        // A non-zero status isn't an error here but is handed to the caller. libssh gives -1 when
        // the command ended without one.
        r.exitStatus = ssh_channel_get_exit_status(c.get());
        return r;
    });
}

ExecResult SshSession::run(const std::string& command, double timeoutSeconds) {
    const bool oneLine = command.find_first_of("\r\n") == std::string::npos;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::string what = "SSH command \"" + command + "\" on " + d_->where;
        if (d_->s == nullptr)
            throw HostError(Kind::Dropped, what + ": not connected");
        if (command.find('\0') != std::string::npos)
            throw HostError(Kind::Argument, "SSH command holds a NUL character");
        const double seconds = timeoutSeconds > 0 ? timeoutSeconds : endpoint_.commandTimeout;
        if (oneLine && !d_->shellRefused) {
            const Deadline dl(seconds);
            bool sent = false;
            try {
                return d_->guarded([&] {
                    if (d_->shell == nullptr)
                        d_->openShell(dl, what);
                    const std::string line = d_->shellLine(command);
                    sent = true;
                    d_->write(d_->shell, line.data(), line.size(), what);
                    return d_->shellReply(dl, what);
                });
            } catch (const ShellRefused& e) {
                // A shell that answers otherwise than asked is not used again. A command it
                // may have run is not run a second time.
                d_->closeShell();
                d_->shellRefused = true;
                if (sent)
                    throw HostError(Kind::Remote,
                                    what + ": the kept shell failed (" + e.what() +
                                        "); the next commands run on channels of their own");
            } catch (const HostError& e) {
                if (e.kind() == Kind::Timeout)
                    d_->closeShell();  // what it still says belongs to this command
                throw;
            }
        }
    }
    return exec(command, timeoutSeconds);
}

bool SshSession::keepsShell() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !d_->shellRefused;
}

std::string SshSession::firstLine(const std::string& command, double timeoutSeconds) {
    return firstLine(command, timeoutSeconds, {});
}

std::string SshSession::firstLine(const std::string& command, double timeoutSeconds,
                                  const std::function<bool(double)>& stillWaiting) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string what = "SSH command \"" + command + "\" on " + d_->where;
    if (d_->s == nullptr)
        throw HostError(Kind::Dropped, what + ": not connected");
    if (command.find('\0') != std::string::npos)
        throw HostError(Kind::Argument, "SSH command holds a NUL character");
    const double slice = timeoutSeconds > 0 ? timeoutSeconds : endpoint_.commandTimeout;
    const Deadline dl(slice);
    ExecResult r;
    d_->guarded([&] {
        d_->limit(dl);
        Channel c(d_->open(command, dl));
        for (double waited = slice;; waited += slice) {
            try {
                d_->pump(c.get(), r, waited == slice ? dl : Deadline(slice), true, what);
                return;
            } catch (const HostError& e) {
                if (e.kind() != Kind::Timeout || !stillWaiting || !ssh_is_connected(d_->s) ||
                    !stillWaiting(waited))
                    throw;
            }
        }
    });
    std::string line = r.out.substr(0, r.out.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void SshSession::upload(const std::string& localPath, const std::string& remotePath) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string what = "SCP upload of " + localPath + " to " + d_->where + ":" + remotePath;
    if (d_->s == nullptr)
        throw HostError(Kind::Dropped, what + ": not connected");
    const std::string name = baseName(remotePath);
    if (name.empty() || remotePath.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        throw HostError(Kind::Argument, what + ": not a usable file path");
    struct stat st {};
    if (::stat(localPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw HostError(Kind::Local, what + ": no such local file");
    std::ifstream in(localPath, std::ios::binary);
    if (!in)
        throw HostError(Kind::Local, what + ": cannot read the local file");

    d_->copyErr.clear();
    d_->guarded([&] {
        const Deadline dl(endpoint_.commandTimeout);
        d_->limit(dl);
        Channel c(d_->open("scp -p -t " + shellQuote(remotePath), dl));
        d_->readAck(c.get(), dl, what);
        char line[512];
        std::snprintf(line, sizeof line, "T%lld 0 %lld 0\n", static_cast<long long>(st.st_mtime),
                      static_cast<long long>(st.st_atime));
        d_->write(c.get(), line, std::strlen(line), what);
        d_->readAck(c.get(), dl, what);
        std::snprintf(line, sizeof line, "C%04o %lld ", static_cast<unsigned>(st.st_mode & 0777),
                      static_cast<long long>(st.st_size));
        const std::string header = line + name + "\n";
        d_->write(c.get(), header.data(), header.size(), what);
        d_->readAck(c.get(), dl, what);
        char buf[32768];
        long long left = static_cast<long long>(st.st_size);
        while (left > 0) {
            in.read(buf, static_cast<std::streamsize>(std::min<long long>(left, sizeof buf)));
            const std::streamsize n = in.gcount();
            if (n <= 0)
                throw HostError(Kind::Local, what + ": the local file shrank while copying");
            d_->write(c.get(), buf, static_cast<std::size_t>(n), what);
            left -= n;
        }
        d_->write(c.get(), "", 1, what);
        d_->readAck(c.get(), dl, what);
        ssh_channel_send_eof(c.get());
    });
}

void SshSession::download(const std::string& remotePath, const std::string& localPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string what = "SCP download of " + d_->where + ":" + remotePath + " to " + localPath;
    if (d_->s == nullptr)
        throw HostError(Kind::Dropped, what + ": not connected");
    if (remotePath.empty() ||
        remotePath.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        throw HostError(Kind::Argument, what + ": not a usable file path");

    d_->copyErr.clear();
    d_->guarded([&] {
        const Deadline dl(endpoint_.commandTimeout);
        d_->limit(dl);
        Channel c(d_->open("scp -p -f " + shellQuote(remotePath), dl));
        d_->write(c.get(), "", 1, what);
        std::string line = d_->readControl(c.get(), dl, what);
        long long mtime = -1, atime = -1;
        if (line[0] == 'T') {
            long long mus = 0, aus = 0;
            if (std::sscanf(line.c_str(), "T%lld %lld %lld %lld", &mtime, &mus, &atime, &aus) != 4)
                throw HostError(Kind::Remote, what + ": malformed SCP time line");
            d_->write(c.get(), "", 1, what);
            line = d_->readControl(c.get(), dl, what);
        }
        unsigned mode = 0;
        long long size = -1;
        int nameAt = 0;
        if (line[0] != 'C' || std::sscanf(line.c_str(), "C%o %lld %n", &mode, &size, &nameAt) < 2 ||
            size < 0)
            throw HostError(Kind::Remote, what + ": not a regular file on the controller");
        d_->write(c.get(), "", 1, what);

        const std::string part = localPath + ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            if (!out)
                throw HostError(Kind::Local, what + ": cannot write " + part);
            char buf[32768];
            while (size > 0) {
                const std::size_t n =
                    static_cast<std::size_t>(std::min<long long>(size, sizeof buf));
                try {
                    d_->readExact(c.get(), buf, n, dl, what);
                } catch (...) {
                    out.close();
                    std::remove(part.c_str());
                    throw;
                }
                out.write(buf, static_cast<std::streamsize>(n));
                size -= static_cast<long long>(n);
            }
            out.close();
            if (!out) {
                std::remove(part.c_str());
                throw HostError(Kind::Local, what + ": cannot write " + part);
            }
        }
        try {
            d_->readAck(c.get(), dl, what);
        } catch (...) {
            std::remove(part.c_str());
            throw;
        }
        d_->write(c.get(), "", 1, what);
        if (mtime >= 0) {
            struct timeval tv[2] = {{static_cast<time_t>(atime), 0},
                                    {static_cast<time_t>(mtime), 0}};
            ::utimes(part.c_str(), tv);
        }
        if (std::rename(part.c_str(), localPath.c_str()) != 0) {
            const std::string why = std::strerror(errno);
            std::remove(part.c_str());
            throw HostError(Kind::Local, what + ": " + why);
        }
    });
}

}  // namespace pendant
