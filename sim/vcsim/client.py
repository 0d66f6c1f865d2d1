"""Python API for driving a virtual controller process (used by the sim's own tests)."""

import http.client
import json
import os
import secrets
import select
import signal
import socket
import string
import subprocess
import tempfile
import time

from .command_server import Framer

VC_SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "vc.py")
PYTHON = "/usr/bin/python3"


def secret(n):
    alphabet = string.ascii_letters + string.digits
    return "".join(secrets.choice(alphabet) for _ in range(n))


class CommandClient:
    """A raw command channel connection."""

    def __init__(self, port, timeout=10.0):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.framer = Framer()

    def send_raw(self, data):
        self.sock.sendall(data if isinstance(data, bytes) else data.encode("ascii"))

    def recv(self):
        while True:
            item = self.framer.next()
            if item is not None:
                return json.loads(item[1])
            data = self.sock.recv(4096)
            if not data:
                raise ConnectionError("connection closed")
            self.framer.feed(data)

    def call(self, cmd, params=None):
        self.send_raw(json.dumps({"cmd": cmd, "params": [] if params is None else params}))
        return self.recv()

    def results(self, cmd, params=None):
        reply = self.call(cmd, params)
        assert reply["cmd"] == cmd, reply
        return reply["results"]

    def close(self):
        self.sock.close()


class VirtualControllerProcess:
    """Starts vc.py on free loopback ports with a fresh state folder."""

    def __init__(self, extra_config=None, state_dir=None):
        self.tmp = tempfile.TemporaryDirectory(prefix="vc-")
        self.state_dir = state_dir or os.path.join(self.tmp.name, "state")
        self.user_password = secret(4)
        self.root_password = secret(8)
        self.config_path = os.path.join(self.tmp.name, "sim.ini")
        sections = {
            "accounts": {"user_name": "m470usr", "user_password": self.user_password,
                         "root_name": "root", "root_password": self.root_password},
            "ports": {"command": 0, "ssh": 0, "ftp": 0, "control": 0},
        }
        for sec, values in (extra_config or {}).items():
            sections.setdefault(sec, {}).update(values)
        fd = os.open(self.config_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            for sec, values in sections.items():
                f.write(f"[{sec}]\n")
                for k, v in values.items():
                    f.write(f"{k}={v}\n")
        self.proc = None
        self.ports = None
        self.known_hosts = None
        self.ping_program = None

    def start(self, timeout=10.0):
        self.proc = subprocess.Popen(
            [PYTHON, VC_SCRIPT, "--state", self.state_dir, "--config", self.config_path,
             "--exit-with-parent"],
            stdout=subprocess.PIPE, stderr=open(os.path.join(self.tmp.name, "vc.log"), "w"),
            stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        buf = b""
        while time.monotonic() < deadline:
            r, _, _ = select.select([self.proc.stdout], [], [], 0.1)
            if r:
                chunk = os.read(self.proc.stdout.fileno(), 4096)
                if not chunk:
                    break
                buf += chunk
                if b"\n" in buf:
                    line = buf.split(b"\n", 1)[0].decode()
                    if line.startswith("READY "):
                        ready = json.loads(line[6:])
                        self.ports = {k: ready[k] for k in ("command", "ssh", "ftp", "control")}
                        self.known_hosts = ready["known_hosts"]
                        self.ping_program = ready["ping"]
                        return self
            if self.proc.poll() is not None:
                break
        self.stop()
        raise RuntimeError("virtual controller did not become ready: " + self.log())

    def log(self):
        try:
            with open(os.path.join(self.tmp.name, "vc.log")) as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc and self.proc.stdout:
            self.proc.stdout.close()
        return self.proc.returncode if self.proc else None

    def cleanup(self):
        self.stop()
        self.tmp.cleanup()

    # ---- control interface -------------------------------------------------------------

    def control(self, method, path, body=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["control"], timeout=10)
        data = None if body is None else json.dumps(body)
        headers = {"Content-Type": "application/json"} if data else {}
        conn.request(method, path, body=data, headers=headers)
        resp = conn.getresponse()
        out = json.loads(resp.read().decode() or "{}")
        conn.close()
        if resp.status != 200:
            raise ValueError(f"{method} {path}: {resp.status} {out}")
        return out

    def set(self, **fields):
        return self.control("POST", "/set", fields)

    def fault(self, name, **options):
        return self.control("POST", "/fault", dict(options, name=name))

    def state(self):
        return self.control("GET", "/state")

    def journal(self, channel=None, since=0):
        q = f"/journal?since={since}" + (f"&channel={channel}" if channel else "")
        return self.control("GET", q)["entries"]

    def clear_journal(self):
        return self.control("POST", "/journal/clear")

    def status_fields(self):
        return self.control("GET", "/status_line")["line"].split(",")

    # ---- channels ----------------------------------------------------------------------

    def command_client(self):
        return CommandClient(self.ports["command"])

    def ssh(self, root=False):
        import paramiko
        client = paramiko.SSHClient()
        client.load_host_keys(self.known_hosts)
        client.set_missing_host_key_policy(paramiko.RejectPolicy())
        sock = socket.create_connection(("127.0.0.1", self.ports["ssh"]), timeout=10)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        client.connect("127.0.0.1", port=self.ports["ssh"], sock=sock,
                       username="root" if root else "m470usr",
                       password=self.root_password if root else self.user_password,
                       look_for_keys=False, allow_agent=False, timeout=10)
        return client

    def run(self, command, root=False):
        """(exit status, stdout, stderr) of one SSH command."""
        client = self.ssh(root)
        try:
            _, out, err = client.exec_command(command, timeout=10)
            o = out.read().decode()
            e = err.read().decode()
            return out.channel.recv_exit_status(), o, e
        finally:
            client.close()

    def ftp(self):
        import ftplib
        f = ftplib.FTP()
        f.connect("127.0.0.1", self.ports["ftp"], timeout=10)
        f.login("m470usr", self.user_password)
        return f
