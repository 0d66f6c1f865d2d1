/*
 * Runs the Robot client against a scripted server on the loopback interface and checks what it
 * returns, throws, prints and sends. Each test builds a Channel, whose handler picks the answer
 * from the parsed request and its index. Index 0 is the version probe that open() sends, so index
 * 1 is the first command after it, and the index goes on counting when the client reconnects. A
 * fault scripted for index 1 therefore strikes once, and later calls show whether the client
 * recovered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "controller/Robot.h"
#include "tests/controller/TestServer.h"
#include "tests/support/LogCapture.h"

namespace pendant {
namespace {

using test::Answer;
using test::TestServer;
using J = nlohmann::json;

// Every timeout a test may have to sit out is kept short; the reply time of 0.8 is what a case
// with a silent server costs.
Timeouts quick() {
    Timeouts t;
    t.connect = 2.0;
    t.send = 2.0;
    t.reply = 0.8;  // long enough for a loaded machine, short for the silent cases
    return t;
}

// A client on a scripted server, with the console captured.
struct Channel {
    // The server is already listening once its constructor returns, so its port can be handed to
    // rb. The console hook is set before any test calls open(), so lines printed while opening are
    // captured too.
    explicit Channel(TestServer::Handler h, Timeouts t = quick())
        : server(std::move(h)), rb("127.0.0.1", server.port(), t) {
        rb.setConsole([this](const std::string& line) { console.push_back(line); });
    }
    // Matches whole lines exactly; a line with extra text around the expected words does not
    // count.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : console)
            n += (l == line);
        return n;
    }
    // Declared first, so it is built before rb needs the port and destroyed after rb, whose last
    // transaction still finds a server to answer it.
    TestServer server;
    // Before rb: the client's destructor still runs a transaction that may print.
    std::vector<std::string> console;
    Robot rb;
};

// A request without a "cmd" gives 0, which none of the scripts here treats specially.
int cmdOf(const J& request) {
    return request.value("cmd", 0);
}

// Linear joints start at version 0.8: the numbers after the success flag are compared in order, so
// 0.8.3 and 1.0 have them and 0.7.9 does not. A reply holding the flag alone counts as too old.
TEST(Robot, OpenProbesVersionAndSetsLinearJoints) {
    struct Case {
        J version;
        bool linear;
    } cases[] = {
        {{true, 0, 8, 3}, true}, {{true, 1, 0}, true}, {{true, 0, 7, 9}, false}, {{true}, false}};
    for (const auto& c : cases) {
        Channel ch([&](const J& req, int) {
            return cmdOf(req) == 30 ? Answer::reply(30, c.version) : TestServer::standard(req);
        });
        ASSERT_TRUE(ch.rb.open()) << c.version;
        EXPECT_EQ(ch.rb.linearJoints(), c.linear) << c.version;
        ASSERT_FALSE(ch.server.requests().empty());
        // Requests are compared as raw text, so key order and the space after each colon and comma
        // are part of what is checked.
        EXPECT_EQ(ch.server.requests()[0], R"({"cmd": 30, "params": []})");
        // joints go out unchanged with linear joint support, in radians without
        ch.rb.jntmove(45, 0, 0, 0, 0, 0, 5, 1.0, 1.0);
        // 45 degrees is 45 * pi / 180 = 0.7853981633974483 in radians. The speed 5 is passed as an
        // integer and still goes out as the real 5.0.
        EXPECT_EQ(
            ch.server.requests().back(),
            c.linear
                ? R"({"cmd": 5, "params": [[45.0, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"
                : R"({"cmd": 5, "params": [[0.7853981633974483, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})");
    }
}

TEST(Robot, OpenFailures) {
    // refused probe: the error; silent probe and no server: false, nothing held
    Channel refused([](const J&, int) { return Answer::reply(30, {false, 2, 2}); });
    // Caught by hand because the message is checked as well as the type; a normal return from
    // open() must be reported as a failure explicitly.
    try {
        refused.rb.open();
        ADD_FAILURE() << "no error";
    } catch (const RobotOpenError& e) {
        EXPECT_STREQ(e.what(), "Error! Unable to open rblib.");
    }

    Channel silent([](const J&, int) { return Answer::silence(); });
    EXPECT_FALSE(silent.rb.open());
    EXPECT_FALSE(silent.rb.isOpen());
    // After a failed open() a command throws at once instead of trying to connect by itself.
    EXPECT_THROW(silent.rb.syssts(5), ConnectionError);

    // Taking the port of a server that is then destroyed gives a port on which nothing listens any
    // more.
    int port;
    {
        TestServer gone(TestServer::standard);
        port = gone.port();
    }
    Robot rb("127.0.0.1", port, quick());
    EXPECT_FALSE(rb.open());
    EXPECT_FALSE(rb.isOpen());
}

// The first request after the version probe gets the scripted answer, every later one the
// standard reply; then the channel must work again.
struct FaultCase {
    const char* name;
    Answer answer;
    // Failure means the call returns Results::failure(), Conn that it throws ConnectionError,
    // Reply that it throws ReplyError, and Results that it returns exactly the results given
    // below.
    enum { Failure, Conn, Reply, Results } outcome;
    J results;  // for Results
    // A line that must be printed exactly once; null means the console is not checked for this
    // case.
    const char* console;
};

// The scripted replies carry 7, 8 or 9 and the follow-up reply carries 1, so a leftover from the
// faulty exchange would show up as a wrong value in the last check.
TEST(Robot, RepliesAndFaultsLeaveTheChannelUsable) {
    const std::string right = test::replyText(19, {true, 7});
    const std::string wrong = test::replyText(21, {true, 9});
    // The digits run on and the array is never closed, so this text never becomes a complete
    // reply.
    const std::string endless = R"({"cmd": 19, "results": [)" + std::string(100000, '1');
    // The split case cuts the reply into {"cmd then ":19,"res then ults":[true,7]}, with 20 ms
    // pauses so that the pieces tend to arrive in separate reads. The cases that break off inside
    // a reply stop after {"cmd":19, which is ten characters.
    const FaultCase cases[] = {
        {"wrong id, then right id",
         Answer::raw(wrong).then(Answer::raw(right, 20)),
         FaultCase::Results,
         {true, 7},
         nullptr},
        // the surplus reply must not answer the next request
        {"right id and a surplus reply",
         Answer::raw(right + test::replyText(19, {true, 8})),
         FaultCase::Results,
         {true, 7},
         nullptr},
        {"wrong and right merged",
         Answer::raw(wrong + right),
         FaultCase::Results,
         {true, 7},
         nullptr},
        {"split in pieces",
         Answer::raw(right.substr(0, 5))
             .then(Answer::raw(right.substr(5, 9), 20))
             .then(Answer::raw(right.substr(14), 20)),
         FaultCase::Results,
         {true, 7},
         nullptr},
        {"two wrong ids",
         Answer::raw(wrong).then(Answer::raw(wrong)),
         FaultCase::Failure,
         {},
         "chkRes cmd ID error"},
        // the late right reply must not answer the next request of the same id
        {"two wrong ids, then the right one late",
         Answer::raw(wrong + wrong).then(Answer::raw(right, 100)),
         FaultCase::Failure,
         {},
         "chkRes cmd ID error"},
        {"wrong id, then silence",
         Answer::raw(wrong),
         FaultCase::Failure,
         {},
         "chkRes cmd ID error"},
        {"no results member", Answer::raw(R"({"cmd": 19})"), FaultCase::Failure, {}, nullptr},
        {"results not an array",
         Answer::raw(R"({"cmd": 19, "results": 3})"),
         FaultCase::Failure,
         {},
         nullptr},
        {"silence", Answer::silence(), FaultCase::Failure, {}, nullptr},
        {"closed without reply", Answer::close(), FaultCase::Failure, {}, "chkRes buff is empty"},
        {"not JSON", Answer::raw("hello"), FaultCase::Reply, {}, nullptr},
        {"broken JSON", Answer::raw(R"({"cmd": 19, results})"), FaultCase::Reply, {}, nullptr},
        {"endless reply", Answer::raw(endless), FaultCase::Reply, {}, nullptr},
        {"reset in a reply",
         Answer::raw(right.substr(0, 10)).then(Answer::reset()),
         FaultCase::Conn,
         {},
         nullptr},
        {"closed in a reply",
         Answer::raw(right.substr(0, 10)).then(Answer::close()),
         FaultCase::Conn,
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a log line from an earlier case cannot satisfy the check below.
        test::LogCapture log;
        Channel ch([&](const J& req, int n) {
            if (n == 1)
                return c.answer;
            // The standard answer would be a bare [true]; the extra 1 marks this as the reply to
            // the second call.
            if (cmdOf(req) == 19)
                return Answer::reply(19, {true, 1});
            return TestServer::standard(req);
        });
        ASSERT_TRUE(ch.rb.open());
        switch (c.outcome) {
            case FaultCase::Failure:
                EXPECT_EQ(ch.rb.syssts(5), Results::failure());
                break;
            case FaultCase::Results:
                EXPECT_EQ(ch.rb.syssts(5).json(), c.results);
                break;
            case FaultCase::Conn:
                EXPECT_THROW(ch.rb.syssts(5), ConnectionError);
                break;
            case FaultCase::Reply:
                EXPECT_THROW(ch.rb.syssts(5), ReplyError);
                break;
        }
        if (c.console) {
            EXPECT_EQ(ch.count(c.console), 1);
            // Not on the console alone: the log says it too, naming the command.
            EXPECT_TRUE(log.has("Robot: command 19: ")) << log.text();
        }
        // After a close, a reset or a time-out this call has to work as well, without the test
        // opening the client again.
        EXPECT_EQ(ch.rb.syssts(5).json(), (J{true, 1}));
    }
}

// The late reply has the same command id as the later calls, so checking ids could not reject it.
// The server thread of the first connection sleeps for 2 s, while the second call starts at about
// 0.8 s and would give up at about 1.6 s. It can get 222 only over a new connection.
TEST(Robot, LateReplyIsNeverTakenForALaterCommand) {
    Channel ch([](const J& req, int n) {
        if (n == 1)
            return Answer::reply(19, {true, 111}, 2000);  // after the time-out
        if (cmdOf(req) == 19)
            return Answer::reply(19, {true, 222});
        return TestServer::standard(req);
    });
    ASSERT_TRUE(ch.rb.open());
    EXPECT_EQ(ch.rb.syssts(5), Results::failure());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ch.rb.syssts(5).json(), (J{true, 222}));
}

// Both commands lose their connection before the reply, and the console line tells the two paths
// apart. jntrmove tries again on the same stream, so it may end in a failed result or in a
// ConnectionError, and both are accepted.
TEST(Robot, EmptyReadResendIsOnlyForRelativeJointMove) {
    struct Case {
        const char* op;
        const char* console;
    } cases[] = {{"jntrmove", "buffer is empty!!!!!"}, {"jntrmove_wo_chk", "chkRes buff is empty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        Channel ch([](const J& req, int n) {
            if (n == 1)
                return Answer::close();
            return TestServer::standard(req);
        });
        ASSERT_TRUE(ch.rb.open());
        bool failed = false;
        try {
            failed = ch.rb.run(c.op, {1, 0, 0, 0, 0, 0, 5, 1, 1}) == Results::failure();
        } catch (const ConnectionError&) {
            failed = true;  // the resend met the closed stream
        }
        EXPECT_TRUE(failed);
        // Exactly one line, so the second attempt of jntrmove must not report the empty buffer
        // again.
        EXPECT_EQ(ch.count(c.console), 1);
        EXPECT_TRUE(ch.rb.abortm().ok());
    }
}

// A call bound to its connection (a press's) finds the connection gone when the controller
// closes it before the reply; an unbound call reports a failed command and reconnects later.
TEST(Robot, AConnectionClosedBeforeTheReplyIsGoneForABoundCall) {
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "unbound");
        Channel ch([](const J& req, int n) {
            if (n == 1)
                return Answer::close();
            return TestServer::standard(req);
        });
        ASSERT_TRUE(ch.rb.open());
        Robot::Call call;
        // The session is taken after open(), so it belongs to the connection that the server is
        // about to close.
        if (bound)
            call.session = ch.rb.session();
        if (bound)
            EXPECT_THROW(ch.rb.run("syssts", {5}, call), ConnectionGone);
        else
            EXPECT_EQ(ch.rb.run("syssts", {5}, call), Results::failure());
        // Without a session the next call may connect again, also after the bound call has thrown.
        EXPECT_TRUE(ch.rb.run("syssts", {5}).ok());
    }
}

TEST(Robot, ConsoleLinesOfNopEnableMdoAndSetParameter) {
    struct Case {
        const char* op;
        std::vector<Number> args;
        const char* line;
    } cases[] = {{"nop", {}, R"({"cmd": 1, "params": []})"},
                 {"enable_mdo", {5}, R"({"cmd": 27, "params": [5]})"},
                 {"set_parameter", {0xFF}, "tx ok"}};
    for (const auto& c : cases) {
        Channel ch(TestServer::standard);
        ASSERT_TRUE(ch.rb.open());
        EXPECT_TRUE(ch.rb.run(c.op, c.args).ok()) << c.op;
        // The whole console is compared, so the command must print this one line and open() must
        // print nothing.
        EXPECT_EQ(ch.console, std::vector<std::string>{c.line}) << c.op;
    }
}

// Index 1 is acq_permission, which gets its reply before the server closes the connection, so the
// client learns of the close only afterwards.
TEST(Robot, CloseReleasesPermissionAndReconnectsOnlyWhileOpen) {
    Channel ch([](const J& req, int n) {
        if (n == 1)
            return Answer::reply(24, {true}).then(Answer::close());
        return TestServer::standard(req);
    });
    ASSERT_TRUE(ch.rb.open());
    EXPECT_TRUE(ch.rb.acq_permission().ok());
    // Waits until the server has shut the connection down; otherwise the next command could still
    // go out on the old one and the count of two would depend on timing.
    while (ch.server.closed() < 1)
        std::this_thread::yield();
    // the controller closed the idle connection: the next command connects again
    EXPECT_TRUE(ch.rb.syssts(5).ok());
    EXPECT_EQ(ch.server.connections(), 2);
    ch.rb.close();
    EXPECT_EQ(ch.server.requests().back(), R"({"cmd": 25, "params": []})");
    EXPECT_FALSE(ch.rb.isOpen());
    EXPECT_THROW(ch.rb.syssts(5), ConnectionError);
    // The refused command must not have connected on the way to its exception.
    EXPECT_EQ(ch.server.connections(), 2);
}

class RobotThreads : public ::testing::TestWithParam<int> {};

// Several threads share one client, and the server echoes each request's parameter after 0 to 2
// ms. A reply handed to the wrong thread shows up as a foreign number.
TEST_P(RobotThreads, EachThreadReceivesItsOwnReply) {
    std::atomic<int> seed{1};
    Timeouts t;
    // Calls from up to 8 threads share one connection, so a call may have to wait for the others;
    // the longer limit keeps that from counting as silence.
    t.reply = 5.0;
    Channel ch(
        [&](const J& req, int) {
            if (cmdOf(req) != 19)
                return TestServer::standard(req);
            thread_local std::minstd_rand rng(static_cast<unsigned>(seed++));
            return Answer::reply(19, {true, req["params"][0]}, static_cast<int>(rng() % 3));
        },
        t);
    ASSERT_TRUE(ch.rb.open());
    const int threads = GetParam(), calls = 40;
    std::atomic<int> wrong{0};
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k)
        pool.emplace_back([&, k] {
            for (int i = 0; i < calls; ++i) {
                // Unique over all threads, since i stays below 1000: thread 7 uses 7000 to 7039.
                // The fallback -1 never equals one of these, so a failed call counts as wrong.
                int typ = k * 1000 + i;
                if (ch.rb.syssts(typ).integer(1, -1) != typ)
                    ++wrong;
            }
        });
    for (auto& th : pool)
        th.join();
    EXPECT_EQ(wrong, 0);
    // The extra one is the version probe: 2 * 40 + 1 = 81 requests or 8 * 40 + 1 = 321. More would
    // mean that a command was sent twice.
    EXPECT_EQ(ch.server.requests().size(), static_cast<std::size_t>(threads * calls + 1));
    EXPECT_EQ(ch.server.connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(TwoAndEight, RobotThreads, ::testing::Values(2, 8));

}  // namespace
}  // namespace pendant
