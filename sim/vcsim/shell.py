"""The commands the controller's shell answers over SSH.

A command line is split the way a POSIX shell splits it (quotes, escapes); ";" and "&&"
chain commands; a command's input may come from a file ("< FILE") and its output go to the
error output (">&2") or nowhere ("> /dev/null"); a word "$?" is the status of the command
before. Nothing here runs a host program: every command is played in Python on the state
folder.
"""

import datetime
import os
import re
import shlex
import shutil
import stat
import time

from . import content, statusline
from .fsroot import PathDenied, ROOT_HOME

POSITION_SCRIPT = "/opt/m470/tools/read_position.py"
PREPROCESSOR = "/opt/m470/tools/preprocessor.py"
LINK_SCRIPT = "/opt/m470/tools/socket_checker.sh"
RESET = "/opt/m470/tools/reset"
PYTHONS = ("python", "python2", "python3", "/usr/bin/python", "/usr/bin/python3")


class Result:
    def __init__(self, out="", err="", status=0, keep_open=False):
        self.out = out
        self.err = err
        self.status = status
        self.keep_open = keep_open


REDIRECTIONS = ("<", ">", ">&")


class Redirection(str):
    """A redirection operator among a command's words."""


def _redirect(sh, tokens):
    """(argv, where stdout goes: "out", "err" or None) with the redirections taken out."""
    argv, to = [], "out"
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if not isinstance(tok, Redirection):
            argv.append(tok)
            i += 1
            continue
        if i + 1 >= len(tokens) or isinstance(tokens[i + 1], Redirection):
            raise ValueError(f"redirection {tok!r} without a target")
        target = tokens[i + 1]
        if tok == ">&":
            if target not in ("1", "2"):
                raise ValueError(f"unsupported redirection >&{target}")
            to = "err" if target == "2" else "out"
        elif tok == ">":
            if target != "/dev/null":
                raise ValueError(f"unsupported redirection > {target}")
            to = None
        elif target != "/dev/null" and not os.path.isfile(sh.real(target)):
            raise FileNotFoundError(target)
        i += 2
    return argv, to


def split_chain(line):
    """[(tokens, joiner)] where joiner is ';' or '&&' for the command before it."""
    lex = shlex.shlex(line, posix=True, punctuation_chars=";&|<>")
    lex.whitespace_split = True
    lex.commenters = ""
    parts = []
    cur = []
    for tok in lex:
        if tok in (";", "&&"):
            parts.append((cur, tok))
            cur = []
        elif tok in REDIRECTIONS:
            cur.append(Redirection(tok))
        elif tok and set(tok) <= set(";&|<>"):
            raise ValueError(f"unsupported shell operator {tok!r}")
        else:
            cur.append(tok)
    parts.append((cur, ";"))
    return [(p, j) for p, j in parts if p]


def runs_position_script(sh, line):
    """Whether the line's first command is the position script."""
    try:
        chain = split_chain(line)
    except ValueError:
        return False
    argv = [t for t in chain[0][0] if not isinstance(t, Redirection)] if chain else []
    return (len(argv) >= 2 and argv[0] in PYTHONS
            and sh.fs.vnorm(argv[1], sh.cwd) == POSITION_SCRIPT)


class Shell:
    def __init__(self, vc, user):
        self.vc = vc
        self.fs = vc.fs
        self.user = user
        self.is_root = user == vc.root_name
        self.cwd = ROOT_HOME if self.is_root else self.fs.user_home
        self.status = 0  # of the last command, for "$?"

    def real(self, path):
        return self.fs.real(path, self.cwd, "root" if self.is_root else self.user)

    def run_line(self, line, first=None):
        """The line's output, error output and status; `first`, when given, is what its
        first command answers instead of running (a fault of the controller). The status
        of the line's first command is the result's `first_status`."""
        try:
            chain = split_chain(line)
        except ValueError as e:
            self.status = 2
            return Result(err=f"sh: 1: Syntax error: {e}\n", status=2)
        out, err = [], []
        first_status = None
        for tokens, joiner in chain:
            tokens = [str(self.status) if t == "$?" and not isinstance(t, Redirection) else t
                      for t in tokens]
            try:
                argv, to = _redirect(self, tokens)
                if first is not None and first_status is None:
                    r = first
                else:
                    r = self.run(argv) if argv else Result()
            except ValueError as e:
                r, to = Result(err=f"sh: 1: Syntax error: {e}\n", status=2), "out"
            except FileNotFoundError as e:
                r, to = Result(err=f"sh: 1: cannot open {e.args[0]}: No such file\n",
                               status=2), "out"
            except PathDenied as e:
                r, to = Result(err=f"sh: 1: cannot open {e.filename}: Permission denied\n",
                               status=2), "out"
            if to == "out":
                out.append(r.out)
            elif to == "err":
                err.append(r.out)
            err.append(r.err)
            self.status = r.status
            if first_status is None:
                first_status = r.status
            if r.keep_open:
                res = Result("".join(out), "".join(err), r.status, True)
                res.first_status = first_status
                return res
            if joiner == "&&" and r.status != 0:
                break
        res = Result("".join(out), "".join(err), self.status)
        res.first_status = first_status if first_status is not None else self.status
        return res

    def run(self, argv):
        name = argv[0]
        args = argv[1:]
        if name in PYTHONS and args:
            script = self.fs.vnorm(args[0], self.cwd)
            if script == POSITION_SCRIPT:
                return self.position()
            if script == PREPROCESSOR:
                return self.preprocessor(args[1:])
            return Result(err=f"{name}: can't open file '{args[0]}': "
                              "[Errno 2] No such file or directory\n", status=2)
        if name == LINK_SCRIPT or (name in ("sh", "/bin/sh") and args
                                   and self.fs.vnorm(args[0], self.cwd) == LINK_SCRIPT):
            return self.link(args if name == LINK_SCRIPT else args[1:])
        if name == RESET:
            return self.reset()
        handler = BUILTINS.get(name)
        if handler is None:
            return Result(err=f"sh: 1: {name}: not found\n", status=127)
        try:
            return handler(self, args)
        except PathDenied as e:
            return Result(err=f"{name}: {e.filename}: Permission denied\n", status=1)

    # ---- controller scripts ------------------------------------------------------------

    def position(self):
        return Result(statusline.line(self.vc.ctl) + "\n")

    def preprocessor(self, args):
        if len(args) != 1:
            return Result("3011,usage: preprocessor.py PROGRAM\n", status=1)
        name = args[0]
        if name.endswith(".py"):
            name = name[:-3]
        with self.vc.ctl.lock:
            model = self.vc.ctl.model
        code, message = content.preprocess(self.fs, name, model)
        return Result(f"{code},{message}\n")

    def link(self, args):
        if not args:
            return Result(err="usage: socket_checker.sh ADDRESS\n", status=2)
        return Result(f"socket_checker: watching {args[0]}\n", keep_open=True)

    def reset(self):
        with self.vc.ctl.lock:
            self.vc.ctl.reset_error()
        return Result()


def _split_opts(args):
    opts, rest = set(), []
    for a in args:
        if a.startswith("-") and len(a) > 1 and not rest:
            opts.update(a[1:])
        else:
            rest.append(a)
    return opts, rest


def _long_entry(path, name):
    st = os.lstat(path)
    mode = stat.filemode(st.st_mode)
    t = time.strftime("%b %d %H:%M", time.localtime(st.st_mtime))
    return f"{mode} 1 m470usr m470usr {st.st_size:8d} {t} {name}"


def b_ls(sh, args):
    opts, paths = _split_opts(args)
    show_all = "a" in opts
    long = "l" in opts
    out, err, status = [], [], 0
    targets = paths or ["."]
    for p in targets:
        real = sh.real(p)
        if not os.path.lexists(real):
            err.append(f"ls: cannot access '{p}': No such file or directory\n")
            status = 2
            continue
        if os.path.isdir(real) and "d" not in opts:
            names = sorted(n for n in os.listdir(real) if show_all or not n.startswith("."))
            if len(targets) > 1:
                out.append(f"{p}:\n")
            for n in names:
                out.append((_long_entry(os.path.join(real, n), n) if long else n) + "\n")
        else:
            out.append((_long_entry(real, p) if long else p) + "\n")
    return Result("".join(out), "".join(err), status)


def b_cat(sh, args):
    out, err, status = [], [], 0
    for p in args:
        real = sh.real(p)
        try:
            with open(real, encoding="utf-8", errors="replace") as f:
                out.append(f.read())
        except IsADirectoryError:
            err.append(f"cat: {p}: Is a directory\n")
            status = 1
        except OSError:
            err.append(f"cat: {p}: No such file or directory\n")
            status = 1
    return Result("".join(out), "".join(err), status)


def b_chmod(sh, args):
    if len(args) < 2 or not re.fullmatch(r"[0-7]{3,4}", args[0]):
        return Result(err="chmod: invalid mode\n", status=1)
    mode = int(args[0], 8)
    err, status = [], 0
    for p in args[1:]:
        real = sh.real(p)
        if not os.path.exists(real):
            err.append(f"chmod: cannot access '{p}': No such file or directory\n")
            status = 1
            continue
        os.chmod(real, mode | (0o200 if os.path.isfile(real) else 0o700))
    return Result(err="".join(err), status=status)


def b_touch(sh, args):
    _, paths = _split_opts(args)
    err, status = [], 0
    for p in paths:
        real = sh.real(p)
        if not os.path.isdir(os.path.dirname(real)):
            err.append(f"touch: cannot touch '{p}': No such file or directory\n")
            status = 1
            continue
        with open(real, "a"):
            os.utime(real, None)
    return Result(err="".join(err), status=status)


def b_rm(sh, args):
    opts, paths = _split_opts(args)
    err, status = [], 0
    for p in paths:
        if sh.fs.vnorm(p, sh.cwd) == "/":
            err.append("rm: it is dangerous to operate recursively on '/'\n")
            status = 1
            continue
        real = sh.real(p)
        if not os.path.lexists(real):
            if "f" not in opts:
                err.append(f"rm: cannot remove '{p}': No such file or directory\n")
                status = 1
            continue
        if os.path.isdir(real) and not os.path.islink(real):
            if "r" not in opts and "R" not in opts:
                err.append(f"rm: cannot remove '{p}': Is a directory\n")
                status = 1
                continue
            shutil.rmtree(real)
        else:
            os.unlink(real)
    return Result(err="".join(err), status=status)


def b_mkdir(sh, args):
    opts, paths = _split_opts(args)
    err, status = [], 0
    for p in paths:
        real = sh.real(p)
        try:
            if "p" in opts:
                os.makedirs(real, exist_ok=True)
            else:
                os.mkdir(real)
        except OSError as e:
            err.append(f"mkdir: cannot create directory '{p}': {e.strerror}\n")
            status = 1
    return Result(err="".join(err), status=status)


def b_dos2unix(sh, args):
    _, paths = _split_opts(args)
    err, status = [], 0
    for p in paths:
        real = sh.real(p)
        try:
            with open(real, "rb") as f:
                data = f.read()
        except OSError:
            err.append(f"dos2unix: {p}: No such file or directory\n"
                       f"dos2unix: Skipping {p}, not a regular file.\n")
            status = 2
            continue
        m = os.stat(real).st_mode
        with open(real, "wb") as f:
            f.write(data.replace(b"\r\n", b"\n"))
        os.chmod(real, stat.S_IMODE(m))
        err.append(f"dos2unix: converting file {p} to Unix format...\n")
    return Result(err="".join(err), status=status)


DATE_SET_FORMATS = ("%Y.%m.%d-%H:%M:%S", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d-%H:%M:%S",
                    "%Y%m%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y.%m.%d %H:%M:%S")


def _parse_date(text):
    for fmt in DATE_SET_FORMATS:
        try:
            return datetime.datetime.strptime(text, fmt)
        except ValueError:
            pass
    return None


def b_date(sh, args):
    ctl = sh.vc.ctl
    set_text = None
    fmt = None
    i = 0
    while i < len(args):
        a = args[i]
        if a.startswith("-s") and len(a) > 2:
            set_text = a[2:]
        elif a in ("-s", "--set"):
            if i + 1 >= len(args):
                return Result(err="date: option requires an argument -- 's'\n", status=1)
            set_text = args[i + 1]
            i += 1
        elif a.startswith("--set="):
            set_text = a[6:]
        elif a.startswith("+"):
            fmt = a[1:]
        else:
            return Result(err=f"date: invalid date '{a}'\n", status=1)
        i += 1
    if set_text is not None:
        when = _parse_date(set_text)
        if when is None:
            return Result(err=f"date: invalid date '{set_text}'\n", status=1)
        if not sh.is_root:
            return Result(when.strftime("%a %b %e %H:%M:%S UTC %Y") + "\n",
                          "date: cannot set date: Operation not permitted\n", 1)
        with ctl.lock:
            ctl.clock_offset = when.replace(tzinfo=datetime.timezone.utc).timestamp() \
                - time.time()
        sh.vc.journal.add("clock", event="date", value=when.strftime("%Y-%m-%d %H:%M:%S"))
    with ctl.lock:
        now = ctl.now()
    t = datetime.datetime.fromtimestamp(now, datetime.timezone.utc)
    return Result(t.strftime(fmt if fmt is not None else "%a %b %e %H:%M:%S UTC %Y") + "\n")


def b_hwclock(sh, args):
    if not sh.is_root:
        return Result(err="hwclock: Cannot access the Hardware Clock via any known method.\n",
                      status=1)
    if args and args[0] in ("-w", "--systohc"):
        with sh.vc.ctl.lock:
            sh.vc.ctl.hwclock_offset = sh.vc.ctl.clock_offset
        sh.vc.journal.add("clock", event="hwclock")
        return Result()
    if not args or args[0] in ("-r", "--show"):
        with sh.vc.ctl.lock:
            t = time.time() + sh.vc.ctl.hwclock_offset
        return Result(datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime(
            "%Y-%m-%d %H:%M:%S.000000+00:00") + "\n")
    return Result(err=f"hwclock: unrecognized option '{args[0]}'\n", status=1)


def b_echo(sh, args):
    return Result(" ".join(args) + "\n")


_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", "r": "\r", "a": "\a", "0": "\0"}


def b_printf(sh, args):
    """POSIX printf's conversions %s, %d, %i, %u and %%, and its backslash escapes; the
    format is used again while arguments are left."""
    if not args:
        return Result(err="printf: usage: printf format [arguments]\n", status=2)
    fmt, rest = args[0], list(args[1:])
    out, status = [], 0
    while True:
        used = False
        i = 0
        while i < len(fmt):
            c = fmt[i]
            if c == "\\" and i + 1 < len(fmt):
                out.append(_ESCAPES.get(fmt[i + 1], "\\" + fmt[i + 1]))
                i += 2
            elif c == "%" and i + 1 < len(fmt):
                conv = fmt[i + 1]
                if conv == "%":
                    out.append("%")
                elif conv == "s":
                    out.append(rest.pop(0) if rest else "")
                    used = True
                elif conv in "diu":
                    word = rest.pop(0) if rest else "0"
                    used = True
                    try:
                        out.append(str(int(word)))
                    except ValueError:
                        out.append("0")
                        status = 1
                else:
                    return Result("".join(out), f"printf: %{conv}: invalid directive\n", 1)
                i += 2
            else:
                out.append(c)
                i += 1
        if not rest or not used:
            break
    return Result("".join(out), "", status)


def b_pwd(sh, args):
    return Result(sh.cwd + "\n")


def b_cd(sh, args):
    target = args[0] if args else (ROOT_HOME if sh.is_root else sh.fs.user_home)
    real = sh.real(target)
    if not os.path.isdir(real):
        return Result(err=f"sh: 1: cd: can't cd to {target}\n", status=2)
    sh.cwd = sh.fs.vnorm(target, sh.cwd)
    return Result()


def b_true(sh, args):
    return Result()


def b_sync(sh, args):
    return Result()


BUILTINS = {
    "ls": b_ls, "/bin/ls": b_ls, "cat": b_cat, "/bin/cat": b_cat,
    "chmod": b_chmod, "/bin/chmod": b_chmod, "touch": b_touch, "/bin/touch": b_touch,
    "rm": b_rm, "/bin/rm": b_rm, "mkdir": b_mkdir, "/bin/mkdir": b_mkdir,
    "dos2unix": b_dos2unix, "/usr/bin/dos2unix": b_dos2unix,
    "date": b_date, "/bin/date": b_date,
    "hwclock": b_hwclock, "/sbin/hwclock": b_hwclock,
    "echo": b_echo, "printf": b_printf, "pwd": b_pwd, "cd": b_cd, "true": b_true,
    "sync": b_sync,
}
