"""The virtual controller's side of exec_client.py: runs the commands that a real SSH server
(OpenSSH, Dropbear) receives, through the same played shell and SCP as the Python server.

The account is the one the connecting process runs as (SO_PEERCRED), never a name it sends.
A channel adapter gives the SSH server's exec code the few channel calls it makes.
"""

import json
import os
import pwd
import signal
import socket
import struct
import sys
import threading


def _ppid(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return 0


def connection_of(pid, server_pid):
    """The server's per-connection process above `pid` (a child of the listener), or 0."""
    while pid > 1:
        parent = _ppid(pid)
        if parent == server_pid:
            return pid
        pid = parent
    return 0


class _Transport:
    def __init__(self, channel):
        self.channel = channel

    def is_active(self):
        return not self.channel.closed

    def close(self):
        # The whole SSH connection, as when a real controller drops it.
        if self.channel.connection:
            try:
                os.kill(self.channel.connection, signal.SIGTERM)
            except OSError:
                pass
        self.channel.close()


class BridgeChannel:
    """What SshServer.exec_command and the SCP code use of a paramiko channel."""

    def __init__(self, sock, connection):
        self.sock = sock
        self.connection = connection
        self.closed = False
        self._in = b""
        self._eof = False
        self._cv = threading.Condition()
        self._send_lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True, name="ssh-bridge-in").start()

    def _read(self):
        buf = b""
        try:
            while True:
                data = self.sock.recv(65536)
                if not data:
                    break
                buf += data
                while len(buf) >= 5:
                    size = struct.unpack(">I", buf[1:5])[0]
                    if len(buf) < 5 + size:
                        break
                    kind, body, buf = buf[:1], buf[5:5 + size], buf[5 + size:]
                    with self._cv:
                        if kind == b"i":
                            self._in += body
                        elif kind == b"e":
                            self._eof = True
                        self._cv.notify_all()
        except OSError:
            pass
        with self._cv:
            self._eof = True
            self.closed = True
            self._cv.notify_all()

    def _send(self, kind, data):
        if self.closed:
            raise OSError("the SSH channel is closed")
        with self._send_lock:
            self.sock.sendall(kind + struct.pack(">I", len(data)) + data)

    def sendall(self, data):
        self._send(b"o", data)

    def sendall_stderr(self, data):
        self._send(b"r", data)

    def send_exit_status(self, status):
        self._send(b"x", struct.pack(">i", int(status)))

    def recv_ready(self):
        with self._cv:
            return bool(self._in)

    def recv(self, n):
        with self._cv:
            while not self._in and not self._eof:
                self._cv.wait(0.5)
            out, self._in = self._in[:n], self._in[n:]
            return out

    def shutdown_write(self):
        pass

    def close(self):
        self.closed = True
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def get_transport(self):
        return _Transport(self)


class _Caller:
    def __init__(self, conn_id, user):
        self.conn_id = conn_id
        self.user = user


class ExecBridge:
    """Unix socket server in `folder`, for the accounts of the virtual controller only."""

    def __init__(self, vc, path, server_pid):
        self.vc = vc
        self.path = path
        self.server_pid = server_pid  # the SSH server's listener, for connection ids
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        os.chmod(path, 0o666)  # who may use it is checked per connection
        self.sock.listen(32)
        self.sock.settimeout(0.2)
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._accept, daemon=True, name="ssh-bridge")
        self.thread.start()

    def _accept(self):
        while not self.stopping.is_set():
            try:
                client, _ = self.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            threading.Thread(target=self._serve, args=(client,), daemon=True,
                             name="ssh-bridge-cmd").start()

    def _serve(self, client):
        try:
            cred = client.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED,
                                     struct.calcsize("3i"))
            pid, uid, _ = struct.unpack("3i", cred)
            user = pwd.getpwuid(uid).pw_name
            if user not in (self.vc.user_name, self.vc.root_name):
                client.close()
                return
            head = b""
            while not head.endswith(b"\n"):
                data = client.recv(1)
                if not data:
                    client.close()
                    return
                head += data
                if len(head) > 65536:
                    client.close()
                    return
            command = json.loads(head.decode("utf-8"))["command"]
        except (OSError, KeyError, ValueError) as e:
            print(f"ssh bridge: refused a caller: {e!r}", file=sys.stderr, flush=True)
            client.close()
            return
        conn = connection_of(pid, self.server_pid)
        channel = BridgeChannel(client, conn)
        if command:
            self.vc.ssh.exec_command(_Caller(conn, user), channel, command)
        else:
            # A shell request: the server's forced command runs with no command given.
            self.vc.ssh.shell_session(_Caller(conn, user), channel)
        channel.close()

    def stop(self):
        self.stopping.set()
        try:
            self.sock.close()
        except OSError:
            pass
