// The client and pendant-cmd against the virtual controller.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "tests/support/VirtualController.h"

namespace pendant {
namespace {

using test::VirtualController;

// Gives the text of the latest request with this command number as it arrived. The empty check is
// needed because last() must not be called on an empty array; the empty string then fails the
// caller's comparison.
std::string lastRaw(const VirtualController& vc, int cmd) {
    QJsonArray sent = vc.commandsSent(cmd);
    if (sent.isEmpty())
        return {};
    return sent.last().toObject()["raw"].toString().toStdString();
}

TEST(RobotOnVirtualController, OpensMovesAndReadsBack) {
    VirtualController vc;
    Robot rb("127.0.0.1", vc.commandPort(), vc.settings().timeouts);
    rb.setConsole([](const std::string&) {});
    ASSERT_TRUE(rb.open());
    // No operation has been called yet, so this request came from open() itself.
    EXPECT_EQ(lastRaw(vc, 30), R"({"cmd": 30, "params": []})");
    Results v = rb.version();
    ASSERT_TRUE(v.ok()) << v.dump();
    // Element 0 is the success flag, so the version numbers start at 1. For example, 0 and 8
    // select linear joints, while 0 and 7 do not. The choice decides the unit in which joint
    // angles are sent.
    EXPECT_EQ(rb.linearJoints(), v.integer(1) >= 1 || v.integer(2) >= 8);

    // This has to come before the move, since the controller refuses motion without the
    // permission.
    ASSERT_TRUE(rb.acq_permission().ok());
    Results q = rb.syssts(5);
    ASSERT_TRUE(q.ok()) << q.dump();
    EXPECT_TRUE(q[1].is_number_integer()) << q.dump();

    Results move = rb.ptpmove(100, -50, 300, 90, 0, 180, 5, 1, 40, 0.4, 0.4);
    // The expected text is built with the client's own joint setting, so the check holds for
    // whichever version the controller reports.
    EXPECT_EQ(lastRaw(vc, 6),
              buildRequest(*findOperation("ptpmove"),
                           {100, -50, 300, 90, 0, 180, 5, 1, 40, 0.4, 0.4}, rb.linearJoints()));
    ASSERT_TRUE(move.isArray()) << move.dump();
    // A refused move is recorded with its table text but does not stop the test, so the steps
    // below still run and the permission is given back.
    if (!move.ok())
        ADD_FAILURE() << commandErrorText(move);

    Results pos = rb.mark_mt();
    ASSERT_TRUE(pos.ok()) << pos.dump();
    EXPECT_EQ(pos.size(), 12u);
    EXPECT_TRUE(pos[9].is_number_integer()) << pos.dump();

    Results word = rb.ioctrl(128, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF);
    ASSERT_TRUE(word.ok()) << word.dump();
    EXPECT_EQ(word.size(), 3u);
    EXPECT_TRUE(rb.abortm().ok());
    EXPECT_TRUE(rb.rel_permission().ok());
    rb.close();
    EXPECT_EQ(lastRaw(vc, 25), R"({"cmd": 25, "params": []})");
}

TEST(RobotOnVirtualController, RefusalGivesTheTableMessageAndTheNextCommandWorks) {
    VirtualController vc;
    Robot rb("127.0.0.1", vc.commandPort(), vc.settings().timeouts);
    ASSERT_TRUE(rb.open());
    // The fault must be set after open(), whose own request would otherwise use up the single
    // refusal.
    vc.injectFault("refuse", {{"count", 1}, {"category", 3}, {"code", 12}});
    Results r = rb.syssts(5);
    EXPECT_EQ(r.json(), (nlohmann::json{false, 3, 12}));
    EXPECT_EQ(commandErrorText(r), "Unreachable point error");
    EXPECT_TRUE(rb.syssts(5).ok());
}

TEST(RobotOnVirtualController, FourThreadsShareTheClient) {
    VirtualController vc;
    Robot rb("127.0.0.1", vc.commandPort(), vc.settings().timeouts);
    ASSERT_TRUE(rb.open());
    std::atomic<int> bad{0};
    std::vector<std::thread> pool;
    for (int k = 0; k < 4; ++k)
        pool.emplace_back([&, k] {
            for (int i = 0; i < 25; ++i) {
                Results r = (k % 2) ? rb.syssts(5) : rb.mark_mt();
                // The two operations return different lengths, 2 and 12, so a reply handed to the
                // wrong thread shows up as a wrong size.
                if (!r.ok() || r.size() != ((k % 2) ? 2u : 12u))
                    ++bad;
            }
        });
    // All threads must be joined before the count is read and before the client and controller
    // they refer to are destroyed.
    for (auto& t : pool)
        t.join();
    EXPECT_EQ(bad, 0);
}

struct CmdRun {
    int rc;
    std::string out, err;
};

CmdRun pendantCmd(const std::string& args) {
    static int n = 0;
    std::string base = "vc-cmd-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::string cmd =
        std::string(PENDANT_CMD) + " " + args + " >" + base + ".out 2>" + base + ".err";
    int status = std::system(cmd.c_str());
    // Reads the file and then deletes it, so each output file can be fetched once.
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        std::remove(p.c_str());
        return ss.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base + ".out"),
            slurp(base + ".err")};
}

TEST(PendantCmdOnVirtualController, RunsOperationsAndReportsRefusals) {
    VirtualController vc;
    const std::string to = "--host 127.0.0.1 --port " + std::to_string(vc.commandPort()) + " ";
    CmdRun ok = pendantCmd(to + "syssts 5");
    EXPECT_EQ(ok.rc, 0) << ok.err;
    // With exceptions turned off, bad JSON gives a discarded value that is not an array, and the
    // assertion below can then show the output.
    auto results = nlohmann::json::parse(ok.out, nullptr, false);
    ASSERT_TRUE(results.is_array()) << ok.out;
    EXPECT_EQ(results[0], true);

    CmdRun dry = pendantCmd("--dry-run ptpmove 100 -50 300 90 0 180 5 1 40 0.4 0.4");
    pendantCmd(to + "ptpmove 100 -50 300 90 0 180 5 1 40 0.4 0.4");
    // The result of the move is not looked at: the controller records the request even if it
    // refuses it.
    EXPECT_EQ(lastRaw(vc, 6) + "\n", dry.out);

    // the version probe of open is the next command: refused, the channel does not open
    vc.injectFault("refuse", {{"count", 1}, {"category", 3}, {"code", 1}});
    CmdRun refused = pendantCmd(to + "syssts 5");
    EXPECT_EQ(refused.rc, 2);
    EXPECT_NE(refused.err.find("Error! Unable to open rblib."), std::string::npos) << refused.err;
    // The count of 1 is used up, so this run opens normally.
    CmdRun again = pendantCmd(to + "acq_permission");
    EXPECT_EQ(again.rc, 0) << again.err;

    // A motion needs the permission: refused alone, run with --permission.
    CmdRun alone = pendantCmd(to + "jntmove 10 80 5 0 15 0 50 0.4 0.4");
    EXPECT_EQ(alone.rc, 1) << alone.out;
    CmdRun moved = pendantCmd(to + "--permission jntmove 10 80 5 0 15 0 50 0.4 0.4");
    EXPECT_EQ(moved.rc, 0) << moved.out << moved.err;
    // Each run is a new process with a new connection; the pose is kept by the virtual controller
    // between them.
    CmdRun where = pendantCmd(to + "jmark");
    auto joints = nlohmann::json::parse(where.out, nullptr, false);
    // The success flag comes first, then six joints, hence at least 7 elements, with the first
    // joint at index 1.
    ASSERT_TRUE(joints.is_array() && joints.size() >= 7) << where.out;
    // The angle may have gone to radians and back, so it is compared with a tolerance.
    EXPECT_NEAR(joints[1].get<double>(), 10.0, 1e-6);
    EXPECT_NEAR(joints[2].get<double>(), 80.0, 1e-6);
}

}  // namespace
}  // namespace pendant
