// Cost of one controller command on a kept SSH session against a connection made for each
// command, and of one small-file FTP retrieve and store on the kept connection against a
// fresh login for each. Prints median and 99th percentile in milliseconds.
//
//   pendant_host_bench [--rounds N] [--command CMD] [--servers KIND]
//                      [--ssh-port P --ftp-port P --known-hosts FILE --password PW --home DIR]
//
// Without ports it starts the virtual controller on free ports of 127.0.0.1, its SSH and FTP
// sides on the Python servers or (as root) --servers openssh, openssh-kbd or dropbear with
// vsftpd.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#ifdef PENDANT_BENCH_WITH_SIM
#include "tests/support/VirtualController.h"
#endif

using namespace pendant;

namespace {

// All three values are in milliseconds and cover only the timed calls, not the warm-up.
struct Figures {
    double median = 0, p99 = 0, mean = 0;
};

// Calls f rounds + 1 times and times each call but the first. Needs rounds >= 1: with no samples,
// the median and p99 below would index an empty vector, so main clamps both of its counts to 1. An
// exception from f passes through and ends the whole run in main's catch.
Figures measure(int rounds, const std::function<void()>& f) {
    f();  // warm-up
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    Figures r;
    // With an even count this is the upper of the two middle samples: 200 samples give ms[100],
    // the 101st smallest.
    r.median = ms[ms.size() / 2];
    // Nearest rank: 200 samples give rank 198, index 197, the third slowest. Below 100 samples the
    // rank equals the count, so p99 is simply the slowest call; 50 samples give index 49.
    r.p99 = ms[static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1];
    for (double v : ms)
        r.mean += v / static_cast<double>(ms.size());
    return r;
}

void report(const char* what, int rounds, const Figures& f) {
    std::printf("%-44s n=%-5d median %8.3f ms   p99 %8.3f ms   mean %8.3f ms\n", what, rounds,
                f.median, f.p99, f.mean);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 200;
    // Port 0 stands for "not given" and is tested twice below, first to start the virtual
    // controller and then to stop with a usage error.
    SshEndpoint ssh{"127.0.0.1", 0, {"m470usr", ""}, "", 5, 10};
    std::string home = "/home/m470usr";
    int ftpPort = 0;
    std::string command = "python /opt/m470/tools/read_position.py";
    std::string servers = "python";
    // Options are read strictly as name and value pairs. A last name without a value is dropped,
    // and an unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--servers")
            servers = v;
        else if (k == "--rounds")
            rounds = std::max(1, std::atoi(v.c_str()));
        else if (k == "--ssh-port")
            ssh.port = std::atoi(v.c_str());
        else if (k == "--ftp-port")
            ftpPort = std::atoi(v.c_str());
        else if (k == "--known-hosts")
            ssh.knownHosts = v;
        else if (k == "--password")
            ssh.account.password = v;
        else if (k == "--home")
            home = v;
        else if (k == "--command")
            command = v;
    }
#ifdef PENDANT_BENCH_WITH_SIM
    // Declared outside the if so that the controller lives until main returns; inside the block it
    // would be gone before the first connection.
    std::unique_ptr<test::VirtualController> vc;
    // The SSH port alone decides. Once the virtual controller starts, its own account, FTP port
    // and home folder replace whatever the options gave.
    if (ssh.port == 0) {
        const char* const kinds[] = {"python", "openssh", "openssh-kbd", "dropbear"};
        const auto kind = std::find(std::begin(kinds), std::end(kinds), servers);
        if (kind == std::end(kinds)) {
            std::fprintf(stderr, "--servers: python, openssh, openssh-kbd or dropbear\n");
            return 2;
        }
        // The index in kinds is cast straight to the enum ("dropbear" gives 3), so the array must
        // stay in the order of the HostServers values.
        const auto which = static_cast<test::HostServers>(kind - std::begin(kinds));
        const QString why = test::serversUnavailable(which);
        if (!why.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", servers.c_str(), why.toLocal8Bit().constData());
            return 2;
        }
        vc = std::make_unique<test::VirtualController>(test::VirtualControllerConfig{}, which);
        std::printf("servers: %s\n", test::serversName(which));
        const Settings s = vc->settings();
        ssh = SshEndpoint::user(s);
        ftpPort = s.ftpPort;
        home = vc->homeFolder().toStdString();
    }
#endif
    // Also reached when only --ssh-port was given, since the virtual controller is then not
    // started and the FTP port is still 0.
    if (ssh.port == 0 || ftpPort == 0) {
        std::fprintf(stderr, "no controller: give --ssh-port and --ftp-port\n");
        return 2;
    }
    // Built only here because the account, FTP port and timeout may have been replaced by the
    // virtual controller's settings above.
    const FtpEndpoint ftp{"127.0.0.1", ftpPort, ssh.account, ssh.connectTimeout, 10};

    try {
        SshSession kept;
        kept.connect(ssh);
        std::printf("SSH command: %s\n", command.c_str());
        // The connect above stays outside the figures, so this is the cost of exec alone on a
        // session already in use.
        report("SSH command, kept session", rounds, measure(rounds, [&] { kept.exec(command); }));
        // Connecting each time is slower, so a quarter of the rounds is run: 200 gives 50, and 3
        // gives 0, raised to 1.
        const int freshRounds = std::max(1, rounds / 4);
        // The session is local to the lambda, so connecting, running the command and destroying
        // the session all fall inside the timed call.
        report("SSH command, fresh connection each", freshRounds, measure(freshRounds, [&] {
                   SshSession s;
                   s.connect(ssh);
                   s.exec(command);
               }));

        const std::string local = "bench_teach_file";
        const std::string remote = "bench_teach_file";
        {
            // The inner scope closes the stream, which flushes the 4096 bytes to disk before store
            // reads the file.
            std::ofstream out(local, std::ios::binary);
            out << std::string(4096, 'x');
        }
        FtpClient f(ftp);
        f.connect(home);
        // This untimed store puts the file in place for the retrieves. They write to a separate
        // ".got" file, so the source of the later stores is left alone.
        f.store(local, remote);
        std::printf("FTP file: 4096 bytes in %s\n", home.c_str());
        report("FTP retrieve, kept connection", rounds,
               measure(rounds, [&] { f.retrieve(remote, local + ".got"); }));
        report("FTP store, kept connection", rounds,
               measure(rounds, [&] { f.store(local, remote); }));
        report("FTP retrieve, fresh login each", freshRounds, measure(freshRounds, [&] {
                   FtpClient g(ftp);
                   g.connect(home);
                   g.retrieve(remote, local + ".got");
               }));
        report("FTP store, fresh login each", freshRounds, measure(freshRounds, [&] {
                   FtpClient g(ftp);
                   g.connect(home);
                   g.store(local, remote);
               }));
        // Clean-up goes through the kept client, which stays in scope during the fresh logins; the
        // local files are removed after it.
        f.remove(remote);
        std::remove(local.c_str());
        std::remove((local + ".got").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
