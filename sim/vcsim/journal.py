"""What the controller received, in order, for tests to assert on."""

import collections
import threading
import time

MAX_ENTRIES = 100000


class Journal:
    def __init__(self):
        self._lock = threading.Lock()
        self._entries = collections.deque(maxlen=MAX_ENTRIES)
        self._seq = 0

    def add(self, channel, **fields):
        with self._lock:
            self._seq += 1
            entry = {"seq": self._seq, "time": time.time(), "channel": channel}
            entry.update(fields)
            self._entries.append(entry)
            return entry

    def update(self, entry, **fields):
        with self._lock:
            entry.update(fields)

    def entries(self, since=0, channel=None):
        with self._lock:
            return [dict(e) for e in self._entries
                    if e["seq"] > since and (channel is None or e["channel"] == channel)]

    def last_seq(self):
        with self._lock:
            return self._seq

    def clear(self):
        with self._lock:
            self._entries.clear()
