/*
 * Sends ICMP echo requests over one connected socket and recognises their replies. open() resolves
 * the address, tries a datagram socket and falls back to a raw one, and the kind it ends up with
 * decides how isReply() reads a packet. echo() empties the socket, sends what request() built,
 * then reads packets until one matches or the deadline passes. The sequence counter and the
 * receive queue belong to the object and have no lock, so calls to echo() on one object must not
 * overlap.
 */
#include "app/IcmpEcho.h"

#include <arpa/inet.h>
#include <linux/icmp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pendant {

namespace {

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::size_t kHeader = 8;

// Adds the data as big-endian 16-bit words and returns the inverted sum. An odd last byte counts
// as the high half of a word whose low half is zero.
std::uint16_t checksum(const std::string& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        sum += static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[i]) << 8 |
                                          static_cast<std::uint8_t>(data[i + 1]));
    if (data.size() % 2)
        sum += static_cast<std::uint32_t>(static_cast<std::uint8_t>(data.back()) << 8);
    // Carries are folded back in until none is left, as one fold can produce another: 0x1FFFF
    // becomes 0xFFFF + 1 = 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t field(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) << 8 |
                                      static_cast<std::uint8_t>(p[1]));
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<IcmpEcho> IcmpEcho::open(const std::string& address, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why)
            *why = text;
        return nullptr;
    };
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(address.c_str(), nullptr, &hints, &found); rc != 0 || !found)
        return fail("cannot resolve " + address + ": " + ::gai_strerror(rc));
    sockaddr_in peer{};
    // The hints ask for AF_INET only, so the address is a sockaddr_in. The first result is used
    // and the others are ignored.
    std::memcpy(&peer, found->ai_addr, sizeof peer);
    ::freeaddrinfo(found);

    Kind kind = Kind::Datagram;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    std::string datagramError;
    if (fd < 0) {
        datagramError = errnoText("ICMP datagram socket");
        kind = Kind::Raw;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            return fail(datagramError + "; " + errnoText("raw ICMP socket"));
        // Only echo replies reach a raw socket, not every ICMP message of the host.
        icmp_filter filter{~(1U << ICMP_ECHOREPLY)};
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
    // Connecting lets echo() use plain send and recv, limits what arrives to this peer, and lets
    // ICMP errors from the network come back as socket errors.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        // The text is built before close(), which may overwrite errno.
        const std::string text = errnoText(("connect to " + address).c_str());
        ::close(fd);
        return fail(text);
    }
    return std::make_unique<IcmpEcho>(fd, kind);
}

// Mixing in the descriptor gives sockets of one process different identifiers: pid 0x04D2 with
// descriptor 5 gives 0x04D2 ^ 0x0500 = 0x01D2. Higher bits of the pid are cut off.
IcmpEcho::IcmpEcho(int fd, Kind kind)
    : fd_(fd), kind_(kind), id_(static_cast<std::uint16_t>(::getpid() ^ (fd << 8))) {}

IcmpEcho::~IcmpEcho() {
    ::close(fd_);
}

std::string IcmpEcho::request(std::uint16_t id, std::uint16_t sequence,
                              const std::string& payload) {
    std::string p(kHeader, '\0');
    p[0] = static_cast<char>(kEchoRequest);
    p[4] = static_cast<char>(id >> 8);
    p[5] = static_cast<char>(id & 0xFF);
    p[6] = static_cast<char>(sequence >> 8);
    p[7] = static_cast<char>(sequence & 0xFF);
    p += payload;
    // The sum must be taken while bytes 2 and 3 are still zero, and over the payload too, so it
    // comes last.
    const std::uint16_t sum = checksum(p);
    p[2] = static_cast<char>(sum >> 8);
    p[3] = static_cast<char>(sum & 0xFF);
    return p;
}

bool IcmpEcho::isReply(const char* packet, std::size_t n, Kind kind, std::uint16_t id,
                       std::uint16_t sequence, const std::string& payload) {
    if (kind == Kind::Raw) {
        if (n < 20 || (static_cast<std::uint8_t>(packet[0]) >> 4) != 4)
            return false;
        // The low four bits give the header length in 4-byte words: 0x45 means 5 * 4 = 20 bytes.
        // Options make it longer, so the offset cannot be fixed.
        const std::size_t ip = (static_cast<std::uint8_t>(packet[0]) & 0x0F) * 4u;
        if (ip < 20 || n < ip)
            return false;
        packet += ip;
        n -= ip;
    }
    // The length test stands first so that the reads and the memcmp after it stay inside the
    // packet.
    return n == kHeader + payload.size() && static_cast<std::uint8_t>(packet[0]) == kEchoReply &&
           packet[1] == 0 && (kind == Kind::Datagram || field(packet + 4) == id) &&
           field(packet + 6) == sequence &&
           std::memcmp(packet + kHeader, payload.data(), payload.size()) == 0;
}

bool IcmpEcho::echo(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::microseconds(static_cast<long long>(timeoutSeconds * 1e6));
    const std::uint16_t sequence = ++sequence_;
    // The send time makes each request's payload its own: a late reply to an earlier one
    // never passes for this one's.
    const auto stamp = Clock::now().time_since_epoch().count();
    const std::string payload(reinterpret_cast<const char*>(&stamp), sizeof stamp);
    const std::string packet = request(id_, sequence, payload);
    // Old replies and errors waiting in the socket belong to no one now.
    char buf[1500];
    while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
    for (;;) {
        const ssize_t sent = ::send(fd_, packet.data(), packet.size(), 0);
        if (sent == static_cast<ssize_t>(packet.size()))
            break;
        if (sent < 0 && errno == EINTR)
            continue;
        return false;
    }
    for (;;) {
        // Taken anew from the fixed deadline on each pass, so unrelated packets and interrupted
        // calls cannot stretch the wait. It is cut to whole milliseconds: with 0.9 ms left it is 0
        // and the wait ends.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // Readiness from poll() is no promise of data, so the read must not block; finding nothing
        // just goes back to waiting.
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;  // an ICMP error for the peer: unreachable
        }
        if (isReply(buf, static_cast<std::size_t>(n), kind_, id_, sequence, payload))
            return true;
    }
}

}  // namespace pendant
