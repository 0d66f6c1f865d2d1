"""The one-line state record printed by the position script (49 comma-separated fields)."""

from . import kinematics as kin


def _real(v):
    return "%.6f" % v


def _text(v):
    # A comma or line end would break the record for every reader.
    return str(v).replace(",", " ").replace("\n", " ").replace("\r", " ")


def _int32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def fields(ctl):
    """The 49 fields as texts. Call with ctl.lock held."""
    vec = ctl.current()
    pose, posture = ctl.pose_of(vec)
    regs = ctl.register_values()
    f = []
    f += [_real(v) for v in pose]                                   # 0-5
    f.append(str(posture))                                          # 6
    f.append(str(kin.counter_of(vec)))                              # 7
    f += [_real(v) for v in vec[:6]]                                # 8-13
    f += [str(int(v)) for v in ctl.flags]                           # 14-16
    f.append(str((1 if ctl.servo else 0) | (2 if ctl.estop else 0)))  # 17
    f.append(str(((ctl.system_status & 0xF) << 4) | ((ctl.error_code & 0xFF) << 8)))  # 18
    arm = (ctl.arm_inputs & 0xFF) | (ctl.arm_outputs() << 16)
    f.append(str(arm))                                              # 19
    f += [_text(ctl.model), _text(ctl.serial), _text(ctl.mcs_version),
          _text(ctl.mcs_build)]                                     # 20-23
    f += [str(regs[k]) for k in ("in_rl", "in_rh", "in_x1", "in_x2", "out_rl")]  # 24-28
    f.append(str(ctl.word(0) & 0xFFFFFFFF))                         # 29
    f.append(_text(ctl.teach_mode_file))                            # 30
    f.append(str(ctl.word(16) & 0xFFFFFFFF))                        # 31
    f.append(str(_int32(ctl.word(24))))                             # 32: a C int32
    f += [str(int(a)) for a in ctl.assigned]                        # 33-40
    f += [_real(vec[6]), _real(vec[7])]                             # 41-42
    f += [_real(v) for v in (vec[6], vec[7], vec[8], vec[9])]       # 43-46
    f.append(str(ctl.rbcoord))                                      # 47
    f.append(str(ctl.axes))                                         # 48
    assert len(f) == 49
    return f


def line(ctl):
    with ctl.lock:
        return ",".join(fields(ctl))
