"""The command server: one JSON request object in, one JSON reply object out.

Requests carry no delimiter, so objects are cut out of the byte stream by brace depth
(strings and escapes respected). Bytes that cannot start an object, and objects that are not
valid JSON, are answered with 2/7 "Invalid data format" under cmd 0 and dropped.

Each connection has a reader, which journals every request as it arrives and notices at once
when the peer goes, and a worker, which runs the requests in order. When the connection that
holds the permission goes, however it goes, the robot stops where it is, as on a real
controller: a request still waiting (a synchronous motion, `joinm`, a delay) ends there, and
nothing more of that connection runs.
"""

import asyncio
import itertools
import json
import sys
import time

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


class _Gone(Exception):
    """The connection ended while one of its requests waited."""


class _Request:
    __slots__ = ("cmd", "params", "results", "entry")

    def __init__(self, cmd, params, results, entry):
        self.cmd = cmd
        self.params = params
        self.results = results  # a refusal of the request's form, else None
        self.entry = entry


class _Connection:
    def __init__(self, conn_id, writer):
        self.id = conn_id
        self.writer = writer
        self.inbox = asyncio.Queue()
        self.gone = asyncio.Event()  # the peer closed it, or the server cut it
        self.cut = False  # cut by the server: nothing it sent runs any more
        self.lost = False  # its end has been dealt with


COMMAND_FAULTS = ("stall", "close", "silent", "refuse", "delay", "wrong_id", "split",
                  "garbage")


class CommandServer:
    def __init__(self, ctl, journal, faults):
        self.ctl = ctl
        self.journal = journal
        self.faults = faults
        self.server = None
        self.conns = {}
        self.stalled_until = 0.0
        self.stall_open = False  # a stall began and its end is not journaled yet

    async def start(self, host, port):
        self.server = await asyncio.start_server(self._serve, host, port)
        return self.server.sockets[0].getsockname()[1]

    def close_all(self, cause="drop"):
        for conn in list(self.conns.values()):
            self._cut(conn, cause)

    async def drop_all(self):
        self.close_all("drop")

    async def stop(self):
        if self.server:
            self.server.close()
        self.close_all("stop")
        if self.server:
            await self.server.wait_closed()

    # ---- connections -------------------------------------------------------------------

    async def _serve(self, reader, writer):
        conn = _Connection(next(_conn_ids), writer)
        self.conns[conn.id] = conn
        peer = writer.get_extra_info("peername")
        self.journal.add("command", event="connect", conn=conn.id, peer=str(peer))
        worker = asyncio.create_task(self._work(conn))
        framer = Framer()
        cause = "closed"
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
                    conn.inbox.put_nowait(self._receive(conn, *item))
        except ConnectionResetError:
            cause = "reset"
        except (ConnectionError, OSError):
            cause = "error"
        except asyncio.CancelledError:
            cause = "stop"
        finally:
            # What arrived before the end still runs in order; its waits end at once.
            conn.gone.set()
            conn.inbox.put_nowait(None)
            try:
                await worker
            except (asyncio.CancelledError, Exception):
                pass
            self._lose(conn, cause)
            self.conns.pop(conn.id, None)
            try:
                writer.close()
            except Exception:
                pass

    def _cut(self, conn, cause):
        conn.cut = True
        conn.gone.set()
        conn.inbox.put_nowait(None)
        self._lose(conn, cause)
        try:
            conn.writer.close()
        except Exception:
            pass

    def _lose(self, conn, cause):
        if conn.lost:
            return
        conn.lost = True
        with self.ctl.lock:
            queued = self.ctl.drop_owner(conn.id)
        if queued is not None:
            self.journal.add("command", event="abort_on_disconnect", conn=conn.id, cause=cause,
                             queued=queued)
        self.journal.add("command", event="disconnect", conn=conn.id, cause=cause)

    def _receive(self, conn, kind, raw):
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
        self._stall_left()  # a stall that is over is journaled before what follows it
        entry = self.journal.add("command", conn=conn.id, raw=text, cmd=cmd, params=params)
        return _Request(cmd, params, results, entry)

    async def _work(self, conn):
        req = None
        try:
            while True:
                req = await conn.inbox.get()
                if req is None or conn.cut:
                    break
                if not await self._handle(conn, req):
                    break
                req = None
        except _Gone as gone:
            self.journal.update(req.entry, dropped=gone.args[0] if gone.args else "waiting")
        except ConnectionError:
            pass
        except Exception as e:  # a fault of the sim itself: end this connection, not the sim
            print(f"command connection {conn.id} failed inside the sim: {e!r}",
                  file=sys.stderr, flush=True)
            self._cut(conn, "error")
        while not conn.inbox.empty():
            rest = conn.inbox.get_nowait()
            if rest is not None:
                self.journal.update(rest.entry, dropped="queued")

    async def _sleep(self, conn, seconds):
        """A pause that the end of the connection cuts short (raises _Gone)."""
        if conn.gone.is_set():
            raise _Gone
        try:
            await asyncio.wait_for(conn.gone.wait(), seconds)
        except asyncio.TimeoutError:
            return
        raise _Gone

    async def _drain(self, conn):
        if not conn.gone.is_set():  # a peer that has gone is not waited for
            await conn.writer.drain()

    # ---- stall: nothing runs on the command server until it ends -----------------------

    def _stall(self, seconds, conn):
        end = time.monotonic() + max(0.0, float(seconds))
        if end <= self.stalled_until:
            return
        self.stalled_until = end
        if not self.stall_open:
            self.stall_open = True
            self.journal.add("command", event="stall", conn=conn.id, seconds=float(seconds))
        asyncio.get_running_loop().call_later(float(seconds), self._stall_left)

    def _stall_left(self):
        left = self.stalled_until - time.monotonic()
        if left <= 0 and self.stall_open:
            self.stall_open = False
            self.journal.add("command", event="stall_end")
        return left

    def end_stall(self):
        self.stalled_until = 0.0
        self._stall_left()

    async def _unstalled(self, conn):
        while True:
            left = self._stall_left()
            if left <= 0:
                return
            await self._sleep(conn, min(left, 0.005))  # end_stall may end it early

    # ---- one request -------------------------------------------------------------------

    async def _handle(self, conn, req):
        """False when the connection is to be closed."""
        cmd, params, results, entry = req.cmd, req.params, req.results, req.entry
        try:
            await self._unstalled(conn)
            fault = self.faults.take(COMMAND_FAULTS, cmd=cmd) if cmd is not None else None
            if fault and fault["name"] == "stall":
                self.journal.update(entry, fault="stall")
                self._stall(fault["seconds"], conn)
                await self._unstalled(conn)
        except _Gone:
            raise _Gone("queued")
        if fault and fault["name"] == "close":
            self.journal.update(entry, fault="close")
            self._cut(conn, "close")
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
            await self._sleep(conn, float(fault["seconds"]))
        reply_cmd = 0 if cmd is None else cmd
        out = reply_bytes(reply_cmd, results)
        writer = conn.writer
        if fault and fault["name"] == "wrong_id":
            self.journal.update(entry, fault="wrong_id")
            other = fault["reply_id"]
            if other is None:
                other = reply_cmd % 71 + 1
            writer.write(reply_bytes(other, results))
            await self._drain(conn)
            if not fault["then_right"]:
                return True
            await self._sleep(conn, float(fault["gap"]))
        elif fault and fault["name"] == "split":
            self.journal.update(entry, fault="split")
            half = len(out) // 2
            writer.write(out[:half])
            await self._drain(conn)
            await self._sleep(conn, float(fault["gap"]))
            out = out[half:]
        elif fault and fault["name"] == "garbage":
            self.journal.update(entry, fault="garbage")
            out = str(fault["text"]).encode("utf-8")
        writer.write(out)
        await self._drain(conn)
        return True

    async def _execute(self, conn, cmd, params):
        try:
            out = catalogue.execute(self.ctl, conn.id, cmd, params)
        except Refused as e:
            return [False, e.category, e.code]
        except Exception as e:  # a fault of the sim itself must not kill the connection
            print(f"command {cmd} failed inside the sim: {e!r}", file=sys.stderr, flush=True)
            return [False, 3, 99]
        if not isinstance(out, tuple):
            return out
        what, arg = out
        if what == "delay":
            await self._sleep(conn, arg)
            return [True]
        if what == "join":
            while not catalogue.queue_empty(self.ctl):
                await self._sleep(conn, 0.005)
            return [True]
        while True:  # "wait": a synchronous motion answers when it ends
            state = catalogue.finish_wait(self.ctl, arg)
            if state == "done":
                return [True]
            if state == "aborted":
                return [False, 5, 2]
            await self._sleep(conn, 0.005)
