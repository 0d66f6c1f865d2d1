/*
 * Runs a libssh server on a background thread, so that a client can be tested against a peer that
 * goes quiet after accepting its command. The constructor listens and fixes the port and the host
 * key line before the thread starts; the thread then serves one connection until the client
 * leaves. The destructor waits for that thread, so a connected client has to disconnect before the
 * server object is destroyed.
 */
#pragma once

#include <libssh/libssh.h>
#include <libssh/server.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>
#include <thread>

namespace pendant::test {

// An SSH server on 127.0.0.1 for one connection that logs in any password and accepts
// every command but never answers one: no output, no exit status, no end. Its known-hosts
// line is knownHostsLine().
class SilentSshServer {
  public:
    SilentSshServer() {
        ssh_key key = nullptr;
        ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key);
        char* b64 = nullptr;
        ssh_pki_export_pubkey_base64(key, &b64);
        const std::string blob = b64 != nullptr ? b64 : "";
        ssh_string_free_char(b64);

        bind_ = ssh_bind_new();
        // Port 0 lets the system choose a free port; getsockname reads the chosen number back once
        // the socket is bound.
        unsigned int any = 0;
        ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
        ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_BINDPORT, &any);
        ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_IMPORT_KEY, key);  // takes the key
        ssh_bind_listen(bind_);
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(ssh_bind_get_fd(bind_), reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        line_ = "[127.0.0.1]:" + std::to_string(port_) + " ssh-ed25519 " + blob + "\n";
        // Started last because serve() uses bind_; port_ and line_ are not written after this, so
        // the test thread can read them without a lock.
        thread_ = std::thread([this] { serve(); });
    }
    ~SilentSshServer() {
        // bind_ may be freed only after the join, since serve() polls and accepts on it. If no
        // client ever connects, the join lasts until the ten-second poll limit runs out.
        thread_.join();
        ssh_bind_free(bind_);
    }
    SilentSshServer(const SilentSshServer&) = delete;
    SilentSshServer& operator=(const SilentSshServer&) = delete;

    int port() const { return port_; }
    const std::string& knownHostsLine() const { return line_; }

  private:
    void serve() {
        pollfd p{ssh_bind_get_fd(bind_), POLLIN, 0};
        // Without this limit ssh_bind_accept would block for as long as no client came, and the
        // destructor's join with it.
        if (::poll(&p, 1, 10000) != 1)
            return;
        ssh_session s = ssh_new();
        if (ssh_bind_accept(bind_, s) != SSH_OK || ssh_handle_key_exchange(s) != SSH_OK) {
            ssh_free(s);
            return;
        }
        // Ends when the client disconnects.
        while (ssh_message m = ssh_message_get(s)) {
            const int type = ssh_message_type(m), sub = ssh_message_subtype(m);
            if (type == SSH_REQUEST_AUTH && sub == SSH_AUTH_METHOD_PASSWORD) {
                ssh_message_auth_reply_success(m, 0);
            } else if (type == SSH_REQUEST_AUTH) {
                // A client often asks with the method "none" first to learn what is on offer; the
                // refusal names password as the one to use.
                ssh_message_auth_set_methods(m, SSH_AUTH_METHOD_PASSWORD);
                ssh_message_reply_default(m);
            } else if (type == SSH_REQUEST_CHANNEL_OPEN && sub == SSH_CHANNEL_SESSION) {
                ssh_message_channel_request_open_reply_accept(m);
            } else if (type == SSH_REQUEST_CHANNEL && sub == SSH_CHANNEL_REQUEST_EXEC) {
                // Success here means only that the command was accepted. Nothing follows on the
                // channel, so the client waits until it gives up by itself.
                ssh_message_channel_request_reply_success(m);
            } else {
                ssh_message_reply_default(m);
            }
            ssh_message_free(m);
        }
        ssh_disconnect(s);
        ssh_free(s);
    }

    ssh_bind bind_ = nullptr;
    int port_ = 0;
    std::string line_;
    std::thread thread_;
};

}  // namespace pendant::test
