"""The controller's file system, rooted in the state folder.

Absolute controller paths (/home/m470usr/pick, /etc/mcs/TP_JOG_SETTING.json) map to the same
relative path below the state folder; ".." never leaves it. /etc/ssh holds the host key and
is closed to everyone but root.
"""

import os
import posixpath

ROOT_HOME = "/root"
PRIVATE = ("/etc/ssh",)


class PathDenied(OSError):
    pass


class FsRoot:
    def __init__(self, state_dir, user_name="m470usr"):
        self.root = os.path.realpath(state_dir)
        # The user account's home, /home/NAME as on the controller (/home/m470usr).
        self.user_home = "/home/" + user_name
        # (uid, gid) that owns the user's home when real servers serve it; None otherwise.
        self.home_owner = None

    def own(self, real):
        """Gives a file made in the user's home to the user account (real servers only)."""
        home = os.path.join(self.root, self.user_home.lstrip("/"))
        if self.home_owner and (real == home or real.startswith(home + os.sep)):
            os.chown(real, *self.home_owner)

    def vnorm(self, path, cwd="/"):
        if not path.startswith("/"):
            path = posixpath.join(cwd, path)
        path = posixpath.normpath(path)
        while path.startswith("//"):
            path = path[1:]
        # normpath keeps leading ".." components only for relative paths; ours are absolute.
        return path

    def real(self, path, cwd="/", user=None):
        v = self.vnorm(path, cwd)
        if user is not None and user != "root" and any(
                v == p or v.startswith(p + "/") for p in PRIVATE):
            raise PathDenied(13, "Permission denied", path)
        real = os.path.join(self.root, v.lstrip("/"))
        resolved = os.path.realpath(real)
        if resolved != self.root and not resolved.startswith(self.root + os.sep):
            raise PathDenied(13, "Permission denied", path)
        return real

    def virtual(self, real):
        rel = os.path.relpath(os.path.realpath(real), self.root)
        return "/" if rel == "." else "/" + rel.replace(os.sep, "/")
