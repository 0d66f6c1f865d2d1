// pendant-teach on the fixtures, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "teach/VerkaTeachFile.h"
#include "tests/teach/TeachTestUtil.h"

namespace pendant {
namespace {

using test::fixturePath;
using test::slurp;

struct ToolRun {
    // The exit status, or -1 when the program could not be started or did not end by exiting.
    int status;
    std::string out;
};

ToolRun run(const std::string& args) {
    // Error output is merged into the pipe, so the tests can look for messages and normal output
    // in the same text.
    const std::string command = std::string("'") + PENDANT_TEACH_TOOL + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun r{-1, {}};
    if (!pipe) {
        return r;
    }
    char buf[4096];
    // The output is read to its end before the pipe is closed; a tool still writing into a closed
    // pipe would be ended by a signal and give a wrong status.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        r.out.append(buf, n);
    }
    const int status = ::pclose(pipe);
    // popen runs the command through a shell, so a crash of the tool can show either as -1 or as
    // 128 plus the signal number. Neither equals the 0, 1 or 2 that the tests expect.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The quotes keep the shell from splitting a path at blanks or expanding characters in it.
std::string q(const std::string& path) {
    return "'" + path + "'";
}

TEST(TeachTool, CheckAcceptsWorkingSetsAndNamesTheError) {
    // The status tells the kind of failure: 1 for a file that cannot be read as asked, 2 for a
    // command line that is wrong.
    const std::pair<std::string, int> cases[] = {
        {q(fixturePath("current_plain.json")), 0},
        {"--aux " + q(fixturePath("current_aux.json")), 0},
        {q(fixturePath("old_plain.json")), 0},
        {"--aux " + q(fixturePath("old_aux.json")), 0},
        {"--aux " + q(fixturePath("current_plain.json")), 1},  // no "Jnt7"
        {q(fixturePath("absent")), 1},
        {"", 2},
    };
    for (const auto& [args, status] : cases) {
        EXPECT_EQ(run("check " + args).status, status) << args;
    }
    EXPECT_NE(run("check --aux " + q(fixturePath("current_plain.json"))).out.find("Jnt7"),
              std::string::npos);
}

// check and show take several files, as the usage says; every one is read.
TEST(TeachTool, SeveralFilesHelpAndVersion) {
    const std::string good = q(fixturePath("current_plain.json"));
    const std::string old = q(fixturePath("old_plain.json"));
    // Kept without quotes because it is also looked up in the output; it is quoted where it
    // becomes an argument.
    const std::string absent = fixturePath("absent");
    struct Case {
        std::string args;
        int status;
        // Parts that must occur somewhere in the output, not the whole of it.
        std::vector<std::string> out;
    } cases[] = {
        {"check " + good + " " + old, 0, {}},
        {"check " + q(absent) + " " + good, 1, {absent + ": "}},
        {"show " + good + " " + old,
         0,
         {"==> " + fixturePath("current_plain.json") + " <==",
          "==> " + fixturePath("old_plain.json") + " <=="}},
        {"roundtrip " + good, 2, {"usage:"}},
        {"--help", 0, {"check [--aux] FILE..."}},
        {"-h", 0, {"show [--aux] FILE..."}},
        {"--version", 0, {"pendant-teach 1.0.4.5"}},
        {"check --frobnicate " + good, 2, {"unknown option --frobnicate"}},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        for (const std::string& part : c.out)
            EXPECT_NE(r.out.find(part), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(TeachTool, EveryVerbRefusesADeepFileWithoutCrashing) {
    test::TempDir dir;
    const std::string deep = dir.file("deep");
    // The nesting is far beyond the limit, so the reader has to refuse it by depth; a crash would
    // not give status 1.
    test::spit(deep, test::deepTeachText(52000));
    for (const std::string verb : {"check", "show", "roundtrip", "resave"}) {
        const bool twoFiles = verb == "roundtrip" || verb == "resave";
        const ToolRun r = run(verb + " " + q(deep) + (twoFiles ? " " + q(dir.file("out")) : ""));
        EXPECT_EQ(r.status, 1) << verb << ": " << r.out;
        EXPECT_NE(r.out.find("limit of 10 levels"), std::string::npos) << verb << ": " << r.out;
    }
}

TEST(TeachTool, ShowPrintsDisplayTexts) {
    const ToolRun r = run("show " + q(fixturePath("current_plain.json")));
    ASSERT_EQ(r.status, 0) << r.out;
    // Searching backwards from position 0 can match at the very start alone, which makes the next
    // check a test for a prefix.
    const auto firstLine = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(firstLine.rfind("idx\tPosition Name\tDescription\tDataType\tDateTime\tPosX", 0), 0u);
    EXPECT_NE(r.out.find("\n1\thome\t\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98\tPosition\t\t350.0\t"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n2\tpick [0]\t"), std::string::npos);
    EXPECT_NE(r.out.find("\tPulse\t"), std::string::npos);
    // One header line and eight records.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9);
    const ToolRun a = run("show --aux " + q(fixturePath("current_aux.json")));
    EXPECT_NE(a.out.find("\tPosAux4\tPosRbcoord\n"), std::string::npos);
    EXPECT_NE(a.out.find("\tPositionX\t"), std::string::npos);
}

TEST(TeachTool, RoundtripAndResave) {
    test::TempDir dir;
    for (const auto& [file, aux] :
         {std::pair{"current_canonical.json", ""}, std::pair{"old_plain.json", ""},
          std::pair{"old_aux.json", "--aux "}}) {
        const std::string out = dir.file(std::string(file) + ".out");
        ASSERT_EQ(run(std::string("roundtrip ") + aux + q(fixturePath(file)) + " " + q(out)).status,
                  0);
        // These files are laid out as the codec writes them, so an exact copy is expected. That
        // does not hold for current_plain.json, which is used with resave below.
        EXPECT_EQ(slurp(out), slurp(fixturePath(file))) << file;
    }
    const std::string resaved = dir.file("resaved");
    ASSERT_EQ(run("resave " + q(fixturePath("current_plain.json")) + " " + q(resaved)).status, 0);
    const Json doc = parseTeachJson(slurp(resaved));
    // In code-point order idx would come last, so this shows that resave appends the display name
    // and that parsing keeps the order of the file.
    EXPECT_EQ(std::prev(doc["teach_data"][0].end()).key(), "Position Name");
    const TeachFrames f = decodeTeachText(slurp(resaved), false);
    EXPECT_EQ(cellText(f.teach.at("Position Name", 1)), "pick [0]");
    // The fixture has no RobotNo in this record; the 0 was filled in by the working set.
    EXPECT_EQ(cellText(f.teach.at("RobotNo", 3)), "0");
    // What the pendant wrote comes back byte for byte, through either verb, aux or not.
    for (const char* aux : {"", "--aux "}) {
        // With the option the file name ends in a blank, which the quoting in q preserves.
        const std::string first = dir.file(std::string("first") + aux), again = first + ".again";
        const char* in = *aux ? "current_aux.json" : "current_plain.json";
        ASSERT_EQ(run(std::string("resave ") + aux + q(fixturePath(in)) + " " + q(first)).status,
                  0);
        for (const char* verb : {"resave ", "roundtrip "}) {
            ASSERT_EQ(run(verb + std::string(aux) + q(first) + " " + q(again)).status, 0);
            EXPECT_EQ(slurp(again), slurp(first)) << verb << aux;
        }
    }
    EXPECT_EQ(run("resave " + q(fixturePath("absent")) + " " + q(resaved)).status, 1);
    // The controller side reads what the pendant writes with Python's json module.
    const std::string python =
        "/usr/bin/python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); "
        "print(d[\"teach_data\"][0][\"Description\"] == \"\\ud648 \\uc704\\uce58\", "
        "len(d[\"teach_data\"]))' " +
        q(resaved);
    // The Korean text reaches Python as escapes, so the script itself stays plain ASCII. It prints
    // one line: whether the description matches, and the number of records.
    FILE* pipe = ::popen(python.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    // The result is kept and checked after the pipe is closed, since a failing ASSERT leaves the
    // test at once.
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(line), "True 8\n");
}

}  // namespace
}  // namespace pendant
