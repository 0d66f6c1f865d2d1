"""Starts and stops all servers of the virtual controller."""

import asyncio
import json
import logging
import os
import signal
import sys

from . import config as config_mod
from . import content
from . import link
from .command_server import CommandServer
from .control import ControlServer
from .faults import Faults
from .fsroot import FsRoot
from .ftp_server import FtpServer
from .journal import Journal
from .real_servers import RealServerError, RealServers
from .robot import Controller
from .ssh_server import SshServer, write_known_hosts

HOST = "127.0.0.1"  # never any other address


class VirtualController:
    def __init__(self, state_dir, cfg):
        os.makedirs(state_dir, exist_ok=True)
        self.cfg = cfg
        self.user_name = cfg.get("accounts", "user_name")
        self.fs = FsRoot(state_dir, self.user_name)
        self.user_password = cfg.get("accounts", "user_password")
        self.root_name = cfg.get("accounts", "root_name")
        self.root_password = cfg.get("accounts", "root_password")
        self.ctl = Controller(cfg)
        self.journal = Journal()
        self.faults = Faults()
        content.lay_out(self.fs, cfg, self.ctl.model)
        self.commands = CommandServer(self.ctl, self.journal, self.faults)
        self.ssh = SshServer(self)
        self.ftp = FtpServer(self)
        self.control = ControlServer(self)
        ssh_kind, ftp_kind = cfg.get("servers", "ssh"), cfg.get("servers", "ftp")
        self.real = None
        if ssh_kind != "python" or ftp_kind != "python":
            self.real = RealServers(self, ssh_kind, ftp_kind)
        self.loop = None
        self.ports = {}

    def drop(self, options):
        channel = options.get("channel") if isinstance(options, dict) else None
        if channel == "command":
            # Done when it returns: the owner's motion is already stopped.
            asyncio.run_coroutine_threadsafe(self.commands.drop_all(), self.loop).result(10)
        elif channel in ("ssh", "ftp") and self.real and self.real.drop(channel):
            pass
        elif channel == "ssh":
            self.ssh.drop_all()
        elif channel == "ftp":
            self.ftp.drop_all()
        else:
            raise ValueError("channel must be command, ssh or ftp")

    def clear_faults(self):
        self.faults.clear()
        asyncio.run_coroutine_threadsafe(self._end_stall(), self.loop).result(10)

    async def _end_stall(self):
        self.commands.end_stall()

    def ping(self):
        return link.ping(self.faults, self.journal)

    async def run(self, ready_file=None):
        self.loop = asyncio.get_running_loop()
        stop = asyncio.Event()
        for sig in (signal.SIGTERM, signal.SIGINT):
            self.loop.add_signal_handler(sig, stop.set)
        p = self.cfg["ports"]
        if self.real:
            self.real.start()
            self.ports.update(self.real.ports)
        for name, starter in (("command", self.commands.start), ("ssh", self.ssh.start),
                              ("ftp", self.ftp.start), ("control", self.control.start)):
            if name in self.ports:
                continue
            port = int(p[name])
            try:
                got = starter(HOST, port)
                self.ports[name] = await got if asyncio.iscoroutine(got) else got
            except OSError as e:
                # pyftpdlib wraps the bind's error in another OSError.
                while e.errno is None and e.args and isinstance(e.args[0], OSError):
                    e = e.args[0]
                raise OSError(e.errno, f"{name} port {port}: {e.strerror or e}") from None
        if self.real and self.real.known_hosts_line:
            known = os.path.join(self.fs.root, "known_hosts")
            with open(known + ".tmp", "w") as f:
                f.write(self.real.known_hosts_line)
            os.replace(known + ".tmp", known)
        else:
            known = write_known_hosts(self.fs.root, self.ssh.key, self.ports["ssh"])
        ping = link.write_ping_program(self.fs.root, self.ports["control"])
        ready = dict(self.ports, known_hosts=known, ping=ping)
        if self.real:
            ready["servers"] = {"ssh": self.cfg.get("servers", "ssh"),
                                "ftp": self.cfg.get("servers", "ftp")}
        text = json.dumps(ready)
        if ready_file:
            tmp = ready_file + ".tmp"
            with open(tmp, "w") as f:
                f.write(text + "\n")
            os.replace(tmp, ready_file)
        print("READY " + text, flush=True)
        await stop.wait()
        self.control.stop()
        self.ssh.stop()
        self.ftp.stop()
        if self.real:
            self.real.stop()
        await self.commands.stop()


def exit_with_parent():
    """A test killed outright (time-out, crash) must not leave its controller behind."""
    import ctypes
    parent = os.getppid()
    try:
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        return
    if os.getppid() != parent or parent == 1:
        sys.exit(0)


def main(argv=None):
    import argparse
    ap = argparse.ArgumentParser(description="Virtual robot controller on 127.0.0.1")
    ap.add_argument("--state", required=True, help="state folder (the controller's files)")
    ap.add_argument("--config", required=True, help="settings file (INI)")
    ap.add_argument("--ready-file", help="also write the READY JSON into this file")
    ap.add_argument("--exit-with-parent", action="store_true",
                    help="stop when the process that started it dies (tests)")
    ap.add_argument("--real-servers", action="store_true",
                    help="SSH on Debian's OpenSSH sshd and FTP on vsftpd (root; throwaway "
                         "accounts); [servers] in the settings file chooses others")
    args = ap.parse_args(argv)
    if args.exit_with_parent:
        exit_with_parent()
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr,
                        format="vc %(levelname)s %(name)s: %(message)s")
    logging.getLogger("paramiko").setLevel(logging.CRITICAL)
    try:
        cfg = config_mod.load(args.config)
    except config_mod.ConfigError as e:
        print(f"vc: {e}", file=sys.stderr)
        return 2
    if args.real_servers:
        if cfg.get("servers", "ssh") == "python":
            cfg.set("servers", "ssh", "openssh")
        if cfg.get("servers", "ftp") == "python":
            cfg.set("servers", "ftp", "vsftpd")
    ready_file = os.path.abspath(args.ready_file) if args.ready_file else None
    # A ready file left by an earlier run must not announce this one before it is up.
    _remove(ready_file)
    vc = VirtualController(os.path.abspath(args.state), cfg)
    try:
        asyncio.run(vc.run(ready_file))
    except (OSError, RealServerError) as e:
        print(f"vc: cannot start: {e}", file=sys.stderr)
        return 1
    finally:
        if vc.real:
            vc.real.stop()
        _remove(ready_file)
    return 0


def _remove(path):
    if path:
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass
