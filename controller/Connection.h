#pragma once

// One TCP stream to the controller with blocking calls bounded by deadlines. Not thread-safe:
// Robot serialises its use under its lock.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace pendant {

// Errors of the command channel that reach callers as exceptions (results, not exceptions,
// carry everything else).
class RobotError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The stream is gone: refused, reset, broken, or not open.
class ConnectionError : public RobotError {
  public:
    using RobotError::RobotError;
};

using SteadyClock = std::chrono::steady_clock;
// No deadline means wait without end.
using Deadline = std::optional<SteadyClock::time_point>;
Deadline deadlineAfter(double seconds);

class Connection {
  public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to host:port within the connect time-out. A send then waits at most
    // sendSeconds for room, a first read replySeconds for data (zero or less: no limit).
    // Throws ConnectionError on failure.
    void open(const std::string& host, int port, double connectSeconds, double sendSeconds,
              double replySeconds);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Bytes written within the send time-out; throws ConnectionError on a socket error.
    std::size_t send(const std::string& data);

    enum class Read { Data, Timeout, Closed };
    // At most `cap` bytes into `buf`; `got` is set for Data. The first read of a reply waits
    // the reply time-out, which starts with it; later ones wait until `deadline`. Throws
    // ConnectionError on a socket error (reset).
    Read readFirst(char* buf, std::size_t cap, std::size_t& got);
    Read read(char* buf, std::size_t cap, std::size_t& got, const Deadline& deadline);

    // Discards whatever is readable now. False when the peer has closed the stream.
    bool drain();

    // From any thread: ends the stream so that a call blocked on it returns at once (the
    // owner still closes it). False when it was not open.
    bool shutdownNow() noexcept;

  private:
    bool wait(short events, const Deadline& deadline);
    void setFd(int fd);
    int fd_ = -1;
    // Held to change fd_ and by shutdownNow, so that it never meets a number reused.
    std::mutex fdMutex_;
};

}  // namespace pendant
