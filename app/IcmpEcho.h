#pragma once

// The link watcher's ping without a child process: one ICMP echo request and its reply on a
// socket kept open for the watcher's life. An unprivileged ICMP datagram socket where
// net.ipv4.ping_group_range admits the process's group, else a raw ICMP socket, which needs
// the cap_net_raw capability (the package grants it to the program file).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pendant {

class IcmpEcho {
  public:
    enum class Kind {
        Datagram,  // the kernel sets the identifier and passes only replies to it
        Raw,       // packets carry their IP header; every ICMP packet of the peer arrives
    };

    // A socket of either kind connected to the IPv4 `address` (a literal or a name). Null
    // when neither kind can be opened or the address does not resolve; `why` says why.
    static std::unique_ptr<IcmpEcho> open(const std::string& address, std::string* why = nullptr);

    // Over a connected socket `fd`, which it owns from here on.
    IcmpEcho(int fd, Kind kind);
    ~IcmpEcho();
    IcmpEcho(const IcmpEcho&) = delete;
    IcmpEcho& operator=(const IcmpEcho&) = delete;

    Kind kind() const { return kind_; }

    // Sends one echo request and waits at most `timeoutSeconds` for its reply. Anything
    // else that arrives meanwhile (other replies, error messages) is passed over. False on
    // silence or a socket error (the peer's host or net unreachable).
    bool echo(double timeoutSeconds);

    // An echo request with its checksum.
    static std::string request(std::uint16_t id, std::uint16_t sequence,
                               const std::string& payload);
    // Whether `packet` as read from a socket of `kind` is the reply to that request; the
    // identifier is checked on raw sockets only (the kernel owns it on datagram ones).
    static bool isReply(const char* packet, std::size_t n, Kind kind, std::uint16_t id,
                        std::uint16_t sequence, const std::string& payload);

  private:
    int fd_;
    Kind kind_;
    std::uint16_t id_;
    std::uint16_t sequence_ = 0;
};

}  // namespace pendant
