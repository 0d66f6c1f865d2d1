"""SFTP subsystem over the same file system as SSH and SCP (for clients that copy files
with SFTP rather than SCP)."""

import os

import paramiko
from paramiko import SFTPAttributes, SFTPHandle, SFTPServer, SFTPServerInterface

from .fsroot import PathDenied, ROOT_HOME


def _errno(e):
    return SFTPServer.convert_errno(e.errno if e.errno else 13)


class _Handle(SFTPHandle):
    def stat(self):
        try:
            return SFTPAttributes.from_stat(os.fstat(self.readfile.fileno()))
        except OSError as e:
            return _errno(e)

    def chattr(self, attr):
        try:
            SFTPServer.set_file_attr(self.filename, attr)
            return paramiko.SFTP_OK
        except OSError as e:
            return _errno(e)


def make_sftp_interface(vc):
    class Interface(SFTPServerInterface):
        def __init__(self, server, *args, **kwargs):
            super().__init__(server, *args, **kwargs)
            self.user = getattr(server, "user", None)
            self.cwd = ROOT_HOME if self.user == vc.root_name else vc.fs.user_home

        def _real(self, path):
            who = "root" if self.user == vc.root_name else self.user
            return vc.fs.real(path, self.cwd, who)

        def _log(self, op, path):
            vc.journal.add("sftp", op=op, path=vc.fs.vnorm(path, self.cwd), user=self.user)

        def canonicalize(self, path):
            return vc.fs.vnorm(path, self.cwd)

        def list_folder(self, path):
            self._log("list", path)
            try:
                real = self._real(path)
                out = []
                for name in sorted(os.listdir(real)):
                    attr = SFTPAttributes.from_stat(os.lstat(os.path.join(real, name)))
                    attr.filename = name
                    out.append(attr)
                return out
            except (OSError, PathDenied) as e:
                return _errno(e)

        def stat(self, path):
            try:
                return SFTPAttributes.from_stat(os.stat(self._real(path)))
            except (OSError, PathDenied) as e:
                return _errno(e)

        lstat = stat

        def open(self, path, flags, attr):
            self._log("open", path)
            try:
                real = self._real(path)
                mode = getattr(attr, "st_mode", None) or 0o644
                fd = os.open(real, flags | getattr(os, "O_BINARY", 0), mode)
            except (OSError, PathDenied) as e:
                return _errno(e)
            if flags & os.O_WRONLY:
                fmode = "ab" if flags & os.O_APPEND else "wb"
            elif flags & os.O_RDWR:
                fmode = "a+b" if flags & os.O_APPEND else "r+b"
            else:
                fmode = "rb"
            f = os.fdopen(fd, fmode)
            h = _Handle(flags)
            h.filename = real
            h.readfile = f
            h.writefile = f
            return h

        def remove(self, path):
            self._log("remove", path)
            try:
                os.remove(self._real(path))
                return paramiko.SFTP_OK
            except (OSError, PathDenied) as e:
                return _errno(e)

        def rename(self, oldpath, newpath):
            self._log("rename", oldpath)
            try:
                os.rename(self._real(oldpath), self._real(newpath))
                return paramiko.SFTP_OK
            except (OSError, PathDenied) as e:
                return _errno(e)

        posix_rename = rename

        def mkdir(self, path, attr):
            self._log("mkdir", path)
            try:
                os.mkdir(self._real(path))
                return paramiko.SFTP_OK
            except (OSError, PathDenied) as e:
                return _errno(e)

        def rmdir(self, path):
            self._log("rmdir", path)
            try:
                os.rmdir(self._real(path))
                return paramiko.SFTP_OK
            except (OSError, PathDenied) as e:
                return _errno(e)

        def chattr(self, path, attr):
            try:
                SFTPServer.set_file_attr(self._real(path), attr)
                return paramiko.SFTP_OK
            except (OSError, PathDenied) as e:
                return _errno(e)

    return Interface
