"""The simulated controller: robot position, motion queue, permission, I/O words, system state.

Everything is guarded by one re-entrant lock (`Controller.lock`), because the command server,
the SSH and FTP servers and the control interface run on different threads. Positions are
kept in the pendant's units (mm, degrees); the command catalogue converts at the wire.
"""

import math
import threading
import time

from . import kinematics as kin

AUX_MODELS = {"KTEW", "RQMY", "RQMN", "RQMNU"}
MODEL_AXES = {"KTE": 6, "KTG": 4, "KTH": 4, "KTJ": 1, "KTL": 4, "KTEW": 8, "HUV": 2,
              "PNB": 6, "PWB": 4, "RQMY": 5, "RQMN": 5, "RQMYU": 4, "RQMNU": 6}

ASSIGNED_FUNCTIONS = ("running", "svon", "emo", "hw_err", "sw_err", "abs_lost", "in_pause",
                      "error")

SERVO_WORD = 128
PULSES_PER_DEG = 1000.0
GEAR_RATIO = 100.0
MASK32 = 0xFFFFFFFF


def model_code(text):
    if text[:5] in ("RQMYU", "RQMNU"):
        return text[:5]
    if text[:4] in ("KTEW", "RQMY", "RQMN"):
        return text[:4]
    return text[:3]


class Refused(Exception):
    """A command refused with an entry of the controller error table."""

    def __init__(self, category, code):
        super().__init__(f"{category}/{code}")
        self.category = category
        self.code = code


def smooth(s):
    s = max(0.0, min(1.0, s))
    return s * s * (3.0 - 2.0 * s)


class Segment:
    __slots__ = ("id", "kind", "start", "end", "start_pose", "end_pose", "duration", "posture",
                 "rbcoord", "tool", "ramp")

    def __init__(self, seg_id, kind, start, end, duration, start_pose=None, end_pose=None,
                 posture=0, rbcoord=None, tool=None):
        self.id = seg_id
        self.kind = kind  # "joint" or "cart"
        self.start = start  # 10 values: J1..J8, aux3, aux4
        self.end = end
        self.start_pose = start_pose
        self.end_pose = end_pose
        self.duration = duration
        self.posture = posture
        self.rbcoord = rbcoord
        self.tool = tool
        # False for a segment sent with acceleration and deceleration times of 0: it runs at
        # its speed from start to end, as the segments of a continuous jog do.
        self.ramp = True


class Controller:
    def __init__(self, cfg):
        self.lock = threading.RLock()
        self.cfg = cfg
        self.model = cfg.get("robot", "model")
        axes = cfg.get("robot", "axes")
        self.axes = int(axes) if axes not in ("", "auto") else MODEL_AXES.get(
            model_code(self.model), 6)
        self.serial = cfg.get("robot", "serial")
        self.mcs_version = cfg.get("robot", "mcs_version")
        self.mcs_build = cfg.get("robot", "mcs_build")
        self.version_major = cfg.getint("version", "major")
        self.version_minor = cfg.getint("version", "minor")
        self.version_patch = cfg.getint("version", "patch")
        self.reply_form = cfg.get("robot", "reply_form")
        self.speed_scale = cfg.getfloat("robot", "speed_scale")
        self.max_joint_speed = cfg.getfloat("robot", "max_joint_speed")
        self.max_rot_speed = cfg.getfloat("robot", "max_rot_speed")
        self.queue_limit = cfg.getint("robot", "queue_limit")
        self.saveparams_delay = cfg.getfloat("robot", "saveparams_delay")

        self.joints = [float(v) for v in cfg.get("robot", "home").split(",")][:8]
        self.joints += [0.0] * (8 - len(self.joints))
        self.aux34 = [0.0, 0.0]
        self.posture_extra = 0
        self.rbcoord = 1
        self.tools = {}
        self.tool_id = 0

        self.queue = []
        self.seg_start = None
        self.next_seg_id = 1
        self.done_id = 0
        self.aborted_ids = set()
        self.suspended_at = None
        self.asyncm = 0
        self.passm = 0
        self.slspeed = 0.0
        self.overlap = 0.0
        self.override = 100
        self.settings = {}  # values of the setting commands nobody reads back

        self.permission_owner = None
        self.servo = cfg.getboolean("robot", "servo")
        self.estop = False
        self.enable_switch = True
        self.key_switch = cfg.getint("robot", "key_switch")
        self.system_status = 4 if self.key_switch == 3 else 2
        self.error_code = 0
        self.flags = [0, 0, 0]  # singular, speed limit, joint angle limit
        self.hw_version = 0
        self.registers = {"in_rl": None, "in_rh": None, "in_x1": None, "in_x2": None,
                          "out_rl": None}
        self.teach_mode_file = "teach_data"
        self.words = {}
        self.digital_inputs = 0
        self.arm_inputs = 0
        self.assigned = [0] * 8
        self.encoder_reset_mask = 0
        self.clock_offset = 0.0
        self.hwclock_offset = 0.0

    # ---- configuration ------------------------------------------------------------------

    @property
    def code(self):
        return model_code(self.model)

    @property
    def uses_aux(self):
        return self.code in AUX_MODELS

    @property
    def linear_joint_support(self):
        return self.version_major >= 1 or self.version_minor >= 8

    def long_replies(self):
        if self.reply_form == "long":
            return True
        if self.reply_form == "short":
            return False
        return self.uses_aux or self.axes > 6

    # ---- joint units on the wire ---------------------------------------------------------

    def joint_in(self, v):
        return v if self.linear_joint_support else math.degrees(v)

    def joint_out(self, v):
        return v if self.linear_joint_support else math.radians(v)

    # ---- motion --------------------------------------------------------------------------

    def _advance(self, now):
        if self.suspended_at is not None:
            return
        while self.queue:
            seg = self.queue[0]
            end = self.seg_start + seg.duration
            if now < end:
                break
            self._apply(seg.end, seg)
            self.queue.pop(0)
            self.done_id = seg.id
            self.seg_start = end
        if not self.queue:
            self.seg_start = None

    def _apply(self, vec, seg):
        self.joints = list(vec[:8])
        self.aux34 = list(vec[8:10])
        if seg.rbcoord is not None:
            self.rbcoord = seg.rbcoord

    def current(self, now=None):
        """J1..J8, aux3, aux4 at this moment (interpolated inside the running segment)."""
        now = time.monotonic() if now is None else now
        self._advance(now)
        if not self.queue:
            return self.joints + self.aux34
        seg = self.queue[0]
        t = (self.suspended_at if self.suspended_at is not None else now) - self.seg_start
        if seg.duration <= 0:
            s = 1.0
        elif seg.ramp:
            s = smooth(t / seg.duration)
        else:
            s = max(0.0, min(1.0, t / seg.duration))
        vec = [a + (b - a) * s for a, b in zip(seg.start, seg.end)]
        if seg.kind == "cart":
            pose = [a + (b - a) * s for a, b in zip(seg.start_pose, seg.end_pose)]
            try:
                vec[:6] = kin.inverse(pose, seg.posture, vec[:6], seg.tool)
            except kin.KinematicsError:
                pass
        return vec

    def planned_end(self):
        self._advance(time.monotonic())
        if self.queue:
            return list(self.queue[-1].end)
        return self.joints + self.aux34

    def queue_length(self):
        self._advance(time.monotonic())
        return len(self.queue)

    def tool(self):
        return self.tools.get(self.tool_id, (0.0,) * 6)

    def pose_of(self, vec):
        x, y, z, rz, ry, rx, elbow = kin.forward(vec[:6], self.tool())
        posture = (self.posture_extra & ~1) | elbow
        return [x, y, z, rz, ry, rx], posture

    def check_motion_allowed(self, owner):
        if self.permission_owner != owner:
            raise Refused(3, 1)
        if self.estop or not self.enable_switch:
            raise Refused(3, 15)
        if not self.servo:
            raise Refused(3, 1)
        if self.system_status in (10, 11):
            raise Refused(3, 17)
        if self.queue_length() >= self.queue_limit:
            raise Refused(3, 23)

    def _duration_joint(self, start, end, pct):
        if pct <= 0.0:
            raise Refused(3, 2)
        rate = self.max_joint_speed * min(pct, 100.0) / 100.0 * self.speed_scale
        delta = max(abs(b - a) for a, b in zip(start, end))
        return max(delta / rate, 0.005)

    def _duration_cart(self, start_pose, end_pose, start, end, v_m_s):
        if v_m_s <= 0.0:
            raise Refused(3, 2)
        dist = math.dist(start_pose[:3], end_pose[:3])
        rot = max(abs(kin.norm180(b - a)) for a, b in zip(start_pose[3:], end_pose[3:]))
        extra = max(abs(b - a) for a, b in zip(start[6:], end[6:]))
        t = max(dist / (v_m_s * 1000.0 * self.speed_scale),
                rot / (self.max_rot_speed * self.speed_scale),
                extra / (self.max_joint_speed * self.speed_scale))
        return max(t, 0.005)

    def _enqueue(self, seg):
        now = time.monotonic()
        self._advance(now)
        if not self.queue:
            self.seg_start = now
        self.queue.append(seg)
        return seg.id

    def _new_id(self):
        i = self.next_seg_id
        self.next_seg_id += 1
        return i

    def move_joints(self, target, pct, owner, extra=None):
        """target: J1..J8 in degrees (missing ones stay). Returns the segment id."""
        self.check_motion_allowed(owner)
        start = self.planned_end()
        end = list(start)
        for i, v in enumerate(target):
            end[i] = v
        if extra is not None:
            end[8:10] = extra
        if not kin.within_limits(end[:8]):
            raise Refused(*kin.OUT_OF_RANGE)
        dur = self._duration_joint(start, end, pct)
        return self._enqueue(Segment(self._new_id(), "joint", start, end, dur))

    def solve(self, pose, posture, counter=None, start=None):
        """Cartesian pose (mm/deg) -> J1..J6 with the current tool."""
        start = self.planned_end() if start is None else start
        try:
            return kin.inverse(pose, posture, start[:6], self.tool(), counter)
        except kin.KinematicsError as e:
            raise Refused(e.category, e.code)

    def move_pose(self, pose, posture, rbcoord, aux, pct=None, v_m_s=None, owner=None,
                  counter=None):
        """Point-to-point (pct) or linear (v_m_s) move to a Cartesian pose."""
        self.check_motion_allowed(owner)
        start = self.planned_end()
        joints = self.solve(pose, posture, counter, start)
        end = joints + start[6:8] + start[8:10]
        if aux is not None:
            end[6], end[7], end[8], end[9] = aux
        if not kin.within_limits(end[:8]):
            raise Refused(*kin.OUT_OF_RANGE)
        if v_m_s is None:
            dur = self._duration_joint(start, end, pct)
            self.posture_extra = int(posture)
            seg = Segment(self._new_id(), "joint", start, end, dur, rbcoord=rbcoord)
            return self._enqueue(seg)
        start_pose, _ = self.pose_of(start)
        end_pose = list(pose)
        # Keep the interpolation on the short way round for the angles.
        for i in range(3, 6):
            end_pose[i] = start_pose[i] + kin.norm180(end_pose[i] - start_pose[i])
        dur = self._duration_cart(start_pose, end_pose, start, end, v_m_s)
        self.posture_extra = int(posture)
        seg = Segment(self._new_id(), "cart", start, end, dur, start_pose, end_pose,
                      int(posture), rbcoord, self.tool())
        return self._enqueue(seg)

    def set_ramp(self, seg_id, ramp):
        for seg in self.queue:
            if seg.id == seg_id:
                seg.ramp = ramp

    def abort(self):
        now = time.monotonic()
        vec = self.current(now)
        if len(self.aborted_ids) > 10000:
            self.aborted_ids.clear()
        self.aborted_ids.update(s.id for s in self.queue)
        self.joints = list(vec[:8])
        self.aux34 = list(vec[8:10])
        self.queue = []
        self.seg_start = None
        self.suspended_at = None

    def suspend(self):
        if self.suspended_at is None:
            self.suspended_at = time.monotonic()

    def resume(self):
        if self.suspended_at is not None:
            if self.seg_start is not None:
                self.seg_start += time.monotonic() - self.suspended_at
            self.suspended_at = None

    def segment_state(self, seg_id):
        """'done', 'aborted' or 'running'."""
        self._advance(time.monotonic())
        if seg_id in self.aborted_ids:
            return "aborted"
        if seg_id <= self.done_id:
            return "done"
        return "running"

    def set_joints_now(self, joints):
        self.abort()
        for i, v in enumerate(joints[:8]):
            self.joints[i] = float(v)

    # ---- permission ----------------------------------------------------------------------

    def acquire(self, owner):
        if self.permission_owner not in (None, owner):
            raise Refused(3, 18)
        self.permission_owner = owner

    def release(self, owner):
        if self.permission_owner == owner:
            self.permission_owner = None

    def drop_owner(self, owner):
        """The connection `owner` is gone. When it held the permission, the robot stops where
        it is (as `abortm`) and the permission is free: the number of motions that were
        queued, the running one included. None when it did not hold it."""
        if self.permission_owner != owner:
            return None
        queued = self.queue_length()
        self.abort()
        self.permission_owner = None
        return queued

    # ---- servo, e-stop and system state ---------------------------------------------------

    def set_servo(self, on):
        on = bool(on)
        if on and (self.estop or not self.enable_switch):
            raise Refused(3, 15)
        if not on:
            self.abort()
        self.servo = on

    def set_estop(self, on):
        self.estop = bool(on)
        if self.estop:
            self.abort()
            self.servo = False

    def set_key_switch(self, mode):
        self.key_switch = int(mode)
        if self.system_status in (2, 4):
            if self.key_switch == 3:
                self.system_status = 4
            elif self.key_switch == 0:
                self.system_status = 2

    def reset_error(self):
        if self.system_status in (10, 11, 12, 13):
            self.system_status = 4 if self.key_switch == 3 else 2
            self.error_code = 0
            return True
        return False

    # ---- I/O -----------------------------------------------------------------------------

    def _input_word(self):
        return 16 if self.code == "HUV" else 0

    def _output_bit(self, n):
        """(word, bit) of digital output n (1..32)."""
        if self.code == "HUV":
            a = 768 + n - 1
        else:
            a = 16 + n - 1
        return a // 32, a % 32

    def _function_states(self):
        run = self.queue_length() > 0
        return {"running": run, "svon": self.servo, "emo": self.estop,
                "hw_err": self.system_status == 11, "sw_err": self.system_status == 10,
                "abs_lost": self.system_status == 3,
                "in_pause": self.suspended_at is not None,
                "error": self.system_status in (10, 11)}

    def word(self, n):
        """The 64-bit value of I/O word n as the controller sees it now."""
        value = self.words.get(n, 0)
        if n == self._input_word():
            value = (value & ~0xFFFF) | (self.digital_inputs & 0xFFFF)
        if n == SERVO_WORD:
            value = (value & ~1) | (1 if self.servo else 0)
        states = self._function_states()
        for name, addr in zip(ASSIGNED_FUNCTIONS, self.assigned):
            if 16 <= addr <= 47 and addr // 32 == n:
                bit = 1 << (addr % 32)
                value = (value | bit) if states[name] else (value & ~bit)
        return value

    def ioctrl(self, wordno, data_l, mask_l, data_h, mask_h):
        for v in (data_l, mask_l, data_h, mask_h):
            if v < 0 or v > MASK32:
                raise Refused(3, 2)
        if wordno < 0 or wordno > 1023:
            raise Refused(3, 2)
        data = (data_h << 32) | data_l
        mask = (mask_h << 32) | mask_l
        old = self.words.get(wordno, 0)
        new = (old & mask) | (data & ~mask & ((1 << 64) - 1))
        if wordno != SERVO_WORD:
            self.words[wordno] = new
        value = self.word(wordno)
        return value & MASK32, (value >> 32) & MASK32

    def digital_outputs(self):
        value = 0
        for n in range(1, 33):
            w, b = self._output_bit(n)
            if self.word(w) >> b & 1:
                value |= 1 << (n - 1)
        return value

    def set_digital_outputs(self, value):
        for n in range(1, 33):
            w, b = self._output_bit(n)
            cur = self.words.get(w, 0)
            if value >> (n - 1) & 1:
                cur |= 1 << b
            else:
                cur &= ~(1 << b)
            self.words[w] = cur

    def arm_outputs(self):
        return (self.word(1) >> 16) & 0xF

    def set_arm_outputs(self, value):
        cur = self.words.get(1, 0) & ~(0xF << 16)
        self.words[1] = cur | ((value & 0xF) << 16)

    # ---- registers -----------------------------------------------------------------------

    def register_values(self):
        hw = self.hw_version
        rl = hw & 0x3
        rh = (1 if self.enable_switch else 0)
        rh |= (3 if self.servo else 0) << 1
        rh |= (0 if self.estop else 3) << 3
        rh |= (self.key_switch & 3) << 5
        x1 = (hw >> 2) & 1
        x2 = (hw >> 3) & 1
        if self.key_switch == 3:
            x2 |= 1 << 3
        x2 |= 3 << 4
        x2 |= (self.key_switch & 3) << 6
        out = (3 if self.servo else 0) | ((1 if self.servo else 0) << 2) | (
            (1 if self.system_status not in (10, 11) else 0) << 3)
        computed = {"in_rl": rl, "in_rh": rh, "in_x1": x1, "in_x2": x2, "out_rl": out}
        return {k: (computed[k] if v is None else v) for k, v in self.registers.items()}

    # ---- clock ---------------------------------------------------------------------------

    def now(self):
        return time.time() + self.clock_offset
