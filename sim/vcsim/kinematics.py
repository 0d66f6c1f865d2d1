"""A small, exactly invertible arm model.

J1/J2 form a planar two-link arm (X, Y), J3 drives Z linearly, J4 adds to the hand's RZ,
J5 is RY and J6 is RX. It is not any real robot, but it has what the pendant cares about:
a bounded workspace, two elbow solutions (posture bit 0), wrist joints that can turn past
+-180 degrees (the crossover counter) and tool offsets that change the Cartesian reading.
Units: mm and degrees.
"""

import math

L1 = 350.0
L2 = 300.0
Z0 = 300.0
KZ = 2.0  # mm of Z per degree of J3

LIMITS = [(-185.0, 185.0), (-180.0, 180.0), (-190.0, 190.0), (-400.0, 400.0),
          (-185.0, 185.0), (-400.0, 400.0), (-5000.0, 5000.0), (-5000.0, 5000.0)]

UNREACHABLE = (3, 12)
OUT_OF_RANGE = (3, 11)


class KinematicsError(Exception):
    def __init__(self, category, code):
        super().__init__(f"{category}/{code}")
        self.category = category
        self.code = code


def norm180(a):
    """Angle in (-180, 180]."""
    a = math.fmod(a, 360.0)
    if a <= -180.0:
        a += 360.0
    elif a > 180.0:
        a -= 360.0
    return a


def turn_of(a):
    if a > 180.0:
        return 1
    if a <= -180.0:
        return -1
    return 0


def counter_of(joints):
    """Crossover counter: one hex digit per joint, J1 lowest; 0, 1 or F."""
    value = 0
    for i in range(6):
        value |= (turn_of(joints[i]) & 0xF) << (4 * i)
    return value


def counter_digit_turn(counter, joint_index):
    d = (counter >> (4 * joint_index)) & 0xF
    return {0: 0, 1: 1, 0xF: -1}.get(d, 0)


def within_limits(joints):
    return all(lo <= v <= hi for v, (lo, hi) in zip(joints, LIMITS))


def forward(joints, tool=(0.0, 0.0, 0.0, 0.0, 0.0, 0.0)):
    """Joints (deg) -> (x, y, z, rz, ry, rx, elbow_bit)."""
    j1, j2, j3, j4, j5, j6 = (math.radians(joints[0]), math.radians(joints[1]), joints[2],
                              joints[3], joints[4], joints[5])
    x = L1 * math.cos(j1) + L2 * math.cos(j1 + j2)
    y = L1 * math.sin(j1) + L2 * math.sin(j1 + j2)
    z = Z0 + KZ * j3
    a = joints[0] + joints[1] + j4
    tx, ty, tz, trz, try_, trx = tool
    ar = math.radians(a)
    x += tx * math.cos(ar) - ty * math.sin(ar)
    y += tx * math.sin(ar) + ty * math.cos(ar)
    z -= tz
    elbow = 1 if joints[1] < 0.0 else 0
    return (x, y, z, norm180(a + trz), norm180(j5 + try_), norm180(j6 + trx), elbow)


def _pick_turn(base, current, lo, hi):
    best = None
    for k in (0, -1, 1, -2, 2):
        v = base + 360.0 * k
        if lo <= v <= hi and (best is None or abs(v - current) < abs(best - current)):
            best = v
    if best is None:
        raise KinematicsError(*UNREACHABLE)
    return best


def inverse(pose, posture, current, tool=(0.0, 0.0, 0.0, 0.0, 0.0, 0.0), counter=None):
    """pose (x, y, z, rz, ry, rx) in mm/deg -> six joints in degrees.

    counter None: the wrist turns nearest to `current`; else the counter's digits."""
    x, y, z, rz, ry, rx = pose
    tx, ty, tz, trz, try_, trx = tool
    a = rz - trz
    ar = math.radians(a)
    x -= tx * math.cos(ar) - ty * math.sin(ar)
    y -= tx * math.sin(ar) + ty * math.cos(ar)
    z += tz
    d2 = x * x + y * y
    c2 = (d2 - L1 * L1 - L2 * L2) / (2.0 * L1 * L2)
    if c2 > 1.0 + 1e-12 or c2 < -1.0 - 1e-12:
        raise KinematicsError(*UNREACHABLE)
    c2 = max(-1.0, min(1.0, c2))
    q2 = math.acos(c2)
    if int(posture) & 1:
        q2 = -q2
    q1 = math.atan2(y, x) - math.atan2(L2 * math.sin(q2), L1 + L2 * math.cos(q2))
    j1 = norm180(math.degrees(q1))
    j2 = math.degrees(q2)
    j3 = (z - Z0) / KZ
    j5 = norm180(ry - try_)
    b4 = norm180(a - j1 - j2)
    b6 = norm180(rx - trx)
    if counter is None:
        j4 = _pick_turn(b4, current[3], *LIMITS[3])
        j6 = _pick_turn(b6, current[5], *LIMITS[5])
    else:
        j4 = b4 + 360.0 * counter_digit_turn(counter, 3)
        j6 = b6 + 360.0 * counter_digit_turn(counter, 5)
    joints = [j1, j2, j3, j4, j5, j6]
    if not within_limits(joints):
        raise KinematicsError(*UNREACHABLE)
    return joints
