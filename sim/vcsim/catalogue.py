"""The 71 commands of the command server: parameter shapes, types and what each one does.

Shapes are checked the way the controller's error table tells them apart:
  2/6 "Invalid parameter data type"  - a real where an integer belongs, or the reverse
  2/8 "Invalid parameter array type" - a scalar where a group belongs, or the reverse
  2/7 "Invalid data format"          - a wrong number of parameters or group elements
"""

import math
import sys

from . import kinematics as kin
from .robot import GEAR_RATIO, PULSES_PER_DEG, Refused

I, R, N = "i", "r", "n"  # integer, real, any number

POSE = [R] * 6 + [I, I]
POSE_AUX = POSE + [R] * 4
POSE_MT = POSE + [I, I]
POSE_MT_AUX = POSE_MT + [R] * 4
J6, J8 = [R] * 6, [R] * 8
P6, P8 = [I] * 6, [I] * 8
C6, C6A = [R] * 6, [R] * 10
TAIL = [R, R, R]


class Group:
    def __init__(self, *alternatives):
        self.alternatives = alternatives


def _is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def _is_real(v):
    return isinstance(v, float)


def _type_ok(t, v):
    if t == I:
        return _is_int(v)
    if t == R:
        return _is_real(v)
    return _is_int(v) or _is_real(v)


def _scalar(v):
    return not isinstance(v, (list, dict, str)) and v is not None


def check_params(forms, params):
    """Returns (form index, group choices) or raises Refused with the table's 2/x error."""
    if not isinstance(params, list):
        raise Refused(2, 8)
    counted = [i for i, f in enumerate(forms) if len(f) == len(params)]
    if not counted:
        raise Refused(2, 7)
    error = None
    for fi in counted:
        form = forms[fi]
        choices = []
        try:
            for kind, value in zip(form, params):
                if isinstance(kind, Group):
                    if not isinstance(value, list):
                        raise Refused(2, 8)
                    alt = [a for a in kind.alternatives if len(a) == len(value)]
                    if not alt:
                        raise Refused(2, 7)
                    types = alt[0]
                    for t, v in zip(types, value):
                        if isinstance(v, list):
                            raise Refused(2, 8)
                        if not _scalar(v) or not _type_ok(t, v):
                            raise Refused(2, 6)
                    choices.append(kind.alternatives.index(types))
                else:
                    if isinstance(value, list):
                        raise Refused(2, 8)
                    if not _scalar(value) or not _type_ok(kind, value):
                        raise Refused(2, 6)
            return fi, choices
        except Refused as e:
            error = error or e
    raise error


# ---- conversions -------------------------------------------------------------------------

def pose_in(g):
    """Wire pose group (m, rad) -> (pose mm/deg, posture, rbcoord, rest)."""
    pose = [g[0] * 1000.0, g[1] * 1000.0, g[2] * 1000.0,
            math.degrees(g[3]), math.degrees(g[4]), math.degrees(g[5])]
    return pose, g[6], g[7], list(g[8:])


def pose_out(pose, posture, rbcoord):
    return [pose[0] / 1000.0, pose[1] / 1000.0, pose[2] / 1000.0,
            math.radians(pose[3]), math.radians(pose[4]), math.radians(pose[5]),
            int(posture), int(rbcoord)]


def cart_delta(g):
    d = [g[0] * 1000.0, g[1] * 1000.0, g[2] * 1000.0,
         math.degrees(g[3]), math.degrees(g[4]), math.degrees(g[5])]
    return d, list(g[6:])


def aux_now(vec):
    return [vec[6], vec[7], vec[8], vec[9]]


# ---- handlers ----------------------------------------------------------------------------
# Each takes (ctl, owner, params, choices) and returns the results after the success flag,
# or ("wait", segment id) for a motion that a synchronous controller answers at its end.

def _motion(ctl, seg_id, p=None):
    if p is not None and len(p) >= 4 and p[2] == 0 and p[3] == 0:
        ctl.set_ramp(seg_id, False)
    if ctl.asyncm:
        return []
    return ("wait", seg_id)


def h_nop(ctl, owner, p, c):
    print("nop", file=sys.stderr, flush=True)
    return []


def h_svctrl(ctl, owner, p, c):
    if p[0] == 1:
        ctl.set_servo(True)
    elif p[0] in (0, 2):
        ctl.set_servo(False)
    else:
        raise Refused(3, 2)
    return []


def h_plsmove(ctl, owner, p, c):
    joints = [v / PULSES_PER_DEG for v in p[0]]
    return _motion(ctl, ctl.move_joints(joints, p[1], owner))


def h_mtrmove(ctl, owner, p, c):
    joints = [math.degrees(v) / GEAR_RATIO for v in p[0]]
    return _motion(ctl, ctl.move_joints(joints, p[1], owner))


def h_jntmove(ctl, owner, p, c):
    joints = [ctl.joint_in(v) for v in p[0]]
    return _motion(ctl, ctl.move_joints(joints, p[1], owner), p)


def _pose_move(ctl, owner, g, linear_speed=None, pct=None, mt=False):
    pose, posture, rbcoord, rest = pose_in(g)
    counter = None
    if mt:
        cnt, option = rest[0], rest[1]
        rest = rest[2:]
        if option != 0:
            counter = cnt
    aux = rest if rest else None
    return ctl.move_pose(pose, posture, rbcoord, aux, pct=pct, v_m_s=linear_speed,
                         owner=owner, counter=counter)


def h_ptpmove(ctl, owner, p, c):
    return _motion(ctl, _pose_move(ctl, owner, p[0], pct=p[1]))


def h_cpmove(ctl, owner, p, c):
    return _motion(ctl, _pose_move(ctl, owner, p[0], linear_speed=p[1]), p)


def h_optcpmove(ctl, owner, p, c):
    return _motion(ctl, _pose_move(ctl, owner, p[0], linear_speed=p[1] / 1000.0))


def h_ptpmove_mt(ctl, owner, p, c):
    return _motion(ctl, _pose_move(ctl, owner, p[0], pct=p[1], mt=True))


def h_settool(ctl, owner, p, c):
    tid = p[0]
    if tid < 0 or tid > 15:
        raise Refused(3, 2)
    ctl.tools[tid] = (p[1] * 1000.0, p[2] * 1000.0, p[3] * 1000.0,
                      math.degrees(p[4]), math.degrees(p[5]), math.degrees(p[6]))
    return []


def h_changetool(ctl, owner, p, c):
    tid = p[0]
    if tid != 0 and tid not in ctl.tools:
        raise Refused(3, 3)
    ctl.tool_id = tid
    return []


def h_switch(attr):
    def handler(ctl, owner, p, c):
        if p[0] not in (0, 1):
            raise Refused(3, 2)
        setattr(ctl, attr, p[0])
        return []
    return handler


def h_store(name):
    def handler(ctl, owner, p, c):
        ctl.settings[name] = p
        return []
    return handler


def h_mark(ctl, owner, p, c):
    vec = ctl.current()
    pose, posture = ctl.pose_of(vec)
    out = pose_out(pose, posture, ctl.rbcoord)
    if ctl.long_replies():
        out += aux_now(vec)
    return out


def h_jmark(ctl, owner, p, c):
    vec = ctl.current()
    n = 8 if ctl.long_replies() else 6
    return [ctl.joint_out(v) for v in vec[:n]]


def h_ioctrl(ctl, owner, p, c):
    low, high = ctl.ioctrl(*p)
    return [low, high]


def h_j2r(ctl, owner, p, c):
    joints = [ctl.joint_in(v) for v in p[:-1]]
    rbcoord = p[-1]
    vec = ctl.current()
    full = joints + vec[len(joints):8] + vec[8:10]
    pose, posture = ctl.pose_of(full)
    out = pose_out(pose, posture, rbcoord)
    if len(joints) == 8:
        out += aux_now(full)
    return out


def _solve(ctl, g, counter=None):
    pose = [g[0] * 1000.0, g[1] * 1000.0, g[2] * 1000.0,
            math.degrees(g[3]), math.degrees(g[4]), math.degrees(g[5])]
    return ctl.solve(pose, g[6], counter, ctl.current())


def h_r2j(ctl, owner, p, c):
    joints = _solve(ctl, p)
    out = [ctl.joint_out(v) for v in joints]
    if len(p) == 12:
        out += [ctl.joint_out(p[8]), ctl.joint_out(p[9])]
    return out


def h_syssts(ctl, owner, p, c):
    typ = p[0]
    if typ == 5:
        return [ctl.queue_length()]
    if typ == 0:
        return [ctl.system_status]
    if typ == 1:
        return [ctl.error_code]
    return [0]


def _tool_relative(ctl, d):
    start = ctl.planned_end()
    pose, posture = ctl.pose_of(start)
    a = math.radians(pose[3])
    target = [pose[0] + d[0] * math.cos(a) - d[1] * math.sin(a),
              pose[1] + d[0] * math.sin(a) + d[1] * math.cos(a),
              pose[2] - d[2], pose[3] + d[3], pose[4] + d[4], pose[5] + d[5]]
    return start, target, posture


def h_trmove(ctl, owner, p, c):
    d, daux = cart_delta(p[0])
    start, target, posture = _tool_relative(ctl, d)
    aux = [a + b for a, b in zip(aux_now(start), daux)] if daux else None
    return _motion(ctl, ctl.move_pose(target, posture, ctl.rbcoord, aux, v_m_s=p[1],
                                      owner=owner), p)


def h_abortm(ctl, owner, p, c):
    ctl.abort()
    return []


def h_joinm(ctl, owner, p, c):
    return ("join", None)


def h_slspeed(ctl, owner, p, c):
    if p[0] <= 0.0:
        raise Refused(3, 2)
    ctl.slspeed = p[0]
    return []


def h_acq(ctl, owner, p, c):
    ctl.acquire(owner)
    return []


def h_rel(ctl, owner, p, c):
    ctl.release(owner)
    return []


def h_enable_mdo(ctl, owner, p, c):
    print(f"enable_mdo {p}", file=sys.stderr, flush=True)
    ctl.settings["enable_mdo"] = p
    return []


def h_pmark(ctl, owner, p, c):
    vec = ctl.current()
    n = 8 if ctl.long_replies() else 6
    return [int(round(v * PULSES_PER_DEG)) for v in vec[:n]]


def h_version(ctl, owner, p, c):
    return [ctl.version_major, ctl.version_minor, ctl.version_patch]


def h_encrst(ctl, owner, p, c):
    if not 1 <= p[0] <= 0xFF:
        raise Refused(3, 2)
    if ctl.servo:
        raise Refused(3, 4)
    ctl.encoder_reset_mask = p[0]
    return []


def h_saveparams(ctl, owner, p, c):
    return ("delay", ctl.saveparams_delay)


def h_calcplsoffset(ctl, owner, p, c):
    typ, mask = p
    if not 1 <= mask <= 0xFF:
        raise Refused(3, 2)
    if ctl.encoder_reset_mask == 0 or (mask & ~ctl.encoder_reset_mask):
        raise Refused(3, 22)
    ctl.settings["calcplsoffset"] = p
    ctl.encoder_reset_mask = 0
    if ctl.system_status == 3:
        ctl.system_status = 4 if ctl.key_switch == 3 else 2
    return []


def h_fsctrl(ctl, owner, p, c):
    raise Refused(3, 24)


def h_plan(ctl, owner, p, c):
    for g in p:
        if isinstance(g, list) and len(g) >= 8:
            counter = None
            if len(g) in (10, 14) and g[9] != 0:
                counter = g[8]
            _solve(ctl, g, counter)
    return []


def h_plan_relative(ctl, owner, p, c):
    d, _ = cart_delta(p[0])
    start = ctl.planned_end()
    pose, posture = ctl.pose_of(start)
    ctl.solve([a + b for a, b in zip(pose, d)], posture, None, start)
    return []


def h_plan_relative_sp(ctl, owner, p, c):
    pose, posture, _, _ = pose_in(p[0])
    d, _ = cart_delta(p[1])
    ctl.solve([a + b for a, b in zip(pose, d)], posture, None, ctl.current())
    return []


def h_mark_mt(ctl, owner, p, c):
    vec = ctl.current()
    pose, posture = ctl.pose_of(vec)
    out = pose_out(pose, posture, ctl.rbcoord) + [kin.counter_of(vec), 0, ctl.tool_id]
    if ctl.long_replies():
        out += aux_now(vec)
    return out


def h_j2r_mt(ctl, owner, p, c):
    joints = [ctl.joint_in(v) for v in p[:-1]]
    vec = ctl.current()
    full = joints + vec[len(joints):8] + vec[8:10]
    pose, posture = ctl.pose_of(full)
    out = pose_out(pose, posture, p[-1]) + [kin.counter_of(full), 0, ctl.tool_id]
    if len(joints) == 8:
        out += aux_now(full)
    return out


def h_r2j_mt(ctl, owner, p, c):
    counter = p[8] if p[9] != 0 else None
    joints = _solve(ctl, p, counter)
    out = [ctl.joint_out(v) for v in joints] + [p[6], kin.counter_of(joints)]
    if len(p) == 14:
        out += [ctl.joint_out(p[10]), ctl.joint_out(p[11])]
    return out


def h_jntrmove(ctl, owner, p, c):
    start = ctl.planned_end()
    joints = [s + ctl.joint_in(d) for s, d in zip(start, p[0])]
    return _motion(ctl, ctl.move_joints(joints, p[1], owner))


def h_cprmove(ctl, owner, p, c):
    d, daux = cart_delta(p[0])
    start = ctl.planned_end()
    pose, posture = ctl.pose_of(start)
    target = [a + b for a, b in zip(pose, d)]
    aux = [a + b for a, b in zip(aux_now(start), daux)] if daux else None
    return _motion(ctl, ctl.move_pose(target, posture, ctl.rbcoord, aux, v_m_s=p[1],
                                      owner=owner))


def h_suspendm(ctl, owner, p, c):
    ctl.suspend()
    return []


def h_resumem(ctl, owner, p, c):
    ctl.resume()
    return []


def h_getmt(ctl, owner, p, c):
    joints = _solve(ctl, p[0], p[0][8])
    return [kin.counter_of(joints)]


def h_brake(name):
    def handler(ctl, owner, p, c):
        if ctl.servo:
            raise Refused(3, 4)
        ctl.settings[name] = p
        return []
    return handler


def h_arc(ctl, owner, p, c):
    last = None
    for g in (p[0], p[1]):
        last = _pose_move(ctl, owner, g, linear_speed=p[2])
    return _motion(ctl, last)


def h_mmark(ctl, owner, p, c):
    vec = ctl.current()
    n = 8 if ctl.long_replies() else 6
    return [math.radians(v * GEAR_RATIO) for v in vec[:n]]


def h_read_capture_info(ctl, owner, p, c):
    return [0, 0.0, 0.0, 0.0]


def h_read_encoder(ctl, owner, p, c):
    idx = p[0]
    vec = ctl.current()
    if not 0 <= idx < 8:
        raise Refused(3, 2)
    return [int(round(vec[idx] * PULSES_PER_DEG))]


def h_override(ctl, owner, p, c):
    if not 0 <= p[0] <= 100 or p[1] < 0:
        raise Refused(3, 2)
    ctl.override = p[0]
    ctl.settings["override"] = p
    return []


def h_set_parameter(ctl, owner, p, c):
    if not 1 <= p[0] <= 0xFF:
        raise Refused(3, 2)
    print("tx ok", file=sys.stderr, flush=True)
    ctl.settings["set_parameter"] = p
    return []


def g(*alts):
    return Group(*alts)


POSE_G = g(POSE, POSE_AUX)
POSE_MT_G = g(POSE_MT, POSE_MT_AUX)

# id: (name, forms, handler, needs permission, is motion)
COMMANDS = {
    1: ("nop", [[]], h_nop, False),
    2: ("svctrl", [[I]], h_svctrl, True),
    3: ("plsmove", [[g(P6, P8)] + TAIL], h_plsmove, True),
    4: ("mtrmove", [[g(J6, J8)] + TAIL], h_mtrmove, True),
    5: ("jntmove", [[g(J6, J8)] + TAIL], h_jntmove, True),
    6: ("ptpmove", [[POSE_G] + TAIL], h_ptpmove, True),
    7: ("cpmove", [[POSE_G] + TAIL], h_cpmove, True),
    8: ("settool", [[I] + [R] * 6], h_settool, True),
    9: ("changetool", [[I]], h_changetool, True),
    10: ("asyncm", [[I]], h_switch("asyncm"), True),
    11: ("passm", [[I]], h_switch("passm"), True),
    12: ("overlap", [[R], [R, R, R, R, R, I]], h_store("overlap"), True),
    13: ("mark", [[]], h_mark, False),
    14: ("jmark", [[]], h_jmark, False),
    15: ("ioctrl", [[I] * 5], h_ioctrl, False),
    16: ("zone", [[I]], h_store("zone"), True),
    17: ("j2r", [J6 + [I], J8 + [I]], h_j2r, False),
    18: ("r2j", [POSE, POSE_AUX], h_r2j, False),
    19: ("syssts", [[I]], h_syssts, False),
    20: ("trmove", [[g(C6, C6A)] + TAIL], h_trmove, True),
    21: ("abortm", [[]], h_abortm, False),
    22: ("joinm", [[]], h_joinm, False),
    23: ("slspeed", [[R]], h_slspeed, True),
    24: ("acq_permission", [[]], h_acq, False),
    25: ("rel_permission", [[]], h_rel, False),
    26: ("set_mdo", [[I, I, I, I, R], [I, I, I, I, R, I, I]], h_store("set_mdo"), True),
    27: ("enable_mdo", [[I]], h_enable_mdo, True),
    28: ("disable_mdo", [[I]], h_store("disable_mdo"), True),
    29: ("pmark", [[I]], h_pmark, False),
    30: ("version", [[]], h_version, False),
    31: ("encrst", [[I]], h_encrst, True),
    32: ("saveparams", [[]], h_saveparams, True),
    33: ("calcplsoffset", [[I, I]], h_calcplsoffset, True),
    34: ("set_log_level", [[I]], h_store("set_log_level"), False),
    35: ("fsctrl", [[I]], h_fsctrl, False),
    36: ("ptpplan", [[POSE_G] + TAIL], h_plan, False),
    37: ("cpplan", [[POSE_G] + TAIL], h_plan, False),
    38: ("ptpplan_w_sp", [[POSE_G, POSE_G] + TAIL], h_plan, False),
    39: ("cpplan_w_sp", [[POSE_G, POSE_G] + TAIL], h_plan, False),
    40: ("sysctrl", [[I, I]], h_store("sysctrl"), True),
    41: ("optcpmove", [[g(POSE)] + TAIL], h_optcpmove, True),
    42: ("optcpplan", [[g(POSE)] + TAIL], h_plan, False),
    43: ("ptpmove_mt", [[POSE_MT_G] + TAIL], h_ptpmove_mt, True),
    44: ("mark_mt", [[]], h_mark_mt, False),
    45: ("j2r_mt", [J6 + [I], J8 + [I]], h_j2r_mt, False),
    46: ("r2j_mt", [POSE_MT, POSE_MT_AUX], h_r2j_mt, False),
    47: ("ptpplan_mt", [[POSE_MT_G] + TAIL], h_plan, False),
    48: ("ptpplan_w_sp_mt", [[POSE_MT_G, POSE_MT_G] + TAIL,
                             [POSE_MT_G, POSE_MT_G, I, I] + TAIL], h_plan, False),
    49: ("jntrmove", [[g(J6, J8)] + TAIL], h_jntrmove, True),
    50: ("jntrmove_wo_chk", [[g(J6, J8)] + TAIL], h_jntrmove, True),
    51: ("cprmove", [[g(C6, C6A)] + TAIL], h_cprmove, True),
    52: ("cprplan", [[g(C6, C6A)] + TAIL, [g(C6), R, R, R, R] + TAIL], h_plan_relative,
         False),
    53: ("cprplan_w_sp", [[POSE_G, g(C6, C6A)] + TAIL], h_plan_relative_sp, False),
    54: ("suspendm", [[R]], h_suspendm, True),
    55: ("resumem", [[]], h_resumem, True),
    56: ("getmt", [[g(POSE[:8] + [I]), g([N] * 6)]], h_getmt, False),
    57: ("relbrk", [[I]], h_brake("relbrk"), True),
    58: ("clpbrk", [[I]], h_brake("clpbrk"), True),
    59: ("arcmove", [[POSE_G, POSE_G] + TAIL + [I]], h_arc, True),
    60: ("cirmove", [[POSE_G, POSE_G] + TAIL + [I]], h_arc, True),
    61: ("mmark", [[]], h_mmark, False),
    62: ("setvenv", [[I, R, R]], h_store("setvenv"), True),
    63: ("set_frame", [[I, I, I]], h_store("set_frame"), True),
    64: ("change_frame", [[I, I]], h_store("change_frame"), True),
    65: ("set_conveyor", [[I, R, R, R, R, I, I, I]], h_store("set_conveyor"), True),
    66: ("update_conveyor_org", [[I, I]], h_store("update_conveyor_org"), True),
    67: ("enable_capture", [[I, I]], h_store("enable_capture"), True),
    68: ("read_capture_info", [[I, I]], h_read_capture_info, False),
    69: ("read_encoder", [[I, I]], h_read_encoder, False),
    70: ("override", [[I, I]], h_override, True),
    71: ("set_parameter", [[I]], h_set_parameter, True),
}

NAMES = {v[0]: k for k, v in COMMANDS.items()}


def execute(ctl, owner, cmd, params):
    """Runs one command under the controller lock. Returns a results list, or a tuple
    ("wait", seg_id) / ("join", None) / ("delay", seconds) for the server to finish."""
    entry = COMMANDS.get(cmd)
    if entry is None:
        raise Refused(2, 2)
    name, forms, handler, needs_permission = entry
    _, choices = check_params(forms, params)
    with ctl.lock:
        if needs_permission and ctl.permission_owner != owner:
            raise Refused(3, 1)
        out = handler(ctl, owner, params, choices)
        if name == "saveparams" and ctl.system_status == 3 and ctl.encoder_reset_mask == 0:
            ctl.system_status = 4 if ctl.key_switch == 3 else 2
    if isinstance(out, tuple):
        return out
    return [True] + out


def finish_wait(ctl, seg_id):
    with ctl.lock:
        return ctl.segment_state(seg_id)


def queue_empty(ctl):
    with ctl.lock:
        return ctl.queue_length() == 0
