#pragma once

// A scripted command server on 127.0.0.1 for the client's tests: every request read from a
// connection is handed to the handler, whose answer says what to write back, with pauses,
// and how the connection ends.

#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace pendant::test {

struct Answer {
    struct Chunk {
        std::string bytes;
        int delayMs = 0;  // pause before writing it
    };
    enum class End { Keep, Close, Reset };
    std::vector<Chunk> chunks;
    End end = End::Keep;

    static Answer reply(int cmd, const nlohmann::json& results, int delayMs = 0);
    static Answer raw(std::string bytes, int delayMs = 0);
    static Answer silence() { return {}; }
    static Answer close() { return {{}, End::Close}; }
    static Answer reset() { return {{}, End::Reset}; }
    Answer& then(const Answer& more);
};

std::string replyText(int cmd, const nlohmann::json& results);

class TestServer {
  public:
    // request: the parsed request; n: its index over all connections, from 0.
    using Handler = std::function<Answer(const nlohmann::json& request, int n)>;

    explicit TestServer(Handler handler);
    ~TestServer();

    int port() const { return port_; }
    std::vector<std::string> requests() const;
    int connections() const { return connections_; }
    // Connections this server has closed or reset so far.
    int closed() const { return closed_; }

    // Replies [true] with the request's id, or [true, 0, 8] to the version probe.
    static Answer standard(const nlohmann::json& request, int n = 0);

  private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> count_{0};
    std::atomic<int> closed_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace pendant::test
