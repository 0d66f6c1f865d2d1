"""The controller's SSH and FTP sides on Debian's own servers instead of the Python ones.

    [servers] ssh = openssh | openssh-kbd | dropbear, ftp = vsftpd   (python: the default)

A real controller runs standard servers; this plays them on 127.0.0.1 with what a test can
throw away afterwards: the two accounts of the settings file are made as system accounts
for the run (refused if such an account exists already) and removed at the end, each
server gets a configuration, host key and folder of its own in a runtime folder, and
nothing of the machine's own server set-up is read or changed. Needs root.

- OpenSSH: /usr/sbin/sshd -D -f OWN_CONFIG; "openssh" takes passwords, "openssh-kbd" only
  keyboard-interactive through PAM (password login refused, as some controllers do).
- Dropbear: dropbear -F (Debian's dropbear-bin), passwords.
- Every SSH command goes, as the logged-in account, through exec_client.py to the virtual
  controller (exec_bridge.py), which plays the controller's commands as its Python server
  does. The SSH transport, log-in, channels and exit statuses are the real server's.
- vsftpd: local accounts, chrooted into the state folder (so /etc/mcs/... and the home
  resolve there as on the controller), passive mode on 127.0.0.1, idle limit
  [ftp] idle_timeout. Its protocol log feeds the journal (LOGIN and each command).
"""

import ctypes
import os
import pwd
import re
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import threading
import time

from .exec_bridge import ExecBridge, _ppid

HOST = "127.0.0.1"
MARK = "pendant virtual controller, pid "  # the accounts' comment field
SSH_KINDS = ("openssh", "openssh-kbd", "dropbear")
FTP_KINDS = ("vsftpd",)
PROGRAMS = {"openssh": "/usr/sbin/sshd", "openssh-kbd": "/usr/sbin/sshd",
            "dropbear": "/usr/sbin/dropbear", "vsftpd": "/usr/sbin/vsftpd"}
PACKAGES = {"openssh": "openssh-server", "openssh-kbd": "openssh-server",
            "dropbear": "dropbear-bin", "vsftpd": "vsftpd"}


class RealServerError(Exception):
    pass


def unavailable(kinds):
    """Why these servers cannot run here, or None."""
    if os.geteuid() != 0:
        return "real servers need root (they make throwaway accounts)"
    for k in kinds:
        if not os.access(PROGRAMS[k], os.X_OK):
            return f"{PROGRAMS[k]} is missing (Debian package {PACKAGES[k]})"
    for tool in ("/usr/sbin/useradd", "/usr/sbin/userdel", "/usr/sbin/chpasswd"):
        if not os.access(tool, os.X_OK):
            return f"{tool} is missing"
    return None


def _die_with_us():
    # A server started here must not outlive the virtual controller, however it ends.
    try:
        ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def _free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((HOST, 0))
    port = s.getsockname()[1]
    s.close()
    return port


def _descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            children.setdefault(_ppid(int(entry)), []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        for c in children.get(p, []):
            out.append(c)
            todo.append(c)
    return out


def _alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def remove_stale_accounts():
    """Accounts an earlier run left when it was killed: its process is gone."""
    for p in pwd.getpwall():
        if p.pw_gecos.startswith(MARK):
            try:
                pid = int(p.pw_gecos[len(MARK):])
            except ValueError:
                continue
            if not _alive(pid):
                subprocess.run(["/usr/sbin/userdel", p.pw_name], capture_output=True)


class _EndedAtStart(RealServerError):
    """The server quit before it listened: most often its port, free a moment before, was
    taken meanwhile by another program's connection (vsftpd then ends silently)."""


# A port found free can be taken before the server binds it: a few new ports, then give up.
_START_ATTEMPTS = 5


class RealServers:
    def __init__(self, vc, ssh_kind, ftp_kind):
        self.vc = vc
        self.ssh_kind = ssh_kind if ssh_kind in SSH_KINDS else None
        self.ftp_kind = ftp_kind if ftp_kind in FTP_KINDS else None
        self.accounts = []
        self.procs = {}
        self.bridge = None
        self.run_dir = None
        self.ports = {}
        self.known_hosts_line = None
        self.stopping = threading.Event()
        self._logs = []
        self._log_lock = threading.Lock()
        self._follower = None

    # ---- start ---------------------------------------------------------------------------

    def start(self):
        why = unavailable([k for k in (self.ssh_kind, self.ftp_kind) if k])
        if why:
            raise RealServerError(why)
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        self.run_dir = tempfile.mkdtemp(prefix="vc-real-")
        os.chmod(self.run_dir, 0o711)  # the accounts reach the client script and the socket
        empty = os.path.join(self.run_dir, "empty")
        os.mkdir(empty, 0o755)
        self._make_accounts(empty)
        self._check_state_reachable()
        if self.ftp_kind:
            self._start_vsftpd(empty)
        if self.ssh_kind:
            self._start_ssh()

    def _make_accounts(self, home):
        remove_stale_accounts()
        vc = self.vc
        for name, password in ((vc.user_name, vc.user_password),
                               (vc.root_name, vc.root_password)):
            try:
                pwd.getpwnam(name)
                raise RealServerError(f"the account {name} exists already on this machine; "
                                      "real servers make their own and touch no other")
            except KeyError:
                pass
            r = subprocess.run(["/usr/sbin/useradd", "-M", "-N", "-d", home, "-s", "/bin/sh",
                                "-c", MARK + str(os.getpid()), name],
                               capture_output=True, text=True)
            if r.returncode != 0:
                raise RealServerError(f"useradd {name}: {r.stderr.strip()}")
            self.accounts.append(name)
            r = subprocess.run(["/usr/sbin/chpasswd"], input=f"{name}:{password}\n",
                               capture_output=True, text=True)
            if r.returncode != 0:
                raise RealServerError(f"chpasswd {name}: {r.stderr.strip()}")
        user = pwd.getpwnam(vc.user_name)
        vc.fs.home_owner = (user.pw_uid, user.pw_gid)
        home_real = vc.fs.real(vc.fs.user_home)
        for dirpath, dirnames, filenames in os.walk(home_real):
            for n in [dirpath] + [os.path.join(dirpath, f) for f in dirnames + filenames]:
                os.lchown(n, user.pw_uid, user.pw_gid)

    def _check_state_reachable(self):
        # vsftpd changes into the state folder as the user account.
        path = self.vc.fs.root
        while path != "/":
            path = os.path.dirname(path)
            if not os.stat(path).st_mode & stat.S_IXOTH:
                raise RealServerError(f"{path} is not searchable by other accounts (chmod o+x), "
                                      "so the FTP account cannot reach the state folder")

    def _wait_listening(self, port, proc, name, log):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                raise _EndedAtStart(f"{name} ended at start (status {proc.returncode}): "
                                    f"{self._tail(log)}")
            try:
                with socket.create_connection((HOST, port), timeout=0.5) as s:
                    s.settimeout(2)
                    if s.recv(64):
                        return
            except OSError:
                time.sleep(0.05)
        raise RealServerError(f"{name} did not listen on {port}: {self._tail(log)}")

    @staticmethod
    def _tail(path):
        try:
            with open(path, errors="replace") as f:
                return f.read()[-2000:].strip()
        except OSError:
            return ""

    def _spawn(self, name, argv, log):
        out = open(log, "ab")
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, preexec_fn=_die_with_us)
        out.close()
        self.procs[name] = proc
        return proc

    def _start_vsftpd(self, empty):
        for attempt in range(_START_ATTEMPTS):
            try:
                return self._start_vsftpd_on(_free_port(), empty)
            except _EndedAtStart:
                if attempt == _START_ATTEMPTS - 1:
                    raise

    def _start_vsftpd_on(self, port, empty):
        cfg = self.vc.cfg
        idle = max(1, int(-(-cfg.getfloat("ftp", "idle_timeout") // 1)))
        log = os.path.join(self.run_dir, "vsftpd.log")
        conf = os.path.join(self.run_dir, "vsftpd.conf")
        lines = {
            "listen": "YES", "listen_ipv6": "NO", "listen_address": HOST,
            "listen_port": str(port), "background": "NO", "anonymous_enable": "NO",
            "local_enable": "YES", "write_enable": "YES", "local_umask": "022",
            "chroot_local_user": "YES", "allow_writeable_chroot": "YES",
            "local_root": self.vc.fs.root, "secure_chroot_dir": empty,
            "pam_service_name": "vsftpd", "userlist_enable": "NO", "seccomp_sandbox": "NO",
            "isolate": "NO", "isolate_network": "NO", "pasv_enable": "YES",
            "port_enable": "NO", "pasv_address": HOST, "connect_from_port_20": "NO",
            "idle_session_timeout": str(idle), "data_connection_timeout": "30",
            "xferlog_enable": "YES", "xferlog_std_format": "NO", "log_ftp_protocol": "YES",
            "vsftpd_log_file": log, "syslog_enable": "NO", "dirmessage_enable": "NO",
            "use_localtime": "YES", "utf8_filesystem": "YES",
            "ftpd_banner": "virtual controller FTP (vsftpd) ready", "max_clients": "64",
        }
        with open(conf, "w") as f:
            f.write("".join(f"{k}={v}\n" for k, v in lines.items()))
        proc = self._spawn("vsftpd", [PROGRAMS["vsftpd"], conf], log + ".out")
        self._wait_listening(port, proc, "vsftpd", log + ".out")
        self.ports["ftp"] = port
        self._follow(log, self._vsftpd_line)

    _VSFTPD = re.compile(r'\[pid \d+\] (?:\[(?P<user>[^\]]+)\] )?(?:(?P<login>OK LOGIN|FAIL LOGIN)'
                         r'|FTP command: Client "[^"]*", "(?P<cmd>[^"]*)"'
                         r'|FTP response: Client "[^"]*", "(?P<closing>421)[^"]*")')

    def _follow(self, log, handle):
        """Feeds the log's complete lines to `handle`, now (sync) and every 20 ms."""
        with self._log_lock:
            self._logs.append([log, handle, 0])
        if not self._follower:
            self._follower = threading.Thread(target=self._follow_loop, daemon=True,
                                              name="server-logs")
            self._follower.start()

    def _follow_loop(self):
        while not self.stopping.wait(0.02):
            self.sync()

    def sync(self):
        with self._log_lock:
            for entry in self._logs:
                log, handle, pos = entry
                try:
                    with open(log, "rb") as f:
                        f.seek(pos)
                        chunk = f.read()
                except OSError:
                    continue
                end = chunk.rfind(b"\n") + 1
                entry[2] = pos + end
                for line in chunk[:end].decode("utf-8", "replace").splitlines():
                    handle(line)

    def _vsftpd_line(self, line):
        m = self._VSFTPD.search(line)
        if not m:
            return
        if m.group("closing"):
            self.vc.journal.add("ftp", op="TIMEOUT", user=m.group("user"))
        elif m.group("login"):
            self.vc.journal.add("ftp", op="LOGIN", user=m.group("user"),
                                ok=m.group("login") == "OK LOGIN")
        else:
            op, _, arg = m.group("cmd").partition(" ")
            if op.upper() not in ("USER", "PASS"):
                self.vc.journal.add("ftp", op=op.upper(), path=arg, user=m.group("user"))

    def _start_ssh(self):
        for attempt in range(_START_ATTEMPTS):
            try:
                return self._start_ssh_on(_free_port())
            except _EndedAtStart:
                if self.bridge:
                    self.bridge.stop()
                    self.bridge = None
                if attempt == _START_ATTEMPTS - 1:
                    raise

    def _start_ssh_on(self, port):
        client = os.path.join(self.run_dir, "exec_client.py")
        shutil.copy(os.path.join(os.path.dirname(__file__), "exec_client.py"), client)
        os.chmod(client, 0o644)
        sock = os.path.join(self.run_dir, "exec.sock")
        forced = f"/usr/bin/python3 -I -S {client} {sock}"
        log = os.path.join(self.run_dir, "ssh.log")
        users = (self.vc.user_name, self.vc.root_name)
        # A try before this one may have left its key and socket.
        for f in ("dropbear_ecdsa_host_key", "ssh_host_ecdsa_key", "ssh_host_ecdsa_key.pub",
                  "exec.sock"):
            if os.path.lexists(os.path.join(self.run_dir, f)):
                os.unlink(os.path.join(self.run_dir, f))
        if self.ssh_kind == "dropbear":
            key = os.path.join(self.run_dir, "dropbear_ecdsa_host_key")
            subprocess.run(["/usr/bin/dropbearkey", "-t", "ecdsa", "-s", "256", "-f", key],
                           check=True, capture_output=True)
            pub = subprocess.run(["/usr/bin/dropbearkey", "-y", "-f", key], check=True,
                                 capture_output=True, text=True).stdout
            line = next(l for l in pub.splitlines() if l.startswith("ecdsa-"))
            argv = [PROGRAMS["dropbear"], "-F", "-E", "-m", "-w", "-j", "-k",
                    "-p", f"{HOST}:{port}", "-r", key, "-c", forced,
                    "-P", os.path.join(self.run_dir, "dropbear.pid")]
        else:
            key = os.path.join(self.run_dir, "ssh_host_ecdsa_key")
            subprocess.run(["/usr/bin/ssh-keygen", "-q", "-t", "ecdsa", "-b", "256", "-N", "",
                            "-f", key], check=True, capture_output=True)
            with open(key + ".pub") as f:
                line = f.read().strip()
            kbd = self.ssh_kind == "openssh-kbd"
            conf = os.path.join(self.run_dir, "sshd_config")
            with open(conf, "w") as f:
                f.write("\n".join([
                    f"ListenAddress {HOST}:{port}", f"HostKey {key}",
                    f"PidFile {os.path.join(self.run_dir, 'sshd.pid')}",
                    "PubkeyAuthentication no", "AuthorizedKeysFile none",
                    "HostbasedAuthentication no", "PermitEmptyPasswords no",
                    f"PasswordAuthentication {'no' if kbd else 'yes'}",
                    f"KbdInteractiveAuthentication {'yes' if kbd else 'no'}",
                    f"UsePAM {'yes' if kbd else 'no'}",
                    "PermitRootLogin no", "AllowUsers " + " ".join(users), "StrictModes no",
                    f"ForceCommand {forced}", "AllowTcpForwarding no", "X11Forwarding no",
                    "AllowAgentForwarding no", "PermitTunnel no", "PrintMotd no",
                    "PrintLastLog no", "UseDNS no", "MaxSessions 64", "MaxStartups 64",
                    "LogLevel INFO", ""]))
            # sshd's own privilege separation folder, as its package's service makes it.
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
            argv = [PROGRAMS["openssh"], "-D", "-e", "-f", conf]
        proc = self._spawn("ssh", argv, log)
        self.bridge = ExecBridge(self.vc, sock, proc.pid)
        self._wait_listening(port, proc, self.ssh_kind, log)
        self.ports["ssh"] = port
        kind, blob = line.split()[:2]
        host = HOST if port == 22 else f"[{HOST}]:{port}"
        self.known_hosts_line = f"{host} {kind} {blob}\n"
        self._follow(log, self._ssh_line)

    _AUTH = [re.compile(r"Accepted \S+ for (?P<user>\S+) from"),
             re.compile(r"Failed \S+ for (?:invalid user )?(?P<fail>\S+) from"),
             re.compile(r"auth succeeded for '(?P<user>[^']+)'"),
             re.compile(r"Bad password attempt for '(?P<fail>[^']+)'")]

    def _ssh_line(self, line):
        for rx in self._AUTH:
            m = rx.search(line)
            if m:
                ok = "user" in rx.groupindex
                self.vc.journal.add("ssh", event="auth", user=m.group(1), ok=ok)
                return

    # ---- while running -------------------------------------------------------------------

    def drop(self, channel):
        """Ends every connection of that server (its per-connection processes)."""
        proc = self.procs.get("ssh" if channel == "ssh" else "vsftpd")
        if not proc:
            return False
        for pid in _descendants(proc.pid):
            if _ppid(pid) == proc.pid:
                try:
                    os.kill(pid, signal.SIGTERM)
                except OSError:
                    pass
        return True

    # ---- stop ----------------------------------------------------------------------------

    def stop(self):
        self.stopping.set()
        if self.bridge:
            self.bridge.stop()
        for proc in self.procs.values():
            for pid in reversed(_descendants(proc.pid)):
                try:
                    os.kill(pid, signal.SIGTERM)
                except OSError:
                    pass
            if proc.poll() is None:
                proc.terminate()
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=3)
        self.procs.clear()
        for name in self.accounts:
            for attempt in range(20):
                r = subprocess.run(["/usr/sbin/userdel", name], capture_output=True, text=True)
                # userdel refuses while a process of the account still runs.
                if r.returncode == 0 or "does not exist" in r.stderr:
                    break
                time.sleep(0.1)
        self.accounts.clear()
        if self.run_dir:
            shutil.rmtree(self.run_dir, ignore_errors=True)
            self.run_dir = None
