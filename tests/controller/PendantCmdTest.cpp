/*
 * Runs the pendant-cmd program through the shell, one process per call, and checks its exit
 * status, standard output and standard error. Dry runs need no controller and show how arguments
 * become request text, or are turned down. The last test runs the same program against an
 * in-process TestServer, where status 0 means the controller accepted, 1 that it refused, and 2
 * that the command never got as far as an answer. Usage errors share status 2. No state passes
 * between tests except the counter that numbers the output files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/controller/TestServer.h"

namespace pendant {
namespace {

using test::Answer;
using test::TestServer;
using J = nlohmann::json;

struct CmdRun {
    int rc;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so the caller's text checks decide what
// that means.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The arguments go into the shell line as they stand, so a case can do its own quoting. The
// process id and the call counter keep the output files, written to the current directory, apart
// between parallel test processes and between calls.
CmdRun pendantCmd(const std::string& args) {
    static int n = 0;
    std::string base = "pendant-cmd-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::string cmd =
        std::string(PENDANT_CMD) + " " + args + " >" + base + ".out 2>" + base + ".err";
    int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. Any other ending becomes -1, which
    // equals no status the tests expect. Both files are read here, before they are removed below.
    CmdRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base + ".out"),
             slurp(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

TEST(PendantCmd, DryRunPrintsTheRequest) {
    // The expected text is exact, spacing and number format included. Positions are divided by
    // 1000 and angles become radians: 100 goes out as 0.1 and 90 as 1.5707963267948966. With
    // --linear-joints a joint angle of 45 stays 45.0; without it, it becomes 0.7853981633974483.
    // Integer parameters print without a decimal point, and 0xFF000000 prints as the unsigned
    // 4278190080. An operation called without arguments, such as overlapx, is filled up from its
    // defaults.
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"--dry-run ptpmove 100 -50 300 90 0 180 5 1 40 0.4 0.4",
         R"({"cmd": 6, "params": [[0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1], 40.0, 0.4, 0.4]})"},
        {"--dry-run --linear-joints jntmove 45 0 0 0 0 0 5 1.0 1.0",
         R"({"cmd": 5, "params": [[45.0, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"},
        {"--dry-run jntmove 45 0 0 0 0 0 5 1.0 1.0",
         R"({"cmd": 5, "params": [[0.7853981633974483, 0.0, 0.0, 0.0, 0.0, 0.0], 5.0, 1.0, 1.0]})"},
        {"--dry-run ptpmove_mt 0 0 0 0 0 0 1 1 0xFF000000 3 1 1 1",
         R"({"cmd": 43, "params": [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 1, 4278190080, 0], 1.0, 1.0, 1.0]})"},
        {"--dry-run overlapx", R"({"cmd": 12, "params": [0.0, 0.0, 0.0, 0.0, 0.0, 1]})"},
        {"--dry-run ioctrl 128 0 0xFFFFFFFF 0 0xFFFFFFFF",
         R"({"cmd": 15, "params": [128, 0, 4294967295, 0, 4294967295]})"},
    };
    for (const auto& c : cases) {
        CmdRun r = pendantCmd(c.args);
        EXPECT_EQ(r.rc, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, std::string(c.out) + "\n") << c.args;
    }
}

TEST(PendantCmd, HelpAndVersion) {
    const std::pair<const char*, const char*> cases[] = {{"--help", "usage: pendant-cmd"},
                                                         {"-h", "usage: pendant-cmd"},
                                                         {"--version", "pendant-cmd 1.0.4.5\n"}};
    for (const auto& [args, out] : cases) {
        CmdRun r = pendantCmd(args);
        EXPECT_EQ(r.rc, 0) << args << "\n" << r.err;
        // A substring match, so the usage text may go on after its first words.
        EXPECT_NE(r.out.find(out), std::string::npos) << args << "\n" << r.out;
    }
}

TEST(PendantCmd, UsageErrorsExitTwo) {
    // The shell strips the quotes around 'bad host', so the program receives one argument with a
    // space in it. The empty string runs the program with no arguments at all.
    const char* cases[] = {"",
                           "-x svctrl 1",
                           "--dry-run",
                           "--dry-run teleport 1",
                           "--dry-run svctrl two",
                           "--dry-run svctrl nan",
                           "--dry-run ptpmove 1 2 3",
                           "--frobnicate svctrl 1",
                           "--port 70000 svctrl 1",
                           "--host 'bad host' svctrl 1"};
    for (const char* args : cases) {
        CmdRun r = pendantCmd(args);
        EXPECT_EQ(r.rc, 2) << args;
        // A failed connection exits with 2 as well, so the status alone would not show that the
        // arguments were the reason.
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(PendantCmd, RefusesNumbersThatTheParameterCannotHold) {
    // An integer parameter is judged by how it is written: 1.0 is refused although its value is
    // whole. Several rows sit one step past a limit, such as 2147483648 for a signed 32-bit value
    // and 0x100000000 for a 32-bit mask. Each message is matched as a substring, so a row may give
    // just its beginning.
    const std::pair<const char*, const char*> cases[] = {
        {"svctrl 1.9", "svctrl: sw 1.9 is not an integer"},
        {"svctrl 1.0", "svctrl: sw 1.0 is not an integer"},
        {"ptpmove 0 0 0 0 0 0 1.5 1 40 0.4 0.4", "ptpmove: posture 1.5 is not an integer"},
        {"plsmove 1 2 3 4 5 6.5 40 0.4 0.4", "plsmove: p6 6.5 is not an integer"},
        {"ioctrl 128 0.5 0xFFFFFFFF 0 0xFFFFFFFF", "ioctrl: dataL 0.5 is not an integer"},
        {"ioctrl 128 0 0x100000000 0 0xFFFFFFFF", "ioctrl: maskL 0x100000000 is out of range"},
        {"ioctrl 128 0 0xFFFFFFFF 0 99999999999999999999", "ioctrl: maskH 99999999999999999999"},
        {"syssts 2147483648", "syssts: typ 2147483648 is out of range"},
        {"changetool -2147483649", "changetool: tid -2147483649 is out of range"},
        {"ptpmove_mt 0 0 0 0 0 0 1 1 0x1FF000000 3 1 1 1", "counter 0x1FF000000 is out of range"},
        {"override 101", "override: override 101 is out of range: override takes 0 to 100"},
        {"set_parameter 0x100", "set_parameter: bitfield 0x100 is out of range"},
        {"set_parameter 0", "set_parameter: bitfield 0 is out of range"},
        {"--port 70000 svctrl 1", "--port 70000 is not a port number"},
        {"--port 80.5 svctrl 1", "--port 80.5 is not a port number"},
    };
    for (const auto& [args, message] : cases) {
        CmdRun r = pendantCmd(std::string("--dry-run ") + args);
        EXPECT_EQ(r.rc, 2) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
    // The edges of each range still go out.
    for (const char* args :
         {"syssts 2147483647", "changetool -2147483648", "override 0", "set_parameter 0xFF",
          "ioctrl 128 -1 0xFFFFFFFF 0 -2147483648", "ptpmove_mt 0 0 0 0 0 0 1 1 -16777216 3 1 1 1",
          "slspeed 0x10", "suspendm 1.5"}) {
        // 32-bit words may be written signed or unsigned: -16777216 has the same bits as
        // 0xFF000000. A parameter that is not an integer still takes a fraction, as in suspendm
        // 1.5.
        CmdRun r = pendantCmd(std::string("--dry-run ") + args);
        EXPECT_EQ(r.rc, 0) << args << "\n" << r.err;
    }
}

TEST(PendantCmd, ListNamesEveryOperation) {
    CmdRun r = pendantCmd("--list");
    EXPECT_EQ(r.rc, 0);
    std::istringstream in(r.out);
    std::string line;
    int lines = 0;
    bool ptpmove = false, changeFrame = false;
    while (std::getline(in, line)) {
        ++lines;
        // The whole line must match: name, command number, then the parameters in order, with a
        // default written as name=value. The |= keeps an earlier match, so the position in the
        // list does not matter.
        ptpmove |= line == "ptpmove 6 x y z rz ry rx posture rbcoord spd acct dacct";
        changeFrame |= line == "change_frame 64 id transient_time=0.001";
    }
    // One line per operation, so adding or removing an operation means changing this number.
    EXPECT_EQ(lines, 101);
    EXPECT_TRUE(ptpmove);
    EXPECT_TRUE(changeFrame);
}

TEST(PendantCmd, LiveRunPrintsResultsAndExitsByTheSuccessFlag) {
    // Commands 6 (ptpmove) and 13 are refused with category 3, code 12, and 19 (syssts) succeeds.
    // Everything else, including what the client sends while opening, gets the standard answer.
    TestServer server([](const J& req, int) {
        int id = req.value("cmd", 0);
        if (id == 6 || id == 13)
            return Answer::reply(id, {false, 3, 12});
        if (id == 19)
            return Answer::reply(19, {true, 0});
        return TestServer::standard(req);
    });
    const std::string to = "--host 127.0.0.1 --port " + std::to_string(server.port()) + " ";

    CmdRun ok = pendantCmd(to + "syssts 5");
    EXPECT_EQ(ok.rc, 0) << ok.err;
    EXPECT_EQ(ok.out, "[true,0]\n");
    EXPECT_EQ(ok.err, "");  // a success says nothing but its result
    CmdRun verbose = pendantCmd(to + "--verbose syssts 5");
    EXPECT_EQ(verbose.out, "[true,0]\n");
    EXPECT_NE(verbose.err.find("Robot version"), std::string::npos) << verbose.err;

    CmdRun refused = pendantCmd(to + "ptpmove 100 -50 300 90 0 180 5 1 40 0.4 0.4");
    EXPECT_EQ(refused.rc, 1);
    EXPECT_EQ(refused.out, "[false,3,12]\n");
    EXPECT_NE(refused.err.find("Unreachable point error"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Robot version"), std::string::npos)  // the log kept back
        << refused.err;

    // what went on the wire is what the dry run prints
    std::string dry = pendantCmd("--dry-run ptpmove 100 -50 300 90 0 180 5 1 40 0.4 0.4").out;
    bool sent = false;
    // The client sends requests of its own as well, so the whole record is searched. The recorded
    // text has no line end, while the dry run prints one.
    for (const auto& text : server.requests())
        sent |= text + "\n" == dry;
    EXPECT_TRUE(sent);

    // A refused short position query prints the refusal and the error table's text.
    CmdRun mark = pendantCmd(to + "mark");
    EXPECT_EQ(mark.rc, 1);
    EXPECT_EQ(mark.out, "[false,3,12]\n");
    EXPECT_NE(mark.err.find("Unreachable point error"), std::string::npos) << mark.err;

    int port = 0;
    {
        // The inner block destroys the server again, which leaves a valid port number with nobody
        // listening on it.
        TestServer gone(TestServer::standard);
        port = gone.port();
    }
    CmdRun none =
        pendantCmd("--host 127.0.0.1 --timeout 2 --port " + std::to_string(port) + " syssts 5");
    // Status 2 and not 1: no controller answered, so nothing was refused.
    EXPECT_EQ(none.rc, 2);
    EXPECT_EQ(none.out, "");
}

}  // namespace
}  // namespace pendant
