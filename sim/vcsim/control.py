"""Control interface: a small HTTP/JSON server on its own loopback port.

  GET  /state                 the simulated state
  POST /set          {...}    change state fields (see FIELDS)
  POST /fault        {...}    arm a named fault; GET /faults lists them; POST /faults/clear
  GET  /journal?since=N&channel=C   what was received; POST /journal/clear
  GET  /status_line           the position script's line as it would print now
  POST /drop         {"channel": "command" | "ssh" | "ftp"}   close those connections now
  POST /ping                  one ping of the pendant's link watch: {"answered": bool}
"""

import json
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from . import statusline
from .faults import FaultError
from .robot import MODEL_AXES, Refused, model_code


class FieldError(ValueError):
    pass


def _int(lo=None, hi=None):
    def conv(v):
        if isinstance(v, bool) or not isinstance(v, int):
            raise FieldError("integer expected")
        if (lo is not None and v < lo) or (hi is not None and v > hi):
            raise FieldError(f"must be from {lo} to {hi}")
        return v
    return conv


def _bool(v):
    if isinstance(v, bool):
        return v
    if isinstance(v, int) and v in (0, 1):
        return bool(v)
    raise FieldError("true or false expected")


def _text(v):
    if not isinstance(v, str):
        raise FieldError("text expected")
    return v


def _reals(n):
    def conv(v):
        if not isinstance(v, list) or len(v) > n or not all(
                isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
            raise FieldError(f"list of at most {n} numbers expected")
        return [float(x) for x in v]
    return conv


def _ints(n):
    def conv(v):
        if not isinstance(v, list) or len(v) != n or not all(
                isinstance(x, int) and not isinstance(x, bool) for x in v):
            raise FieldError(f"list of {n} integers expected")
        return v
    return conv


def _choice(*allowed):
    def conv(v):
        if v not in allowed:
            raise FieldError(f"one of {', '.join(allowed)} expected")
        return v
    return conv


def _positive(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)) or v <= 0:
        raise FieldError("positive number expected")
    return float(v)


def _release_only(v):
    if v is not None:
        raise FieldError("only null (release the permission) is allowed")
    return None


def _set_servo(ctl, v):
    ctl.servo = v
    if not v:
        ctl.abort()


def _set_flag(i):
    def setter(ctl, v):
        ctl.flags[i] = v
    return setter


def _set_reg(name):
    def setter(ctl, v):
        ctl.registers[name] = v
    return setter


def _set_joints(ctl, v):
    ctl.set_joints_now(v)


def _set_aux(ctl, v):
    ctl.abort()
    vals = v + [None] * (4 - len(v))
    for i, x in enumerate(vals):
        if x is None:
            continue
        if i < 2:
            ctl.joints[6 + i] = x
        else:
            ctl.aux34[i - 2] = x


def _attr(name):
    def setter(ctl, v):
        setattr(ctl, name, v)
    return setter


def _nullable(conv):
    def c(v):
        return None if v is None else conv(v)
    return c


FIELDS = {
    "servo": (_bool, _set_servo),
    "estop": (_bool, lambda c, v: c.set_estop(v)),
    "enable_switch": (_bool, _attr("enable_switch")),
    "key_switch": (_int(0, 3), lambda c, v: c.set_key_switch(v)),
    "system_status": (_int(0, 15), _attr("system_status")),
    "error_code": (_int(0, 255), _attr("error_code")),
    "model": (_text, _attr("model")),
    "axes": (_int(0, 16), _attr("axes")),
    "serial": (_text, _attr("serial")),
    "mcs_version": (_text, _attr("mcs_version")),
    "mcs_build": (_text, _attr("mcs_build")),
    "teach_mode_file": (_text, _attr("teach_mode_file")),
    "digital_inputs": (_int(0, 0xFFFF), _attr("digital_inputs")),
    "arm_inputs": (_int(0, 0xFF), _attr("arm_inputs")),
    "digital_outputs": (_int(0, 0xFFFFFFFF), lambda c, v: c.set_digital_outputs(v)),
    "arm_outputs": (_int(0, 0xF), lambda c, v: c.set_arm_outputs(v)),
    "assigned_outputs": (_ints(8), _attr("assigned")),
    "singular": (_int(0, 0x7FFFFFFF), _set_flag(0)),
    "speed_limit": (_int(0, 0x7FFFFFFF), _set_flag(1)),
    "angle_limit": (_int(0, 0x7FFFFFFF), _set_flag(2)),
    "hw_version": (_int(0, 15), _attr("hw_version")),
    "in_rl": (_nullable(_int(0, 255)), _set_reg("in_rl")),
    "in_rh": (_nullable(_int(0, 255)), _set_reg("in_rh")),
    "in_x1": (_nullable(_int(0, 255)), _set_reg("in_x1")),
    "in_x2": (_nullable(_int(0, 255)), _set_reg("in_x2")),
    "out_rl": (_nullable(_int(0, 255)), _set_reg("out_rl")),
    "rbcoord": (_int(0, 16), _attr("rbcoord")),
    "joints": (_reals(8), _set_joints),
    "aux": (_reals(4), _set_aux),
    "version_major": (_int(0, 1000), _attr("version_major")),
    "version_minor": (_int(0, 1000), _attr("version_minor")),
    "reply_form": (_choice("auto", "short", "long"), _attr("reply_form")),
    "speed_scale": (_positive, _attr("speed_scale")),
    "permission": (_release_only, _attr("permission_owner")),
    "queue_limit": (_int(1, 100000), _attr("queue_limit")),
}


def snapshot(ctl):
    with ctl.lock:
        vec = ctl.current()
        pose, posture = ctl.pose_of(vec)
        return {
            "model": ctl.model, "model_code": ctl.code, "axes": ctl.axes,
            "serial": ctl.serial, "mcs_version": ctl.mcs_version, "mcs_build": ctl.mcs_build,
            "version": [ctl.version_major, ctl.version_minor, ctl.version_patch],
            "servo": ctl.servo, "estop": ctl.estop, "enable_switch": ctl.enable_switch,
            "key_switch": ctl.key_switch, "system_status": ctl.system_status,
            "error_code": ctl.error_code,
            "joints": vec[:8], "aux": [vec[6], vec[7], vec[8], vec[9]],
            "pose": pose, "posture": posture, "rbcoord": ctl.rbcoord,
            "tool": ctl.tool_id, "tools": {str(k): v for k, v in ctl.tools.items()},
            "queue": ctl.queue_length(), "asyncm": ctl.asyncm, "passm": ctl.passm,
            "slspeed": ctl.slspeed, "override": ctl.override,
            "suspended": ctl.suspended_at is not None,
            "permission": ctl.permission_owner,
            "digital_inputs": ctl.digital_inputs, "arm_inputs": ctl.arm_inputs,
            "digital_outputs": ctl.digital_outputs(), "arm_outputs": ctl.arm_outputs(),
            "assigned_outputs": list(ctl.assigned), "flags": list(ctl.flags),
            "registers": ctl.register_values(), "hw_version": ctl.hw_version,
            "words": {str(k): ctl.word(k) for k in sorted(set(ctl.words) | {0, 1, 128})},
            "encoder_reset_mask": ctl.encoder_reset_mask,
            "settings": ctl.settings, "reply_form": ctl.reply_form,
            "teach_mode_file": ctl.teach_mode_file,
            "clock_offset": ctl.clock_offset,
        }


def apply(ctl, values):
    if not isinstance(values, dict):
        raise FieldError("a JSON object of fields is expected")
    unknown = [k for k in values if k not in FIELDS]
    if unknown:
        raise FieldError(f"unknown fields {unknown}; known: {sorted(FIELDS)}")
    converted = {}
    if "model" in values and "axes" not in values and isinstance(values["model"], str):
        values = dict(values, axes=MODEL_AXES.get(model_code(values["model"]), 6))
    for k, v in values.items():
        try:
            converted[k] = FIELDS[k][0](v)
        except FieldError as e:
            raise FieldError(f"{k}: {e}")
    with ctl.lock:
        for k, v in converted.items():
            try:
                FIELDS[k][1](ctl, v)
            except Refused as e:
                raise FieldError(f"{k}: refused {e.category}/{e.code}")


class ControlServer:
    def __init__(self, vc):
        self.vc = vc
        self.httpd = None
        self.thread = None

    def start(self, host, port):
        vc = self.vc

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, fmt, *args):
                pass

            def _send(self, code, obj):
                body = json.dumps(obj).encode("utf-8")
                self.send_response(code)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def _body(self):
                n = int(self.headers.get("Content-Length") or 0)
                if n == 0:
                    return {}
                return json.loads(self.rfile.read(n).decode("utf-8"))

            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                q = urllib.parse.parse_qs(url.query)
                try:
                    if url.path == "/state":
                        return self._send(200, snapshot(vc.ctl))
                    if url.path == "/journal":
                        since = int(q.get("since", ["0"])[0])
                        channel = q.get("channel", [None])[0]
                        if vc.real:
                            vc.real.sync()  # what the real servers logged so far
                        entries = vc.journal.entries(since, channel)
                        return self._send(200, {"entries": entries,
                                                "last": vc.journal.last_seq()})
                    if url.path == "/faults":
                        return self._send(200, {"faults": vc.faults.active(),
                                                "hits": vc.faults.hits})
                    if url.path == "/status_line":
                        return self._send(200, {"line": statusline.line(vc.ctl)})
                    return self._send(404, {"error": f"no such path {url.path}"})
                except ValueError as e:
                    return self._send(400, {"error": str(e)})

            def do_POST(self):
                url = urllib.parse.urlsplit(self.path)
                try:
                    body = self._body()
                    if url.path == "/set":
                        apply(vc.ctl, body)
                        return self._send(200, {"ok": True})
                    if url.path == "/fault":
                        f = vc.faults.add(body)
                        return self._send(200, {"ok": True, "fault": f})
                    if url.path == "/faults/clear":
                        vc.clear_faults()
                        return self._send(200, {"ok": True})
                    if url.path == "/journal/clear":
                        vc.journal.clear()
                        return self._send(200, {"ok": True})
                    if url.path == "/drop":
                        vc.drop(body)
                        return self._send(200, {"ok": True})
                    if url.path == "/ping":
                        return self._send(200, {"answered": vc.ping()})
                    return self._send(404, {"error": f"no such path {url.path}"})
                except (ValueError, FaultError, FieldError) as e:
                    return self._send(400, {"error": str(e)})
                except Exception as e:  # a fault of the sim: answer instead of hanging up
                    return self._send(500, {"error": repr(e)})

        self.httpd = ThreadingHTTPServer((host, port), Handler)
        self.httpd.daemon_threads = True
        self.thread = threading.Thread(target=self.httpd.serve_forever, args=(0.1,),
                                       name="control", daemon=True)
        self.thread.start()
        return self.httpd.server_address[1]

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
