// The command channel beside its floor: transactions per second and latency of a small
// command through Robot on loopback, one thread and four threads sharing the client, beside
// the same request/reply on a raw TCP socket.

#include "bench/controller/ChannelBench.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller/Robot.h"

namespace {

using Clock = std::chrono::steady_clock;

// Framing rests on these texts: the server ends a request at its closing brace, so a request may
// hold only one, and the raw client counts reply bytes up to the length of kReply.
const std::string kRequest = R"({"cmd": 19, "params": [5]})";
const std::string kReply = R"({"cmd": 19, "results": [true, 0]})";

// Answers every request (one closing brace each) with kReply, or with a version to the
// probe of open(); one thread per connection.
class Server {
  public:
    // The port is left zero, so the kernel picks a free one and getsockname reads it back. The
    // socket is already listening when the constructor returns, so a client can connect before the
    // accept thread has run.
    Server() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        std::thread([this] {
            for (;;) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0)
                    return;
                std::thread([c] { serve(c); }).detach();
            }
        }).detach();
    }
    int port() const { return port_; }

  private:
    static void serve(int c) {
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const std::string version = R"({"cmd": 30, "results": [true, 0, 8]})";
        char buf[4096];
        // TCP keeps no message boundaries, so bytes gather here until a brace arrives. If one recv
        // brings a request and a half, one reply goes out and the half waits for the next recv.
        std::string pending;
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t end;
            while ((end = pending.find('}')) != std::string::npos) {
                // The probe is known by its first 10 characters, so each request must start
                // exactly where the previous one's brace ended.
                const std::string& r =
                    pending.compare(0, 10, "{\"cmd\": 30") == 0 ? version : kReply;
                ::send(c, r.data(), r.size(), MSG_NOSIGNAL);
                pending.erase(0, end + 1);
            }
        }
        ::close(c);
    }
    int fd_;
    int port_;
};

class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            std::exit(1);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawClient() { ::close(fd_); }
    void transact() {
        // Held from the send to the last reply byte: with four threads on one socket, a thread
        // could otherwise read a reply meant for another. The threads therefore take turns, with
        // one request in flight.
        std::lock_guard<std::mutex> g(m_);
        ::send(fd_, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
        std::size_t got = 0;
        char buf[1024];
        // A reply may come in pieces: kReply has 33 bytes, so after a first recv of 20 the loop
        // waits for 13 more.
        while (got < kReply.size()) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                std::exit(1);
            got += static_cast<std::size_t>(n);
        }
    }

  private:
    int fd_;
    std::mutex m_;
};

// Makes 200 untimed calls first, then splits total evenly over the threads. The division drops a
// remainder: 402 calls on 4 threads make 100 each, and the rate is taken from the 400 samples
// really collected.
ChannelFigures measure(int threads, int total, const std::function<void()>& call) {
    for (int i = 0; i < 200; ++i)
        call();
    std::vector<std::vector<double>> lat(static_cast<std::size_t>(threads));
    auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k)
        pool.emplace_back([&, k] {
            // Each thread writes to its own vector, and the outer one is not resized while they
            // run, so recording needs no lock that would disturb the timing.
            auto& mine = lat[static_cast<std::size_t>(k)];
            mine.reserve(static_cast<std::size_t>(total / threads));
            for (int i = 0; i < total / threads; ++i) {
                auto t0 = Clock::now();
                call();
                mine.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
        });
    for (auto& t : pool)
        t.join();
    // Wall time over the whole pool, including thread start and join; with several threads the
    // latencies overlap, so their sum would not give the rate.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& v : lat)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // Picks from the sorted samples by index: of 40000, the median is at 20000 and the 99th
    // percentile at 39600.
    return ChannelFigures{static_cast<double>(all.size()) / seconds, all[all.size() / 2],
                          all[std::min(all.size() - 1, all.size() * 99 / 100)]};
}

}  // namespace

// The cases run one after another, so they don't compete for the processor, and both clients stay
// connected to the same server throughout. The minimum of 400 leaves each of four threads 100
// calls.
ChannelRatios channelBench(int total) {
    if (total < 400)
        total = 400;
    Server server;
    pendant::Robot rb("127.0.0.1", server.port());
    rb.setConsole([](const std::string&) {});
    if (!rb.open()) {
        std::fprintf(stderr, "the command channel bench's server did not open\n");
        std::exit(1);
    }
    RawClient raw(server.port());
    // A failed call ends the program, so an error that returns quickly can't pass as a fast
    // transaction.
    auto robotCall = [&] {
        if (!rb.syssts(5).ok())
            std::exit(1);
    };
    ChannelRatios r;
    r.raw1 = measure(1, total, [&] { raw.transact(); });
    r.robot1 = measure(1, total, robotCall);
    r.raw4 = measure(4, total, [&] { raw.transact(); });
    r.robot4 = measure(4, total, robotCall);
    return r;
}

void printChannelBench(const ChannelRatios& r) {
    std::printf("%-28s %12s %12s %12s\n", "case", "trans/s", "median us", "p99 us");
    auto row = [](const char* name, const ChannelFigures& f) {
        std::printf("%-28s %12.0f %12.1f %12.1f\n", name, f.perSecond, f.medianUs, f.p99Us);
    };
    row("raw TCP, 1 thread", r.raw1);
    row("Robot, 1 thread", r.robot1);
    row("raw TCP, 4 threads (mutex)", r.raw4);
    row("Robot, 4 threads shared", r.robot4);
    // The ratios read in opposite directions: above 1 is better for Robot in throughput, but worse
    // in median and p99.
    std::printf("Robot / raw, 1 thread:  %.2fx throughput, %.2fx median, %.2fx p99\n",
                r.robot1.perSecond / r.raw1.perSecond, r.robot1.medianUs / r.raw1.medianUs,
                r.robot1.p99Us / r.raw1.p99Us);
    std::printf("Robot / raw, 4 threads: %.2fx throughput, %.2fx median, %.2fx p99\n",
                r.robot4.perSecond / r.raw4.perSecond, r.robot4.medianUs / r.raw4.medianUs,
                r.robot4.p99Us / r.raw4.p99Us);
}
