#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "base/Secrets.h"

namespace pendant {
namespace {

// The wait status of a child that aborts in `dir` with core files allowed, after marking
// itself or not. A protected child that is still dumpable exits 9 instead.
int abortInChild(bool protect, const QString& dir) {
    const std::string folder = dir.toStdString();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(8);
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        if (protect && (!keepSecretsOutOfCoreFiles() || ::prctl(PR_GET_DUMPABLE) != 0))
            ::_exit(9);
        std::abort();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(Secrets, AnAbortAfterThePasswordsAreHeldLeavesNoCoreFile) {
    QTemporaryDir control;
    const int plain = abortInChild(false, control.path());
    ASSERT_TRUE(WIFSIGNALED(plain));
    if (!WCOREDUMP(plain))
        GTEST_SKIP() << "this machine writes no core file for an abort (core_pattern, limits)";

    QTemporaryDir dir;
    const int status = abortInChild(true, dir.path());
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_FALSE(WCOREDUMP(status));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace pendant
