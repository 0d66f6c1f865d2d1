"""The command server: one JSON request object in, one JSON reply object out.

Requests carry no delimiter, so objects are cut out of the byte stream by brace depth
(strings and escapes respected). Bytes that cannot start an object, and objects that are not
valid JSON, are answered with 2/7 "Invalid data format" under cmd 0 and dropped.
"""

import asyncio
import itertools
import json
import sys

from . import catalogue
from .robot import Refused

MAX_REQUEST = 64 * 1024
_conn_ids = itertools.count(1)


class Framer:
    def __init__(self):
        self.buf = bytearray()

    def feed(self, data):
        self.buf += data

    def next(self):
        """('object', bytes) | ('garbage', bytes) | None when more bytes are needed."""
        i = 0
        n = len(self.buf)
        while i < n and self.buf[i] in b" \t\r\n":
            i += 1
        if i == n:
            self.buf.clear()
            return None
        if self.buf[i] != ord("{"):
            j = self.buf.find(b"{", i)
            j = n if j < 0 else j
            junk = bytes(self.buf[i:j])
            del self.buf[:j]
            return ("garbage", junk)
        depth = 0
        in_str = False
        esc = False
        for k in range(i, n):
            ch = self.buf[k]
            if in_str:
                if esc:
                    esc = False
                elif ch == 0x5C:
                    esc = True
                elif ch == 0x22:
                    in_str = False
            elif ch == 0x22:
                in_str = True
            elif ch == 0x7B:
                depth += 1
            elif ch == 0x7D:
                depth -= 1
                if depth == 0:
                    obj = bytes(self.buf[i:k + 1])
                    del self.buf[:k + 1]
                    return ("object", obj)
        if n - i > MAX_REQUEST:
            junk = bytes(self.buf[i:])
            self.buf.clear()
            return ("garbage", junk)
        return None


def _reject_constant(name):
    raise ValueError(f"{name} is not JSON")


def parse_request(raw):
    """-> (cmd, params) or raises Refused; cmd is None when no usable id was sent."""
    try:
        text = raw.decode("utf-8")
        obj = json.loads(text, parse_constant=_reject_constant)
    except (UnicodeDecodeError, ValueError):
        raise Refused(2, 7)
    if not isinstance(obj, dict):
        raise Refused(2, 7)
    if "cmd" not in obj:
        raise Refused(2, 2)
    cmd = obj["cmd"]
    if not isinstance(cmd, int) or isinstance(cmd, bool):
        raise Refused(2, 3)
    if cmd not in catalogue.COMMANDS:
        raise _Refused(cmd, 2, 2)
    if "params" not in obj:
        raise _Refused(cmd, 2, 5)
    return cmd, obj["params"]


class _Refused(Refused):
    def __init__(self, cmd, category, code):
        super().__init__(category, code)
        self.cmd = cmd


def reply_bytes(cmd, results):
    return json.dumps({"cmd": cmd, "results": results}).encode("ascii")


class CommandServer:
    def __init__(self, ctl, journal, faults):
        self.ctl = ctl
        self.journal = journal
        self.faults = faults
        self.server = None
        self.writers = set()

    async def start(self, host, port):
        self.server = await asyncio.start_server(self._serve, host, port)
        return self.server.sockets[0].getsockname()[1]

    def close_all(self):
        for w in list(self.writers):
            w.close()

    async def stop(self):
        if self.server:
            self.server.close()
        self.close_all()
        if self.server:
            await self.server.wait_closed()

    async def _serve(self, reader, writer):
        conn = next(_conn_ids)
        self.writers.add(writer)
        peer = writer.get_extra_info("peername")
        self.journal.add("command", event="connect", conn=conn, peer=str(peer))
        framer = Framer()
        try:
            while True:
                data = await reader.read(4096)
                if not data:
                    break
                framer.feed(data)
                while True:
                    item = framer.next()
                    if item is None:
                        break
                    kind, raw = item
                    if not await self._handle(conn, writer, kind, raw):
                        return
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            with self.ctl.lock:
                self.ctl.drop_owner(conn)
            self.writers.discard(writer)
            self.journal.add("command", event="disconnect", conn=conn)
            try:
                writer.close()
            except Exception:
                pass

    async def _handle(self, conn, writer, kind, raw):
        """False when the connection is to be closed."""
        text = raw.decode("utf-8", "replace")
        cmd = None
        params = None
        results = None
        if kind == "garbage":
            results = [False, 2, 7]
        else:
            try:
                cmd, params = parse_request(raw)
            except _Refused as e:
                cmd = e.cmd
                results = [False, e.category, e.code]
            except Refused as e:
                results = [False, e.category, e.code]
        entry = self.journal.add("command", conn=conn, raw=text, cmd=cmd, params=params)

        fault = self.faults.take(("close", "silent", "refuse", "delay", "wrong_id", "split",
                                  "garbage"), cmd=cmd) if cmd is not None else None
        if fault and fault["name"] == "close":
            self.journal.update(entry, fault="close")
            writer.close()
            return False
        if fault and fault["name"] == "silent":
            self.journal.update(entry, fault="silent")
            return True
        if fault and fault["name"] == "refuse":
            self.journal.update(entry, fault="refuse")
            results = [False, fault["category"], fault["code"]]

        if results is None:
            results = await self._execute(conn, cmd, params)
        self.journal.update(entry, results=results)

        if fault and fault["name"] == "delay":
            self.journal.update(entry, fault="delay")
            await asyncio.sleep(float(fault["seconds"]))
        reply_cmd = 0 if cmd is None else cmd
        out = reply_bytes(reply_cmd, results)
        if fault and fault["name"] == "wrong_id":
            self.journal.update(entry, fault="wrong_id")
            other = fault["reply_id"]
            if other is None:
                other = reply_cmd % 71 + 1
            writer.write(reply_bytes(other, results))
            await writer.drain()
            if not fault["then_right"]:
                return True
            await asyncio.sleep(float(fault["gap"]))
        elif fault and fault["name"] == "split":
            self.journal.update(entry, fault="split")
            half = len(out) // 2
            writer.write(out[:half])
            await writer.drain()
            await asyncio.sleep(float(fault["gap"]))
            out = out[half:]
        elif fault and fault["name"] == "garbage":
            self.journal.update(entry, fault="garbage")
            out = str(fault["text"]).encode("utf-8")
        writer.write(out)
        await writer.drain()
        return True

    async def _execute(self, conn, cmd, params):
        try:
            out = catalogue.execute(self.ctl, conn, cmd, params)
        except Refused as e:
            return [False, e.category, e.code]
        except Exception as e:  # a fault of the sim itself must not kill the connection
            print(f"command {cmd} failed inside the sim: {e!r}", file=sys.stderr, flush=True)
            return [False, 3, 99]
        if not isinstance(out, tuple):
            return out
        what, arg = out
        if what == "delay":
            await asyncio.sleep(arg)
            return [True]
        if what == "join":
            while not catalogue.queue_empty(self.ctl):
                await asyncio.sleep(0.005)
            return [True]
        while True:  # "wait": a synchronous motion answers when it ends
            state = catalogue.finish_wait(self.ctl, arg)
            if state == "done":
                return [True]
            if state == "aborted":
                return [False, 5, 2]
            await asyncio.sleep(0.005)
