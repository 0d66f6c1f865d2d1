"""SSH server (paramiko): password log-in for the user and the root account, command
execution through the played shell, SCP in both directions and SFTP."""

import hmac
import os
import shlex
import socket
import sys
import threading
import time

import paramiko

from .fsroot import PathDenied
from .sftp_server import make_sftp_interface
from .shell import POSITION_SCRIPT, Result, Shell, runs_position_script

KEY_FILE = "etc/ssh/ssh_host_ecdsa_key"


def load_host_key(state_dir):
    path = os.path.join(state_dir, KEY_FILE)
    if os.path.exists(path):
        return paramiko.ECDSAKey(filename=path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    key = paramiko.ECDSAKey.generate(bits=256)
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.close(fd)
    key.write_private_key_file(tmp)
    os.replace(tmp, path)
    return key


def write_known_hosts(state_dir, key, port):
    path = os.path.join(state_dir, "known_hosts")
    host = "127.0.0.1" if port == 22 else f"[127.0.0.1]:{port}"
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(f"{host} {key.get_name()} {key.get_base64()}\n")
    os.replace(tmp, path)
    return os.path.abspath(path)


class _Server(paramiko.ServerInterface):
    def __init__(self, owner, conn_id):
        self.owner = owner
        self.conn_id = conn_id
        self.user = None
        self.pending = []
        self.pending_lock = threading.Lock()

    def get_allowed_auths(self, username):
        return {"password": "password", "keyboard-interactive": "keyboard-interactive",
                "both": "password,keyboard-interactive"}[self.owner.vc.cfg.get("ssh", "auth")]

    def check_auth_password(self, username, password):
        if "password" not in self.get_allowed_auths(username):
            return paramiko.AUTH_FAILED
        return self._check(username, password)

    # Keyboard-interactive as a PAM server asks: one hidden "Password: " prompt.
    def check_auth_interactive(self, username, submethods):
        if "keyboard-interactive" not in self.get_allowed_auths(username):
            return paramiko.AUTH_FAILED
        self.asking = username
        return paramiko.server.InteractiveQuery("", "", ("Password: ", False))

    def check_auth_interactive_response(self, responses):
        if len(responses) != 1:
            return paramiko.AUTH_FAILED
        return self._check(getattr(self, "asking", None), responses[0])

    def _check(self, username, password):
        vc = self.owner.vc
        accounts = {vc.user_name: vc.user_password, vc.root_name: vc.root_password}
        expected = accounts.get(username)
        ok = expected is not None and hmac.compare_digest(
            expected.encode("utf-8"), password.encode("utf-8"))
        if ok and vc.faults.take(("ssh_auth",)):
            ok = False
        vc.journal.add("ssh", event="auth", conn=self.conn_id, user=username, ok=ok)
        if ok:
            self.user = username
            return paramiko.AUTH_SUCCESSFUL
        return paramiko.AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        if kind == "session":
            return paramiko.OPEN_SUCCEEDED
        return paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED

    def check_channel_pty_request(self, *args):
        return True

    def check_channel_env_request(self, *args):
        return True

    def check_channel_exec_request(self, channel, command):
        try:
            text = command.decode("utf-8")
        except UnicodeDecodeError:
            return False
        acked = threading.Event()
        with self.pending_lock:
            self.pending.append(acked)
        t = threading.Thread(target=self._exec_after_ack, args=(acked, channel, text),
                             daemon=True, name="ssh-exec")
        t.start()
        return True

    def _exec_after_ack(self, acked, channel, text):
        # The exec request's reply goes out after this check returns; output and close must
        # not overtake it.
        acked.wait(2.0)
        self.owner.exec_command(self, channel, text)

    def check_channel_shell_request(self, channel):
        acked = threading.Event()
        with self.pending_lock:
            self.pending.append(acked)

        def run():
            acked.wait(2.0)
            self.owner.shell_session(self, channel)

        threading.Thread(target=run, daemon=True, name="ssh-shell").start()
        return True

    def hook(self, transport):
        original = transport._send_user_message

        def send_and_release(data):
            original(data)
            if threading.current_thread() is transport:
                with self.pending_lock:
                    waiting, self.pending = self.pending, []
                for e in waiting:
                    e.set()

        transport._send_user_message = send_and_release


class SshServer:
    def __init__(self, vc):
        self.vc = vc
        self.key = None
        self.sock = None
        self.thread = None
        self.transports = set()
        self.lock = threading.Lock()
        self.stopping = threading.Event()
        self.next_conn = 1
        self.sftp_interface = make_sftp_interface(vc)

    def start(self, host, port):
        self.key = load_host_key(self.vc.fs.root)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((host, port))
        self.sock.listen(32)
        self.sock.settimeout(0.2)
        self.thread = threading.Thread(target=self._accept, name="ssh", daemon=True)
        self.thread.start()
        return self.sock.getsockname()[1]

    def _accept(self):
        while not self.stopping.is_set():
            try:
                client, _ = self.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            client.settimeout(None)
            # Small exec replies must not wait for delayed acknowledgements.
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self._session, args=(client,), daemon=True,
                             name="ssh-conn").start()

    def _session(self, client):
        with self.lock:
            conn_id = self.next_conn
            self.next_conn += 1
        transport = paramiko.Transport(client)
        transport.add_server_key(self.key)
        transport.set_subsystem_handler("sftp", paramiko.SFTPServer, self.sftp_interface)
        with self.lock:
            self.transports.add(transport)
        server = _Server(self, conn_id)
        server.hook(transport)
        try:
            transport.start_server(server=server)
            while transport.is_active() and not self.stopping.is_set():
                time.sleep(0.1)
        except (paramiko.SSHException, EOFError, OSError):
            pass
        finally:
            with self.lock:
                self.transports.discard(transport)
            transport.close()

    def drop_all(self):
        with self.lock:
            ts = list(self.transports)
        for t in ts:
            t.close()

    def stop(self):
        self.stopping.set()
        self.drop_all()
        if self.sock:
            self.sock.close()

    # ---- one exec request --------------------------------------------------------------

    def exec_command(self, server, channel, command):
        vc = self.vc
        entry = vc.journal.add("ssh", conn=server.conn_id, user=server.user, command=command)
        try:
            if vc.faults.take(("ssh_drop",), command=command):
                vc.journal.update(entry, fault="ssh_drop")
                channel.get_transport().close()
                return
            delay = vc.faults.take(("ssh_delay",), command=command)
            if delay:
                # A stalled controller: the command runs only after the pause.
                vc.journal.update(entry, fault="ssh_delay")
                self.stopping.wait(float(delay["seconds"]))
            fail = vc.faults.take(("ssh_fail",), command=command)
            if fail:
                vc.journal.update(entry, fault="ssh_fail")
                self._finish(channel, fail["stdout"], fail["stderr"] + "\n", fail["exit"])
                vc.journal.update(entry, exit=fail["exit"])
                return
            argv0 = command.strip().split(" ", 1)[0]
            if argv0 == "scp":
                status = self._scp(server, channel, command, entry)
                vc.journal.update(entry, exit=status)
                return
            shell = Shell(vc, server.user)
            result = shell.run_line(command)
            out = result.out
            if POSITION_SCRIPT in command:
                f = vc.faults.take(("status_line",))
                if f:
                    vc.journal.update(entry, fault="status_line")
                    out = f["text"] + "\n"
            vc.journal.update(entry, exit=result.status)
            if result.keep_open:
                channel.sendall(out.encode("utf-8"))
                # Like the real script: the end of its input does not end it, only the
                # session's end does.
                while not channel.closed and channel.get_transport().is_active() \
                        and not self.stopping.is_set():
                    if channel.recv_ready():
                        channel.recv(4096)
                    time.sleep(0.05)
                vc.journal.update(entry, ended=time.time())
                self._finish(channel, "", "", 0)
                return
            self._finish(channel, out, result.err, result.status)
        except (OSError, EOFError, paramiko.SSHException):
            pass
        except Exception as e:  # a fault of the sim itself: answer, never hang the client
            print(f"ssh command {command!r} failed inside the sim: {e!r}", file=sys.stderr,
                  flush=True)
            self._finish(channel, "", f"internal error: {e}\n", 1)

    # ---- a shell reading its commands from the channel ----------------------------------

    def shell_session(self, server, channel):
        """The account's shell with no terminal, as sshd starts it for a shell request: it
        reads command lines from its input and runs each once it is whole, with what it
        prints sent as it ends; the end of the input ends the shell with the last status.
        Each line is journaled as a command (with "shell": true) and meets the faults that
        act on commands as an exec request of that line would; "exit" is the status of the
        line's first command."""
        shell = Shell(self.vc, server.user)
        buf = b""
        try:
            while not self.stopping.is_set():
                data = channel.recv(65536)
                if not data:
                    break
                buf += data
                while b"\n" in buf:
                    raw, buf = buf.split(b"\n", 1)
                    if not self._shell_line(server, channel, shell,
                                            raw.decode("utf-8", "replace")):
                        return
            self._finish(channel, "", "", shell.status)
        except (OSError, EOFError, paramiko.SSHException):
            pass

    def _shell_line(self, server, channel, shell, line):
        vc = self.vc
        if not line.strip():
            return True
        entry = vc.journal.add("ssh", conn=server.conn_id, user=server.user, command=line,
                               shell=True)
        if vc.faults.take(("ssh_drop",), command=line):
            vc.journal.update(entry, fault="ssh_drop")
            channel.get_transport().close()
            return False
        delay = vc.faults.take(("ssh_delay",), command=line)
        if delay:
            vc.journal.update(entry, fault="ssh_delay")
            self.stopping.wait(float(delay["seconds"]))
        first = None
        fail = vc.faults.take(("ssh_fail",), command=line)
        if fail:
            vc.journal.update(entry, fault="ssh_fail")
            first = Result(fail["stdout"], fail["stderr"] + "\n", fail["exit"])
        elif runs_position_script(shell, line):
            f = vc.faults.take(("status_line",))
            if f:
                vc.journal.update(entry, fault="status_line")
                first = Result(f["text"] + "\n")
        try:
            result = shell.run_line(line, first)
        except Exception as e:  # a fault of the sim itself: answer, never hang the client
            print(f"ssh shell line {line!r} failed inside the sim: {e!r}", file=sys.stderr,
                  flush=True)
            result = Result(err=f"internal error: {e}\n", status=1)
            result.first_status = 1
        vc.journal.update(entry, exit=result.first_status)
        if result.out:
            channel.sendall(result.out.encode("utf-8"))
        if result.err:
            channel.sendall_stderr(result.err.encode("utf-8"))
        return True

    @staticmethod
    def _finish(channel, out, err, status):
        try:
            if out:
                channel.sendall(out.encode("utf-8"))
            if err:
                channel.sendall_stderr(err.encode("utf-8"))
            channel.send_exit_status(status)
            channel.shutdown_write()
            channel.close()
        except (OSError, EOFError, paramiko.SSHException):
            pass

    # ---- SCP ---------------------------------------------------------------------------

    def _scp(self, server, channel, command, entry):
        try:
            argv = shlex.split(command)
        except ValueError:
            self._finish(channel, "", "scp: bad command line\n", 1)
            return 1
        opts = set()
        paths = []
        for a in argv[1:]:
            if a.startswith("-") and not paths:
                opts.update(a[1:])
            else:
                paths.append(a)
        shell = Shell(self.vc, server.user)
        if len(paths) != 1 or ("t" in opts) == ("f" in opts):
            self._finish(channel, "", "usage: scp -t|-f PATH\n", 1)
            return 1
        try:
            real = shell.real(paths[0])
        except PathDenied:
            channel.sendall(b"\x01scp: " + paths[0].encode() + b": Permission denied\n")
            self._finish(channel, "", "", 1)
            return 1
        if "t" in opts:
            self.vc.journal.update(entry, scp="upload")
            status = _scp_sink(channel, real, "d" in opts or "r" in opts, entry, shell)
        else:
            self.vc.journal.update(entry, scp="download")
            status = _scp_source(channel, real, paths[0], "p" in opts, entry, self.vc.journal)
        self._finish(channel, "", "", status)
        return status


class _Reader:
    def __init__(self, channel):
        self.channel = channel
        self.buf = b""

    def _fill(self):
        data = self.channel.recv(65536)
        if not data:
            raise EOFError
        self.buf += data

    def line(self):
        while b"\n" not in self.buf:
            self._fill()
        i = self.buf.index(b"\n")
        out, self.buf = self.buf[:i], self.buf[i + 1:]
        return out.decode("utf-8", "replace")

    def exact(self, n):
        while len(self.buf) < n:
            self._fill()
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def byte(self):
        return self.exact(1)

    def at_eof(self):
        if self.buf:
            return False
        try:
            self._fill()
            return False
        except EOFError:
            return True


def _scp_sink(channel, target, target_is_dir, entry, shell):
    """Receives files from the client into `target` (a file, or a folder for -d/-r)."""
    r = _Reader(channel)
    channel.sendall(b"\0")
    times = None
    dirs = [target]
    files = []
    try:
        while not r.at_eof():
            head = r.line()
            if not head:
                continue
            kind = head[0]
            if kind == "T":
                parts = head[1:].split()
                times = (int(parts[2]), int(parts[0]))
                channel.sendall(b"\0")
            elif kind == "C" or kind == "D":
                mode_s, size_s, name = head[1:].split(" ", 2)
                if "/" in name or name in ("", ".", ".."):
                    channel.sendall(b"\x02scp: invalid file name\n")
                    return 1
                base = dirs[-1]
                dest = os.path.join(base, name) if (os.path.isdir(base) or len(dirs) > 1) \
                    else base
                if kind == "D":
                    os.makedirs(dest, exist_ok=True)
                    dirs.append(dest)
                    channel.sendall(b"\0")
                    times = None
                    continue
                if not os.path.isdir(os.path.dirname(dest)):
                    channel.sendall(b"\x01scp: " + dest.encode() + b": No such file or directory\n")
                    return 1
                channel.sendall(b"\0")
                data = r.exact(int(size_s))
                r.byte()
                with open(dest, "wb") as f:
                    f.write(data)
                os.chmod(dest, int(mode_s, 8) & 0o7777)
                if times:
                    os.utime(dest, times)
                files.append(shell.fs.virtual(dest))
                times = None
                channel.sendall(b"\0")
            elif kind == "E":
                if len(dirs) > 1:
                    dirs.pop()
                channel.sendall(b"\0")
            elif kind in "\x01\x02":
                return 1
            else:
                channel.sendall(b"\x02scp: protocol error\n")
                return 1
    except (EOFError, ValueError, OSError):
        pass
    shell.vc.journal.update(entry, files=files)
    return 0


def _scp_source(channel, real, shown, keep_times, entry, journal):
    r = _Reader(channel)
    try:
        if r.byte() != b"\0":
            return 1
        if not os.path.isfile(real):
            channel.sendall(b"\x01scp: " + shown.encode() + b": No such file or directory\n")
            return 1
        st = os.stat(real)
        if keep_times:
            channel.sendall(f"T{int(st.st_mtime)} 0 {int(st.st_atime)} 0\n".encode())
            if r.byte() != b"\0":
                return 1
        with open(real, "rb") as f:
            data = f.read()
        name = os.path.basename(real)
        channel.sendall(f"C{st.st_mode & 0o777:04o} {len(data)} {name}\n".encode())
        if r.byte() != b"\0":
            return 1
        channel.sendall(data + b"\0")
        if r.byte() != b"\0":
            return 1
        journal.update(entry, files=[shown])
        return 0
    except (EOFError, OSError):
        return 1
