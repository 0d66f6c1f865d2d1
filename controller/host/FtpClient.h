#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "controller/host/HostError.h"

namespace pendant {

// Where and as whom the FTP client logs in, and how long each step may take (seconds).
struct FtpEndpoint {
    std::string host;
    int port = 21;
    Account account;
    double connectTimeout = 3;    // TCP connect and login
    double transferTimeout = 10;  // one operation, transfer included

    // The controller with the user account (the FTP account), time-outs from `s`.
    static FtpEndpoint user(const Settings& s);
};

// One kept, logged-in FTP connection (binary transfers). A remote name is taken as a path
// relative to the working folder unless it starts with "/". The connection is made by
// connect() and kept between operations; when the controller has closed it meanwhile, the
// next operation logs in again.
//
// One operation at a time: each call holds the client's lock for its whole length, so the
// main thread and the state poller can share one client. hold() keeps the lock across a
// sequence of calls.
//
// Every failure throws HostError whose text names the operation and the remote path.
class FtpClient {
  public:
    explicit FtpClient(FtpEndpoint endpoint);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in and makes `folder` (absolute) the working folder; fails when it does not exist.
    void connect(const std::string& folder);
    // Makes `folder` the working folder (absolute, or relative to the current one); fails
    // when it does not exist.
    void setFolder(const std::string& folder);
    std::string folder() const;

    // Binary retrieve into `localPath`. The file is written beside it first and renamed over
    // it when complete, so a failed retrieve leaves any previous local file as it was.
    void retrieve(const std::string& remote, const std::string& localPath);
    // Binary store of `localPath`, replacing the remote file.
    void store(const std::string& localPath, const std::string& remote);
    void rename(const std::string& from, const std::string& to);
    void makeFolder(const std::string& name);
    void remove(const std::string& name);
    // The names in `folder` (the working folder when empty), without their folder part, in
    // the order the controller sends them.
    std::vector<std::string> listNames(const std::string& folder = std::string());

    // Closes the connection; the next operation opens a new one.
    void disconnect();

    std::unique_lock<std::recursive_mutex> hold() {
        return std::unique_lock<std::recursive_mutex>(mutex_);
    }

    const FtpEndpoint& endpoint() const { return endpoint_; }

    // The absolute remote path a name stands for.
    std::string resolve(const std::string& remote) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    FtpEndpoint endpoint_;
    std::string folder_ = "/";
    mutable std::recursive_mutex mutex_;
};

}  // namespace pendant
