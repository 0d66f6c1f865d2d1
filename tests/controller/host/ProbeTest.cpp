/*
 * Prints what the virtual controller answers to several spellings of the scp command, using libssh
 * directly. It checks nothing: the output is there to be read.
 */
#include <gtest/gtest.h>
#include <libssh/libssh.h>
#include <iostream>
#include "controller/host/SshSession.h"
#include "tests/support/VirtualController.h"
using namespace pendant;
TEST(Probe, Dump) {
  test::VirtualController vc;
  const auto& st = vc.settings();
  for (const char* cmd : {"scp -t /tmp/x", "scp -p -t /tmp/x", "scp -t '/tmp/x'", "scp -tp /tmp/x", "scp -f /opt/m470/version", "scp -p -f /opt/m470/version", "scp -f '/opt/m470/version'"}) {
    ssh_session s = ssh_new(); unsigned port = st.sshPort;
    ssh_options_set(s, SSH_OPTIONS_HOST, "127.0.0.1"); ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_USER, "root"); ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, st.knownHosts.c_str());
    ssh_connect(s); ssh_userauth_password(s, nullptr, st.root.password.c_str());
    ssh_channel c = ssh_channel_new(s); ssh_channel_open_session(c); ssh_channel_request_exec(c, cmd);
    // With -f the remote scp sends only after a zero byte from the receiver; the empty literal
    // supplies that byte.
    if (std::string(cmd).find(" -f") != std::string::npos) ssh_channel_write(c, "", 1);
    char buf[200]; int n = ssh_channel_read_timeout(c, buf, sizeof buf, 0, 1500);
    // The fifth argument 1 selects stderr, read into the second half of the buffer.
    int e = ssh_channel_read_timeout(c, buf + 100, 99, 1, 200);
    // In scp a first byte of 0 means accepted, 1 or 2 an error.
    std::cout << cmd << " -> n=" << n << " first=" << (n > 0 ? int(buf[0]) : -1) << " text=" << (n > 0 ? std::string(buf, n) : "") << " err=" << (e > 0 ? std::string(buf + 100, e) : "") << "\n";
    ssh_channel_close(c); ssh_channel_free(c); ssh_disconnect(s); ssh_free(s);
  }
}
