#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/Settings.h"
#include "controller/host/HostError.h"

namespace pendant {

// Where and as whom an SSH session logs in, and how long each step may take (seconds).
struct SshEndpoint {
    std::string host;
    int port = 22;
    Account account;
    std::string knownHosts;      // the only file the host key is checked against
    double connectTimeout = 3;   // TCP connect, key exchange, host-key check, login
    double commandTimeout = 10;  // one command or one SCP copy

    // The controller with the user account or the root account, time-outs from `s`.
    static SshEndpoint user(const Settings& s);
    static SshEndpoint root(const Settings& s);
};

struct ExecResult {
    int exitStatus = -1;  // -1 when the controller sent none
    std::string out;      // standard output
    std::string err;      // standard error
};

// One SSH connection to the controller. Each command runs on a channel of its own over
// the kept connection, so a long-lived session (the state poller's) costs one channel set-up
// per command and no new key exchange. Calls are serialised by an internal lock; use one
// session per thread for work that must not wait for another thread's command.
//
// Every failure throws HostError. The connection refuses an unknown or changed host key
// (Kind::HostKey, naming the known-hosts file to fix) and never stores a key.
class SshSession {
  public:
    SshSession();
    ~SshSession();
    SshSession(const SshSession&) = delete;
    SshSession& operator=(const SshSession&) = delete;

    // Connects, checks the host key, logs in with the password. A session already open is
    // closed first.
    void connect(const SshEndpoint& endpoint);
    bool isConnected() const;
    // Closes the connection; harmless when closed.
    void disconnect();

    // Runs `command` through the controller's shell and waits for it to end, at most
    // `timeoutSeconds` (the endpoint's command time-out when 0 or less). Values that come
    // from outside belong in the command as shellQuote()d words.
    ExecResult exec(const std::string& command, double timeoutSeconds = 0);

    // Runs `command` as exec() does, with the same output and exit status, on one shell
    // channel kept open from call to call: the controller's POSIX shell reads the command
    // as one line and marks where its output and status end, so a command costs no channel
    // set-up. A controller that grants no such shell (it runs commands only, or its shell
    // is not POSIX) gets a channel per command, as from exec(), until the next connect.
    // A command that times out closes the shell channel; the next call opens another.
    ExecResult run(const std::string& command, double timeoutSeconds = 0);
    // Whether run() goes through a kept shell channel: unknown (true) until its first call,
    // false after the controller refused one.
    bool keepsShell() const;

    // Runs `command` and returns its first output line without the line end, as soon as it
    // arrives; the channel is then closed, whatever the command goes on doing. Output that
    // ends without a line end is returned as it stands. Throws Kind::Timeout when no line
    // arrives within `timeoutSeconds`.
    std::string firstLine(const std::string& command, double timeoutSeconds);
    // As firstLine, but a command silent for `timeoutSeconds` is asked about: each time that
    // passes without a line, `stillWaiting` gets the seconds waited so far and returns
    // whether to go on waiting on the same channel (false throws Kind::Timeout).
    std::string firstLine(const std::string& command, double timeoutSeconds,
                          const std::function<bool(double waitedSeconds)>& stillWaiting);

    // SCP copies of one regular file that keep its modification and access times (and, on
    // upload, its permission bits). `remotePath` is the full path of the file.
    void upload(const std::string& localPath, const std::string& remotePath);
    void download(const std::string& remotePath, const std::string& localPath);

    const SshEndpoint& endpoint() const { return endpoint_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    SshEndpoint endpoint_;
    mutable std::mutex mutex_;
};

}  // namespace pendant
