/*
 * Carries bytes over one TCP socket and turns socket outcomes into counts, read states or
 * ConnectionError. open tries the resolved addresses in turn without blocking, then makes the
 * connected socket blocking, with kernel time-outs for send and readFirst. read serves the later
 * parts of a reply and polls against an absolute deadline instead, while drain takes what is
 * already there without waiting. The shared state is fd_: it changes under fdMutex_, which lets
 * shutdownNow end the stream from another thread while a call is blocked on it.
 */
#include "controller/Connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pendant {

namespace {

std::string errnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Gives poll its time-out: -1 waits without end, 0 only checks. Fractions are cut, so 0.9 ms left
// counts as 0. The cap of 1000000000 ms keeps the cast within int.
int remainingMs(const Deadline& deadline) {
    if (!deadline)
        return -1;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - SteadyClock::now());
    if (left.count() <= 0)
        return 0;
    return left.count() > 1000000000 ? 1000000000 : static_cast<int>(left.count());
}

// Splits seconds into whole seconds and microseconds: 2.5 gives tv_sec 2 and tv_usec 500000.
timeval toTimeval(double seconds) {
    timeval tv{};  // zero: no time-out
    if (seconds > 0) {
        auto us = static_cast<long long>(seconds * 1e6);
        // A positive time below one microsecond would be cut to zero, which the kernel reads as no
        // limit at all.
        if (us < 1)
            us = 1;
        tv.tv_sec = static_cast<time_t>(us / 1000000);
        tv.tv_usec = static_cast<suseconds_t>(us % 1000000);
    }
    return tv;
}

}  // namespace

Deadline deadlineAfter(double seconds) {
    // Written as a negation so that NaN, like zero and negative values, gives no deadline.
    if (!(seconds > 0))
        return std::nullopt;
    return SteadyClock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// True means that poll reported something, which may also be an error or hang-up; the socket call
// that follows finds out which. After a signal the remaining time is computed anew, so
// interruptions do not extend the wait.
bool Connection::wait(short events, const Deadline& deadline) {
    for (;;) {
        pollfd p{fd_, events, 0};
        int ms = remainingMs(deadline);
        int n = ::poll(&p, 1, ms);
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            throw ConnectionError(errnoText("poll", errno));
    }
}

void Connection::open(const std::string& host, int port, double connectSeconds, double sendSeconds,
                      double replySeconds) {
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0)
        throw ConnectionError("cannot resolve " + host + ": " + ::gai_strerror(rc));
    // One deadline covers all addresses together, so a slow first address leaves less time for the
    // next. Name resolution is over by now and does not count against it.
    Deadline deadline = deadlineAfter(connectSeconds);
    std::string lastError = "no address for " + host;
    for (addrinfo* a = found; a; a = a->ai_next) {
        int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            lastError = errnoText("socket", errno);
            continue;
        }
        // Stored before connecting, because wait polls fd_ and shutdownNow can then also break off
        // a connect in progress.
        setFd(fd);
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            // A connect under way ends when the socket becomes writable, for failure as well as
            // success. SO_ERROR then overwrites err with the outcome, 0 meaning connected.
            if (err == EINPROGRESS) {
                if (!wait(POLLOUT, deadline)) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                }
            }
        }
        if (err == 0) {
            // From here on the calls block, bounded by the kernel's time-outs: one system
            // call per send and per first read instead of a poll before each.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            timeval snd = toTimeval(sendSeconds), rcv = toTimeval(replySeconds);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
            ::freeaddrinfo(found);
            return;
        }
        // Only the last address's failure survives into the exception when none of them connects.
        lastError = errnoText(("connect to " + host + ":" + service).c_str(), err);
        close();
    }
    ::freeaddrinfo(found);
    throw ConnectionError(lastError);
}

void Connection::setFd(int fd) {
    std::lock_guard<std::mutex> g(fdMutex_);
    fd_ = fd;
}

void Connection::close() {
    std::lock_guard<std::mutex> g(fdMutex_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Leaves fd_ set, so isOpen stays true until the owner calls close.
bool Connection::shutdownNow() noexcept {
    std::lock_guard<std::mutex> g(fdMutex_);
    if (fd_ < 0)
        return false;
    ::shutdown(fd_, SHUT_RDWR);
    return true;
}

// Returns fewer bytes than data.size() when the time-out stops it midway, so the caller must
// compare the two. The time-out applies to each system call, not to the whole text.
std::size_t Connection::send(const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a broken stream into an EPIPE error, and so an exception, instead of
        // a SIGPIPE that would end the process.
        ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw ConnectionError(errnoText("send", errno));
        break;  // the send time-out passed
    }
    return done;
}

// The socket is blocking here, so EAGAIN means that the receive time-out set in open has passed.
Connection::Read Connection::readFirst(char* buf, std::size_t cap, std::size_t& got) {
    for (;;) {
        ssize_t n = ::recv(fd_, buf, cap, 0);
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return Read::Data;
        }
        if (n == 0)
            return Read::Closed;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Read::Timeout;
        if (errno != EINTR)
            throw ConnectionError(errnoText("recv", errno));
    }
}

Connection::Read Connection::read(char* buf, std::size_t cap, std::size_t& got,
                                  const Deadline& deadline) {
    for (;;) {
        // Data that has already arrived is still returned after the deadline, since poll then
        // checks once with a time-out of 0.
        if (!wait(POLLIN, deadline))
            return Read::Timeout;
        ssize_t n = ::recv(fd_, buf, cap, 0);
        if (n > 0) {
            got = static_cast<std::size_t>(n);
            return Read::Data;
        }
        if (n == 0)
            return Read::Closed;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            throw ConnectionError(errnoText("recv", errno));
    }
}

// MSG_DONTWAIT makes only these calls non-blocking. An empty buffer ends the loop with true; end
// of stream or any other error gives false.
bool Connection::drain() {
    char buf[1024];
    for (;;) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

}  // namespace pendant
