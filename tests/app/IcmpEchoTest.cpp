// The link watcher's in-process ping: the echo logic over a socket pair that plays the
// peer (both socket kinds), the real echo of 127.0.0.1, and the ping program where no ICMP
// socket can be opened.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/IcmpEcho.h"
#include "app/Watchers.h"

namespace pendant {
namespace {

using Kind = IcmpEcho::Kind;

// What the peer does with each request: the packets it sends back (none: silence).
using Peer = std::function<std::vector<std::string>(const std::string& request)>;

std::string replyTo(std::string request, Kind kind, int sequenceDelta = 0, int idDelta = 0,
                    char type = 0) {
    request[0] = type;
    request[5] = static_cast<char>(request[5] + idDelta);
    request[7] = static_cast<char>(request[7] + sequenceDelta);
    if (kind == Kind::Raw)
        request.insert(0, std::string("\x45") + std::string(19, '\0'));
    return request;
}

bool echoThrough(Kind kind, const Peer& peer, double timeout) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, fds) != 0)
        return false;
    IcmpEcho echo(fds[0], kind);
    std::thread other([&] {
        pollfd p{fds[1], POLLIN, 0};
        if (::poll(&p, 1, 2000) == 1) {
            char buf[1500];
            const ssize_t n = ::recv(fds[1], buf, sizeof buf, 0);
            for (const std::string& r : peer(std::string(buf, static_cast<std::size_t>(n))))
                ::send(fds[1], r.data(), r.size(), 0);
        }
    });
    const bool answered = echo.echo(timeout);
    other.join();
    ::close(fds[1]);
    return answered;
}

TEST(IcmpEcho, RepliesAreMatchedToTheirRequest) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(const std::string&, Kind)> answer;
        bool datagram, raw;  // answered on each kind
    } cases[] = {
        {"answer", [](const std::string& q, Kind k) { return std::vector{replyTo(q, k)}; }, true,
         true},
        {"silence", [](const std::string&, Kind) { return std::vector<std::string>{}; }, false,
         false},
        {"destination unreachable",
         [](const std::string& q, Kind k) { return std::vector{replyTo(q, k, 0, 0, 3)}; }, false,
         false},
        {"an earlier sequence, then the answer",
         [](const std::string& q, Kind k) {
             return std::vector{replyTo(q, k, -1), replyTo(q, k)};
         },
         true, true},
        // the kernel owns the identifier of a datagram socket
        {"another identifier",
         [](const std::string& q, Kind k) { return std::vector{replyTo(q, k, 0, 1)}; }, true,
         false},
        {"payload cut short",
         [](const std::string& q, Kind k) {
             return std::vector{replyTo(q, k).substr(0, replyTo(q, k).size() - 1)};
         },
         false, false},
    };
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Datagram, Kind::Raw}) {
            SCOPED_TRACE(std::string(c.what) + (kind == Kind::Raw ? " (raw)" : " (datagram)"));
            const bool answered = kind == Kind::Raw ? c.raw : c.datagram;
            // the wait for a silent peer is kept short; an answer may take its time
            EXPECT_EQ(echoThrough(
                          kind, [&](const std::string& q) { return c.answer(q, kind); },
                          answered ? 5.0 : 0.1),
                      answered);
        }
    }
}

TEST(IcmpEcho, RequestCarriesItsChecksum) {
    const std::string q = IcmpEcho::request(0x1234, 7, "abc");
    ASSERT_EQ(q.size(), 11u);
    EXPECT_EQ(q[0], 8);
    unsigned sum = 0;
    for (std::size_t i = 0; i < q.size(); i += 2)
        sum += static_cast<unsigned>(static_cast<unsigned char>(q[i]) << 8) +
               (i + 1 < q.size() ? static_cast<unsigned char>(q[i + 1]) : 0u);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    EXPECT_EQ(sum, 0xFFFFu);
}

// Needs an ICMP socket: a datagram one where ping_group_range admits the group, else a raw
// one (root or cap_net_raw). Without either the link watcher pings with the program.
TEST(IcmpEcho, LoopbackAnswers) {
    std::string why;
    auto echo = IcmpEcho::open("127.0.0.1", &why);
    if (!echo)
        GTEST_SKIP() << "no ICMP socket here: " << why;
    EXPECT_TRUE(echo->echo(kPingTimeout));
    EXPECT_TRUE(echo->echo(kPingTimeout));
    LinkPing ping(false, kStandardPing, "127.0.0.1");
    EXPECT_EQ(ping(), 0);
    EXPECT_TRUE(ping.inProcess());
}

TEST(LinkPing, TheProgramRunsWhereNoSocketOpensOrAnotherProgramIsSet) {
    auto noSocket = [](const std::string&, std::string* why) {
        *why = "ICMP datagram socket: Permission denied";
        return std::unique_ptr<IcmpEcho>();
    };
    LinkPing standard(false, kStandardPing, "127.0.0.1", noSocket);
    EXPECT_EQ(standard(), 0);  // the system's ping, which answers on loopback
    EXPECT_FALSE(standard.inProcess());
    struct Case {
        const char* program;
        int status;
    } cases[] = {{"true", 0}, {"false", 1}, {"/nonexistent/ping", -1}};
    for (const Case& c : cases) {
        LinkPing other(false, c.program, "127.0.0.1");
        EXPECT_EQ(other(), c.status) << c.program;
        EXPECT_FALSE(other.inProcess()) << c.program;
    }
    // a program that does not end within the time-out is killed
    EXPECT_EQ(Socket_Checker::runProgram("sleep", {"10"}, 0.2), -1);
}

}  // namespace
}  // namespace pendant
