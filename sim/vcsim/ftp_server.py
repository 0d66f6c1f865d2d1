"""FTP server (pyftpdlib) for the user account over the state folder.

The log-in folder is the user's home, as on the controller ([ftp] login_folder); absolute paths
such as /etc/mcs/TP_JOG_SETTING.json resolve inside the state folder.
"""

import logging
import os
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from .fsroot import PRIVATE

PATH_COMMANDS = {"RETR", "STOR", "APPE", "DELE", "MKD", "RMD", "RNFR", "RNTO", "LIST", "NLST",
                 "MLSD", "MLST", "CWD", "SIZE", "MDTM", "STAT"}
TRANSFERS = {"RETR", "STOR", "APPE"}


def make_handler(vc):
    state_root = vc.fs.root
    login_folder = vc.fs.vnorm(vc.cfg.get("ftp", "login_folder") or vc.fs.user_home)
    private = [os.path.join(state_root, p.lstrip("/")) for p in PRIVATE]

    class Fs(AbstractedFS):
        def validpath(self, path):
            if not super().validpath(path):
                return False
            real = os.path.realpath(path)
            return not any(real == p or real.startswith(p + os.sep) for p in private)

    class Handler(FTPHandler):
        abstracted_fs = Fs
        banner = "virtual controller FTP ready"
        permit_foreign_addresses = False
        # Like a real server: a connection idle this long is closed.
        timeout = vc.cfg.getfloat("ftp", "idle_timeout")

        def on_login(self, username):
            self.fs.cwd = login_folder
            vc.journal.add("ftp", op="LOGIN", user=username, ok=True)

        def handle_timeout(self):
            # The idle limit: a 421 and the close, as a real server does.
            vc.journal.add("ftp", op="TIMEOUT", user=self.username)
            super().handle_timeout()

        def on_login_failed(self, username, password):
            vc.journal.add("ftp", op="LOGIN", user=username, ok=False)

        def process_command(self, cmd, *args, **kwargs):
            if cmd in PATH_COMMANDS and args and isinstance(args[0], str) \
                    and args[0].startswith(state_root):
                shown = self.fs.fs2ftp(args[0])
            else:
                shown = args[0] if args else ""
            if cmd not in ("USER", "PASS"):
                entry = vc.journal.add("ftp", op=cmd, path=shown, user=self.username)
                if cmd in TRANSFERS | {"RNFR", "RNTO", "DELE", "MKD", "LIST", "NLST"}:
                    f = vc.faults.take(("ftp_fail",), op=cmd, path=shown)
                    if f:
                        entry["fault"] = "ftp_fail"
                        self.respond("451 Requested action aborted: simulated failure.")
                        return
            return super().process_command(cmd, *args, **kwargs)

        def on_file_sent(self, file):
            vc.journal.add("ftp", op="SENT", path=self.fs.fs2ftp(file), ok=True)

        def on_file_received(self, file):
            vc.journal.add("ftp", op="RECEIVED", path=self.fs.fs2ftp(file), ok=True)

        def on_incomplete_file_sent(self, file):
            vc.journal.add("ftp", op="SENT", path=self.fs.fs2ftp(file), ok=False)

        def on_incomplete_file_received(self, file):
            vc.journal.add("ftp", op="RECEIVED", path=self.fs.fs2ftp(file), ok=False)

    auth = DummyAuthorizer()
    auth.add_user(vc.user_name, vc.user_password, state_root, perm="elradfmwMT")
    Handler.authorizer = auth
    return Handler


class FtpServer:
    def __init__(self, vc):
        self.vc = vc
        self.server = None
        self.thread = None
        self.stopping = threading.Event()
        self.drop_requested = threading.Event()
        logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    def start(self, host, port):
        self.server = FTPServer((host, port), make_handler(self.vc))
        self.server.max_cons = 64
        self.thread = threading.Thread(target=self._loop, name="ftp", daemon=True)
        self.thread.start()
        return self.server.address[1]

    def _loop(self):
        while not self.stopping.is_set():
            self.server.serve_forever(timeout=0.05, blocking=False, handle_exit=False)
            if self.drop_requested.is_set():
                self.drop_requested.clear()
                for inst in list(self.server.ioloop.socket_map.values()):
                    if isinstance(inst, FTPHandler):
                        inst.close()
        self.server.close_all()

    def drop_all(self):
        # pyftpdlib's loop is not thread-safe: its own thread closes the sessions.
        self.drop_requested.set()

    def stop(self):
        self.stopping.set()
        if self.thread:
            self.thread.join(timeout=2)
