/*
 * Checks how values become shell words and command lines, first by comparing text and then by
 * running the result through a real shell. The expected form wraps a value in single quotes, where
 * the shell takes other characters literally, so the single quote itself is the one character that
 * needs extra work.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controller/host/ShellQuote.h"

namespace pendant {
namespace {

struct QuoteCase {
    const char* value;
    const char* quoted;
};

TEST(ShellQuote, WritesOneSingleQuotedWord) {
    // A quote inside the value closes the word, adds an escaped quote and opens the word again:
    // it's.py becomes 'it' then \' then 's.py'.
    const QuoteCase cases[] = {
        {"pick", "'pick'"},           {"", "''"},
        {"it's.py", "'it'\\''s.py'"}, {"a;touch x.py", "'a;touch x.py'"},
        {"''", "''\\'''\\'''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shellQuote(c.value), c.quoted) << c.value;
}

// The real test of quoting: a POSIX shell must hand the value back as exactly one argument
// and run nothing else.
TEST(ShellQuote, ShellReadsBackExactlyOneArgument) {
    const std::string values[] = {
        "a;touch x.py",
        "it's.py",
        "$(echo no)",
        "`echo no`",
        "a b  c",
        "",
        "-n",
        "\"q\"",
        "back\\slash",
        "*",
        "x\ny",
        "1.0.4'; rm -rf /tmp/z; '",
        "127.0.0.1 && echo no",
        "$HOME",
        "!x",
        "a|b>c<d&",
    };
    for (const auto& v : values) {
        // printf reuses its format for surplus arguments, so a value that fell apart would show: a
        // b as two words would print a|bend| instead of a b|end.
        const std::string cmd = shellCommand("printf '%s|%s'", {v, "end"});
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << cmd;
        EXPECT_EQ(out, v + "|end") << cmd;
    }
}

TEST(ShellQuote, CommandKeepsProgramAsWritten) {
    EXPECT_EQ(shellCommand("python /opt/m470/tools/preprocessor.py", {"pick"}),
              "python /opt/m470/tools/preprocessor.py 'pick'");
    EXPECT_EQ(shellCommand("ls", {}), "ls");
}

}  // namespace
}  // namespace pendant
