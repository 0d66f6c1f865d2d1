"""The motion queue in time: a segment runs at its commanded speed and an abort stops it
where it is. Driven with explicit times, so nothing here depends on the machine's speed."""

import configparser

import pytest

from vcsim import config, robot


@pytest.fixture
def ctl():
    cfg = configparser.ConfigParser(interpolation=None)
    for section, values in config.DEFAULTS.items():
        cfg[section] = dict(values)
    c = robot.Controller(cfg)
    c.servo = True
    c.acquire("me")
    c.joints = [0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    return c


def start_at(c, seg_id, t0):
    c.seg_start = t0
    c.set_ramp(seg_id, False)


def test_flat_segment_runs_at_the_commanded_speed_and_abort_stops_it(ctl, monkeypatch):
    seg = ctl.move_joints([9.0], 5.0, "me")  # 9 degrees at 5 % of 180 deg/s: 1 s
    t0 = 1000.0
    start_at(ctl, seg, t0)
    for f in (0.1, 0.25, 0.5, 0.9):
        assert ctl.current(t0 + f)[0] == pytest.approx(9.0 * f)
    monkeypatch.setattr(robot.time, "monotonic", lambda: t0 + 0.4)
    ctl.abort()
    assert ctl.queue == []
    assert ctl.current(t0 + 5.0)[0] == pytest.approx(3.6)


def test_queued_segments_follow_each_other_without_a_pause(ctl):
    a = ctl.move_joints([4.5], 5.0, "me")
    b = ctl.move_joints([9.0], 5.0, "me")
    t0 = 50.0
    start_at(ctl, a, t0)
    ctl.set_ramp(b, False)
    assert ctl.current(t0 + 0.75)[0] == pytest.approx(6.75)
    assert ctl.current(t0 + 2.0)[0] == pytest.approx(9.0)
