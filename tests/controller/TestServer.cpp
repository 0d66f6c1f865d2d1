/*
 * Runs a small TCP server for tests: one thread accepts connections, and each connection gets a
 * thread that cuts the byte stream into JSON requests, records them, asks the handler and writes
 * its answer. Handlers may run on several threads at once when there are several connections.
 * mutex_ guards the recorded requests and the list of sockets, while the counters are atomic.
 * Shutdown wakes the blocked threads first, joins them, and closes the remaining sockets last.
 */
#include "tests/controller/TestServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pendant::test {

std::string replyText(int cmd, const nlohmann::json& results) {
    nlohmann::ordered_json j;
    j["cmd"] = cmd;
    j["results"] = results;
    return j.dump();
}

Answer Answer::reply(int cmd, const nlohmann::json& results, int delayMs) {
    return raw(replyText(cmd, results), delayMs);
}

Answer Answer::raw(std::string bytes, int delayMs) {
    Answer a;
    a.chunks.push_back({std::move(bytes), delayMs});
    return a;
}

// Appends the chunks and takes over the ending of more, so the last link decides:
// raw(x).then(close()) writes x and then closes.
Answer& Answer::then(const Answer& more) {
    chunks.insert(chunks.end(), more.chunks.begin(), more.chunks.end());
    end = more.end;
    return *this;
}

Answer TestServer::standard(const nlohmann::json& request, int) {
    int id = request.value("cmd", 0);
    if (id == 30)
        return Answer::reply(30, {true, 0, 8});
    return Answer::reply(id, {true});
}

TestServer::TestServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below; test runs side
    // by side do not collide.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("test server cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
    // Set before the shutdown, so that the accept loop, woken with an error, sees it and returns
    // instead of trying again.
    stop_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptor_.join();
    {
        std::lock_guard<std::mutex> g(mutex_);
        for (int fd : fds_)
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
    }
    // With the acceptor joined no thread is added any more, so the list can be walked without the
    // lock. Holding it would block a connection thread that needs it to finish.
    for (auto& t : threads_)
        t.join();
    for (int fd : fds_)
        if (fd >= 0)
            ::close(fd);
    ::close(listenFd_);
}

std::vector<std::string> TestServer::requests() const {
    std::lock_guard<std::mutex> g(mutex_);
    return requests_;
}

void TestServer::acceptLoop() {
    while (!stop_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stop_)
                return;
            continue;
        }
        // Sends small chunks at once, so that the pauses between them reach the client.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++connections_;
        std::lock_guard<std::mutex> g(mutex_);
        fds_.push_back(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::serve(int fd) {
    std::string buf;
    int depth = 0;
    std::size_t start = 0;
    char chunk[4096];
    while (!stop_) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        buf.append(chunk, static_cast<std::size_t>(n));
        // Requests hold no braces inside strings, so counting them frames the stream.
        for (std::size_t i = 0; i < buf.size(); ++i) {
            // start is set at the outermost opening brace; the request is complete when depth
            // falls back to 0.
            if (buf[i] == '{' && depth++ == 0)
                start = i;
            if (buf[i] != '}' || --depth != 0)
                continue;
            std::string text = buf.substr(start, i + 1 - start);
            int index = count_++;
            {
                std::lock_guard<std::mutex> g(mutex_);
                requests_.push_back(text);
            }
            // Parsing without exceptions: malformed text reaches the handler as a discarded value.
            Answer a = handler_(nlohmann::json::parse(text, nullptr, false), index);
            for (const auto& c : a.chunks) {
                if (c.delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
                if (stop_)
                    return;
                ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
            }
            if (a.end == Answer::End::Reset) {
                // Lingering for zero seconds makes close() send a reset instead of a normal end.
                // The entry becomes -1 under the lock, so the destructor does not touch a number
                // the system may have reused.
                linger l{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                std::lock_guard<std::mutex> g(mutex_);
                for (int& f : fds_)
                    if (f == fd)
                        f = -1;
                ::close(fd);
                ++closed_;
                return;
            }
            if (a.end == Answer::End::Close) {
                ::shutdown(fd, SHUT_RDWR);
                ++closed_;
                return;
            }
        }
        if (depth == 0) {
            buf.clear();
        } else {
            // With {"a":1}{"b in the buffer, start is 7 and {"b is kept; the answered request is
            // dropped and cannot be handled twice.
            buf.erase(0, start);  // the unfinished request is scanned again from its start
            start = 0;
            depth = 0;
        }
    }
}

}  // namespace pendant::test
