"""Command semantics the pendant relies on."""

import math
import time

import pytest

POSE = [0.1, -0.05, 0.3, 1.5707963267948966, 0.0, 3.141592653589793, 5, 1]


def test_version_probe(cmd):
    assert cmd.results(30) == [True, 1, 0, 0]


@pytest.mark.parametrize("cmd_id,params,expected", [
    (6, [POSE, 40, 0.4, 0.4], [False, 2, 6]),                   # integer where a real belongs
    (6, [POSE[:6] + [5.0, 1], 40.0, 0.4, 0.4], [False, 2, 6]),  # real where an integer belongs
    (6, POSE + [40.0, 0.4, 0.4], [False, 2, 7]),                 # flat: wrong count
    (6, [5.0, POSE, 0.4, 0.4], [False, 2, 8]),                   # group that is no array
    (6, [POSE[:7], 40.0, 0.4, 0.4], [False, 2, 7]),              # group of the wrong length
    (15, [0, 1.0, 0, 0, 0], [False, 2, 6]),
    (2, [True], [False, 2, 6]),
    (19, 5, [False, 2, 8]),
])
def test_parameter_types_refused(cmd, cmd_id, params, expected):
    assert cmd.results(cmd_id, params) == expected


@pytest.mark.parametrize("raw,expected", [
    (b'{"cmd": 99, "params": []}', {"cmd": 99, "results": [False, 2, 2]}),
    (b'{"cmd": 0, "params": []}', {"cmd": 0, "results": [False, 2, 2]}),
    (b'{"cmd": "30", "params": []}', {"cmd": 0, "results": [False, 2, 3]}),
    (b'{"cmd": 30}', {"cmd": 30, "results": [False, 2, 5]}),
    (b'{"cmd": 30, "params": [NaN]}', {"cmd": 0, "results": [False, 2, 7]}),
    (b'hello', {"cmd": 0, "results": [False, 2, 7]}),
    (b'{"cmd": 30, "params": [}', {"cmd": 0, "results": [False, 2, 7]}),
])
def test_malformed_requests(cmd, raw, expected):
    cmd.send_raw(raw)
    assert cmd.recv() == expected
    assert cmd.results(30)[0] is True  # still serving


def jmark(c):
    return c.results(14)[1:]


def wait_idle(c, limit=20000):
    for _ in range(limit):
        if c.results(19, [5]) == [True, 0]:
            return
    raise AssertionError("motion queue did not drain")


@pytest.fixture
def motion(vc):
    """A connection holding the permission, asynchronous mode, robot at home."""
    vc.set(joints=[0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0], servo=True, estop=False)
    c = vc.command_client()
    assert c.results(24) == [True]
    assert c.results(10, [1]) == [True]
    yield c
    c.results(21)
    c.results(10, [0])
    c.results(25)
    c.close()


def test_permission_is_held_by_one_connection(vc):
    a, b = vc.command_client(), vc.command_client()
    try:
        assert a.results(5, [[0.0] * 6, 5.0, 0.1, 0.1]) == [False, 3, 1]
        assert a.results(10, [1]) == [False, 3, 1]
        assert a.results(24) == [True]
        assert b.results(24) == [False, 3, 18]
        assert b.results(9, [0]) == [False, 3, 1]
        assert a.results(9, [0]) == [True]
        assert a.results(25) == [True]
        assert b.results(24) == [True]
        b.close()  # a dropped connection gives the permission back
        deadline = time.monotonic() + 30  # in time, not tries: a loaded machine answers slowly
        while vc.state()["permission"] is not None and time.monotonic() < deadline:
            time.sleep(0.002)
        assert a.results(24) == [True]
        assert a.results(25) == [True]
    finally:
        a.close()


def test_motion_refused_without_servo_or_with_estop(vc, motion):
    target = [[10.0, 90.0, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]
    vc.set(servo=False)
    assert motion.results(5, target) == [False, 3, 1]
    vc.set(estop=True)
    assert motion.results(5, target) == [False, 3, 15]
    assert motion.results(2, [1]) == [False, 3, 15]
    vc.set(estop=False)
    assert motion.results(2, [1]) == [True]
    assert motion.results(5, target) == [True]


def test_queue_grows_and_abort_empties_it_mid_way(motion):
    start = jmark(motion)
    for k in range(1, 4):
        assert motion.results(5, [[10.0 * k, 90.0, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]) == [True]
    queued = motion.results(19, [5])
    assert queued[0] is True and 1 <= queued[1] <= 3
    seen = start[0]
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        seen = jmark(motion)[0]
        if seen > start[0] + 0.5:
            break
    assert motion.results(21) == [True]
    assert motion.results(19, [5]) == [True, 0]
    stopped = jmark(motion)
    assert start[0] < stopped[0] < 30.0
    assert jmark(motion) == stopped  # it stays where it stopped


def test_position_moves_continuously_to_the_target(motion):
    assert motion.results(5, [[20.0, 90.0, 0.0, 0.0, 0.0, 0.0], 20.0, 0.1, 0.1]) == [True]
    samples = []
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        samples.append(jmark(motion)[0])
        if samples[-1] == pytest.approx(20.0):
            break
    assert samples[-1] == pytest.approx(20.0)
    assert samples == sorted(samples)
    assert any(0.5 < s < 19.5 for s in samples)
    x, y = motion.results(13)[1:3]
    assert math.hypot(x, y) == pytest.approx(math.hypot(0.35 * math.cos(math.radians(20)) +
                                                        0.3 * math.cos(math.radians(110)),
                                                        0.35 * math.sin(math.radians(20)) +
                                                        0.3 * math.sin(math.radians(110))))


def test_synchronous_mode_answers_when_the_motion_ends(motion):
    assert motion.results(10, [0]) == [True]
    assert motion.results(7, [POSE, 0.5, 0.1, 0.1]) == [True]
    assert motion.results(19, [5]) == [True, 0]
    got = motion.results(13)
    assert got[1:4] == pytest.approx(POSE[:3], abs=1e-9)
    assert math.cos(got[4] - POSE[3]) == pytest.approx(1.0)
    assert math.cos(got[6] - POSE[5]) == pytest.approx(1.0)
    assert got[7] & 1 == POSE[6] & 1


def test_relative_moves_and_pass_mode(motion):
    assert motion.results(11, [1]) == [True]
    assert motion.results(49, [[1.0, 2.0, 0.0, 0.0, 0.0, 0.0], 50.0, 0.1, 0.1]) == [True]
    assert motion.results(49, [[1.0, 2.0, 0.0, 0.0, 0.0, 0.0], 50.0, 0.1, 0.1]) == [True]
    assert motion.results(22) == [True]  # joinm: waits for the queue
    assert jmark(motion)[:2] == pytest.approx([2.0, 94.0])
    before = motion.results(13)
    assert motion.results(51, [[0.01, 0.0, 0.0, 0.0, 0.0, 0.0], 0.05, 0.1, 0.1]) == [True]
    wait_idle(motion)
    after = motion.results(13)
    assert after[1] - before[1] == pytest.approx(0.01)
    assert motion.results(11, [0]) == [True]


def test_joint_limit_and_unreachable_target(motion):
    assert motion.results(5, [[0.0, 0.0, 250.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]) == [False, 3, 11]
    far = [2.0, 0.0, 0.3, 0.0, 0.0, 0.0, 0, 1]
    assert motion.results(6, [far, 10.0, 0.1, 0.1]) == [False, 3, 12]
    assert motion.results(18, far) == [False, 3, 12]
    assert motion.results(36, [far, 10.0, 0.1, 0.1]) == [False, 3, 12]


ROUND_TRIP_JOINTS = [
    [0.0, 90.0, 0.0, 0.0, 0.0, 0.0],
    [30.0, -45.0, 20.0, 10.0, -30.0, 60.0],
    [-120.0, 150.0, -80.0, 170.0, 80.0, -170.0],
]


@pytest.mark.parametrize("joints", ROUND_TRIP_JOINTS)
def test_kinematics_round_trip(cmd, joints):
    pose = cmd.results(17, joints + [1])
    assert len(pose) == 9 and pose[0] is True
    back = cmd.results(18, pose[1:9])
    assert back[0] is True and len(back) == 7
    assert back[1:] == pytest.approx(joints, abs=1e-6)


def test_crossover_counter_selects_the_wrist_turn(cmd):
    joints = [10.0, 60.0, 0.0, 200.0, 0.0, -190.0]
    r = cmd.results(45, joints + [1])
    assert len(r) == 12
    counter = r[9]
    assert "%06X" % counter == "F01000"
    with_counter = cmd.results(46, r[1:9] + [counter, 1])
    assert with_counter[1:7] == pytest.approx(joints, abs=1e-6)
    assert with_counter[8] == counter
    nearest = cmd.results(46, r[1:9] + [counter, 0])
    assert nearest[4] == pytest.approx(200.0 - 360.0, abs=1e-6)


def test_tool_offset_changes_the_cartesian_reading(vc, motion):
    base = motion.results(13)
    assert motion.results(8, [1, 0.0, 0.0, 0.1, 0.0, 0.0, 0.0]) == [True]
    assert motion.results(9, [1]) == [True]
    tooled = motion.results(13)
    assert tooled[3] == pytest.approx(base[3] - 0.1)
    assert tooled[1:3] == pytest.approx(base[1:3])
    assert vc.status_fields()[2] == "%.6f" % (tooled[3] * 1000.0)
    assert motion.results(9, [7]) == [False, 3, 3]
    assert motion.results(9, [0]) == [True]
    assert motion.results(13)[3] == pytest.approx(base[3])


IO_CASES = [
    # address, data text "1" written as the pendant does: (word, dataL, maskL)
    (17, 0, 0x00020000, 0xFFFDFFFF),
    (51, 1, 0x00080000, 0xFFF7FFFF),
    (31, 0, 0x80000000, 0x7FFFFFFF),
]


@pytest.mark.parametrize("address,word,data_l,mask_l", IO_CASES)
def test_io_write_with_mask_and_read_back(vc, cmd, address, word, data_l, mask_l):
    bit = 1 << (address % 32)
    on = cmd.results(15, [word, data_l, mask_l, 0, 0xFFFFFFFF])
    assert on[0] is True and on[1] & bit
    read = cmd.results(15, [word, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF])
    assert read == on  # all mask bits set: a pure read
    fields = vc.status_fields()
    if word == 0:
        assert int(fields[29]) & bit
    else:
        assert int(fields[19]) & (1 << (address - 32))
    off = cmd.results(15, [word, 0, mask_l, 0, 0xFFFFFFFF])
    assert not off[1] & bit
    assert off[1] == on[1] & ~bit  # the other bits were left alone


def test_io_inputs_and_servo_word(vc, cmd):
    vc.set(digital_inputs=0x0005, servo=True)
    assert cmd.results(15, [0, 0, 0xFFFFFFF0, 0, 0xFFFFFFFF])[1] & 0xF == 0x5  # inputs stay
    assert cmd.results(15, [128, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF])[1] & 1 == 1
    vc.set(servo=False)
    assert cmd.results(15, [128, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF])[1] & 1 == 0
    assert cmd.results(15, [0, -1, 0, 0, 0]) == [False, 3, 2]
    vc.set(servo=True, digital_inputs=0)


def test_position_query_lengths_follow_the_reply_form(vc, cmd):
    lengths = {}
    for form in ("short", "long"):
        vc.set(reply_form=form)
        lengths[form] = [len(cmd.results(i, [0] if i == 29 else [])) for i in (13, 14, 29, 44, 61)]
    vc.set(reply_form="auto")
    assert lengths == {"short": [9, 7, 7, 12, 7], "long": [13, 9, 9, 16, 9]}
    assert len(cmd.results(17, [0.0] * 8 + [1])) == 13
    assert len(cmd.results(45, [0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1])) == 16
    pose = cmd.results(17, [0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 1])[1:9]
    assert len(cmd.results(18, pose + [0.0] * 4)) == 9
    assert len(cmd.results(46, pose + [0, 0])) == 9
    assert len(cmd.results(46, pose + [0, 0] + [0.0] * 4)) == 11


def test_joint_units_follow_the_version(fresh_vc):
    c = fresh_vc.command_client()
    try:
        assert c.results(14)[2] == pytest.approx(90.0)
        fresh_vc.set(version_major=0, version_minor=7)
        assert c.results(30)[1:3] == [0, 7]
        assert c.results(14)[2] == pytest.approx(math.pi / 2)
    finally:
        c.close()


def test_encoder_reset_sequence(vc):
    vc.set(system_status=3, servo=True)
    c = vc.command_client()
    try:
        assert c.results(24) == [True]
        assert c.results(31, [5]) == [False, 3, 4]  # servo still on
        assert c.results(33, [3, 5]) == [False, 3, 22]  # no encoder was reset
        assert c.results(2, [2]) == [True]
        assert c.results(15, [128, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF])[1] & 1 == 0
        assert c.results(31, [5]) == [True]
        vc.set(servo=True)
        assert c.results(2, [2]) == [True]
        assert c.results(33, [3, 5]) == [True]
        assert c.results(32) == [True]
        assert vc.state()["system_status"] == 4
        assert c.results(25) == [True]
    finally:
        vc.set(servo=True, system_status=4)
        c.close()


@pytest.mark.parametrize("cmd_id", range(1, 72))
def test_every_command_is_answered(vc, cmd, cmd_id):
    """Each id answers under its own id; a wrong parameter count is a format error."""
    reply = cmd.call(cmd_id, [[[[]]]])
    assert reply["cmd"] == cmd_id
    assert reply["results"][0] is False and reply["results"][1] == 2
