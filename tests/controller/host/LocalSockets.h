#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

namespace pendant::test {

// A listening socket on 127.0.0.1 that never accepts or answers: the kernel completes the
// TCP handshake, then the peer waits for a greeting that never comes.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A one-connection line server on 127.0.0.1: sends `greeting`, then answers each received
// line with reply(line); an empty answer closes the connection (a peer that drops it).
class ScriptedServer {
  public:
    ScriptedServer(std::string greeting, std::function<std::string(const std::string&)> reply) {
        thread_ = std::thread([this, greeting = std::move(greeting), reply = std::move(reply)] {
            pollfd p{listener_.fd(), POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1)
                return;
            const int c = ::accept(listener_.fd(), nullptr, nullptr);
            if (c < 0)
                return;
            ::send(c, greeting.data(), greeting.size(), MSG_NOSIGNAL);
            std::string buf;
            char ch;
            for (;;) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 10000) != 1 || ::recv(c, &ch, 1, 0) != 1)
                    break;
                if (ch != '\n') {
                    buf += ch;
                    continue;
                }
                if (!buf.empty() && buf.back() == '\r')
                    buf.pop_back();
                const std::string answer = reply(buf);
                buf.clear();
                if (answer.empty())
                    break;
                ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(c);
        });
    }
    ~ScriptedServer() { thread_.join(); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    int port() const { return listener_.port(); }

  private:
    SilentListener listener_;
    std::thread thread_;
};

}  // namespace pendant::test
