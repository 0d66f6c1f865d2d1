"""Named faults that tests and the demo arm through the control interface.

Each fault has a count (how many matching events it applies to, -1 for ever) and an
optional filter. Channels consult `take` at the point where the fault would act.
"""

import threading

# name: (channel, allowed keys with defaults)
KINDS = {
    # command server
    "refuse": ("command", {"category": 3, "code": 1}),
    "wrong_id": ("command", {"reply_id": None, "then_right": False, "gap": 0.05}),
    "silent": ("command", {}),
    "delay": ("command", {"seconds": 1.0}),
    "close": ("command", {}),
    "split": ("command", {"gap": 0.05}),
    "garbage": ("command", {"text": "}{not json"}),
    "stall": ("command", {"seconds": 1.0}),
    # SSH
    "ssh_drop": ("ssh", {"command": None}),
    "ssh_fail": ("ssh", {"command": None, "exit": 1, "stderr": "simulated failure",
                         "stdout": ""}),
    "status_line": ("ssh", {"text": "1.0,2.0"}),
    "ssh_delay": ("ssh", {"command": None, "seconds": 1.0}),
    "ssh_auth": ("ssh", {}),
    # FTP
    "ftp_fail": ("ftp", {"op": None, "path": None}),
    # the pendant's link watch
    "link_down": ("link", {}),
}


class FaultError(ValueError):
    pass


class Faults:
    def __init__(self):
        self._lock = threading.Lock()
        self._active = []
        self._next_id = 1
        self.hits = {}

    def add(self, options):
        if not isinstance(options, dict):
            raise FaultError("a JSON object with the fault's name is expected")
        name = options.get("name")
        if name not in KINDS:
            raise FaultError(f"unknown fault {name!r}; known: {', '.join(sorted(KINDS))}")
        _, defaults = KINDS[name]
        allowed = set(defaults) | {"name", "count", "cmd"}
        unknown = set(options) - allowed
        if unknown:
            raise FaultError(f"fault {name}: unknown keys {sorted(unknown)}")
        count = options.get("count", 1)
        if not isinstance(count, int) or isinstance(count, bool) or count == 0 or count < -1:
            raise FaultError("count must be a positive integer or -1")
        fault = dict(defaults)
        fault.update(options)
        fault["count"] = count
        with self._lock:
            fault["id"] = self._next_id
            self._next_id += 1
            self._active.append(fault)
        return fault

    def take(self, names, cmd=None, command=None, op=None, path=None):
        """The first armed fault among `names` that matches, its count used up by one."""
        with self._lock:
            for f in self._active:
                if f["name"] not in names:
                    continue
                if f.get("cmd") is not None and cmd is not None and f["cmd"] != cmd:
                    continue
                if f.get("cmd") is not None and cmd is None and f["name"] in (
                        "refuse", "wrong_id", "silent", "delay", "close", "split", "garbage",
                        "stall"):
                    continue
                if f.get("command") is not None and (command is None or
                                                      not command.startswith(f["command"])):
                    continue
                if f.get("op") is not None and (op is None or f["op"].upper() != op):
                    continue
                if f.get("path") is not None and (path is None or f["path"] not in path):
                    continue
                if f["count"] > 0:
                    f["count"] -= 1
                    if f["count"] == 0:
                        self._active.remove(f)
                self.hits[f["name"]] = self.hits.get(f["name"], 0) + 1
                return dict(f)
        return None

    def active(self):
        with self._lock:
            return [dict(f) for f in self._active]

    def clear(self):
        with self._lock:
            self._active.clear()
