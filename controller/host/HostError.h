#pragma once

#include <stdexcept>
#include <string>

namespace pendant {

// Every failure of the SSH and FTP clients. The text says what failed, on which host and
// path, and never holds a password.
class HostError : public std::runtime_error {
  public:
    enum class Kind {
        Connect,   // no TCP connection or no SSH/FTP greeting
        HostKey,   // the controller's host key is unknown or changed
        Login,     // the account or password was refused
        Timeout,   // the peer did not answer within the time-out
        Dropped,   // the connection broke during an operation
        Remote,    // the peer answered with an error (FTP reply, SCP refusal)
        Local,     // a local file could not be read or written
        Argument,  // a name or path that cannot be sent safely
    };

    HostError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

}  // namespace pendant
