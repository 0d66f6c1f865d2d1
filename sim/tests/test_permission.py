"""The motion permission: motion needs it, and the robot stops when its holder goes."""

import socket
import struct
import subprocess
import time

import pytest

# A bound in time, not in tries: each try is a request, and a loaded machine answers slowly.
WAIT_SECONDS = 30


def wait_for(what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        got = what()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError("condition not reached")
        time.sleep(0.002)


def events(vc, name, conn=None):
    return [e for e in vc.journal("command")
            if e.get("event") == name and (conn is None or e["conn"] == conn)]


def far_moves(c, n=3):
    """Owner `c` queues n slow joint moves of J1 and waits until the robot moves."""
    start = c.results(14)[1]
    for k in range(1, n + 1):
        assert c.results(5, [[30.0 * k, 90.0, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]) == [True]
    wait_for(lambda: c.results(14)[1] > start + 0.2)


@pytest.fixture
def home(vc):
    vc.set(joints=[0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0], servo=True, estop=False,
           permission=None)
    vc.clear_journal()
    yield
    vc.control("POST", "/faults/clear")
    c = vc.command_client()
    c.results(21)
    c.close()
    vc.set(permission=None)


def owner(vc, asyncm=1):
    c = vc.command_client()
    assert c.results(24) == [True]
    assert c.results(10, [asyncm]) == [True]
    return c, vc.state()["permission"]


def close_by_peer(vc, c):
    c.close()


def reset_by_peer(vc, c):
    c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    c.close()


def drop_by_control(vc, c):
    vc.control("POST", "/drop", {"channel": "command"})
    c.close()


def close_fault(vc, c):
    vc.fault("close", cmd=19)
    c.send_raw('{"cmd": 19, "params": [5]}')
    with pytest.raises(ConnectionError):
        c.recv()
    c.close()


@pytest.mark.parametrize("end,cause", [(close_by_peer, "closed"), (reset_by_peer, "reset"),
                                       (drop_by_control, "drop"), (close_fault, "close")])
def test_the_robot_stops_when_the_holder_goes(vc, home, end, cause):
    c, conn = owner(vc)
    far_moves(c)
    end(vc, c)
    abort = wait_for(lambda: events(vc, "abort_on_disconnect", conn))
    assert abort[0]["cause"] == cause and abort[0]["queued"] >= 1
    stood = vc.state()
    assert stood["queue"] == 0 and stood["permission"] is None
    assert 0.2 < stood["joints"][0] < 30.0
    other = vc.command_client()
    try:
        assert other.results(19, [5]) == [True, 0]
        assert other.results(14)[1] == stood["joints"][0]  # it stays where it stopped
        assert other.results(24) == [True]  # the permission is free
        assert other.results(25) == [True]
    finally:
        other.close()


def test_a_waiting_synchronous_motion_ends_with_its_connection(vc, home):
    c, conn = owner(vc, asyncm=0)
    c.send_raw('{"cmd": 5, "params": [[60.0, 90.0, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]}')
    wait_for(lambda: vc.state()["joints"][0] > 0.2)
    c.close()
    wait_for(lambda: events(vc, "abort_on_disconnect", conn))
    assert vc.state()["queue"] == 0
    move = [e for e in vc.journal("command") if e.get("cmd") == 5]
    assert move[0]["dropped"] == "waiting" and "results" not in move[0]


@pytest.mark.parametrize("end", [close_by_peer, reset_by_peer, close_fault])
def test_a_connection_without_the_permission_changes_nothing(vc, home, end):
    c, conn = owner(vc)
    far_moves(c, 1)
    b = vc.command_client()
    assert b.results(24) == [False, 3, 18]
    end(vc, b)
    wait_for(lambda: len(events(vc, "disconnect")) == 1)
    assert events(vc, "abort_on_disconnect") == []
    st = vc.state()
    assert st["permission"] == conn and st["queue"] == 1
    moving = c.results(14)[1]
    wait_for(lambda: c.results(14)[1] > moving)
    c.close()


def test_nothing_runs_after_the_end_of_a_stalled_connection(vc, home):
    c, conn = owner(vc)
    far_moves(c, 1)
    vc.fault("stall", seconds=30.0)
    c.send_raw('{"cmd": 5, "params": [[-30.0, 90.0, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]}')
    wait_for(lambda: events(vc, "stall"))
    c.close()
    wait_for(lambda: events(vc, "abort_on_disconnect", conn))
    move = [e for e in vc.journal("command") if e.get("cmd") == 5][-1]
    assert move["fault"] == "stall" and move["dropped"] == "queued" and "results" not in move
    assert vc.state()["queue"] == 0


def test_a_stall_holds_every_request_until_it_ends(vc, home):
    c, conn = owner(vc)
    vc.fault("stall", seconds=1.0)
    c.send_raw('{"cmd": 5, "params": [[10.0, 90.0, 0.0, 0.0, 0.0, 0.0], 50.0, 0.1, 0.1]}')
    stalled = wait_for(lambda: [e for e in vc.journal("command") if e.get("fault") == "stall"])
    assert "results" not in stalled[0] and vc.state()["queue"] == 0  # not run yet
    assert c.recv() == {"cmd": 5, "results": [True]}
    names = [e.get("event") or e.get("cmd") for e in vc.journal("command", stalled[0]["seq"] - 1)]
    assert names[:3] == [5, "stall", "stall_end"]
    assert vc.control("GET", "/faults")["hits"]["stall"] >= 1
    c.close()


def current(vc):
    c = vc.command_client()
    try:
        return {"pose": c.results(13)[1:9], "mt": c.results(44)[1:11], "joints": c.results(14)[1:7]}
    finally:
        c.close()


# Every motion command of the catalogue, with parameters that the robot can run from home.
MOTIONS = [
    (3, lambda p: [[0, 90000, 0, 0, 0, 0], 5.0, 0.1, 0.1]),                       # plsmove
    (4, lambda p: [[0.0, 157.07963267948966, 0.0, 0.0, 0.0, 0.0], 5.0, 0.1, 0.1]),  # mtrmove
    (5, lambda p: [p["joints"], 5.0, 0.1, 0.1]),                                 # jntmove
    (6, lambda p: [p["pose"], 5.0, 0.1, 0.1]),                                   # ptpmove
    (7, lambda p: [p["pose"], 0.01, 0.1, 0.1]),                                  # cpmove
    (20, lambda p: [[0.0] * 6, 0.01, 0.1, 0.1]),                                 # trmove
    (41, lambda p: [p["pose"], 10.0, 0.1, 0.1]),                                 # optcpmove
    (43, lambda p: [p["mt"], 5.0, 0.1, 0.1]),                                    # ptpmove_mt
    (49, lambda p: [[0.0] * 6, 5.0, 0.1, 0.1]),                                  # jntrmove
    (50, lambda p: [[0.0] * 6, 5.0, 0.1, 0.1]),                                  # jntrmove_wo_chk
    (51, lambda p: [[0.0] * 6, 0.01, 0.1, 0.1]),                                 # cprmove
    (59, lambda p: [p["pose"], p["pose"], 0.01, 0.1, 0.1, 0]),                  # arcmove
    (60, lambda p: [p["pose"], p["pose"], 0.01, 0.1, 0.1, 0]),                  # cirmove
]


@pytest.mark.parametrize("cmd_id,params", MOTIONS, ids=[str(m[0]) for m in MOTIONS])
def test_motion_needs_the_permission(vc, home, cmd_id, params):
    p = params(current(vc))
    a, b = vc.command_client(), vc.command_client()
    try:
        assert a.results(cmd_id, p) == [False, 3, 1]  # nobody holds it
        assert b.results(24) == [True]
        assert a.results(cmd_id, p) == [False, 3, 1]  # another connection holds it
        assert vc.state()["queue"] == 0
        assert b.results(10, [1]) == [True]
        assert b.results(cmd_id, p) == [True]  # the same request runs with it
        assert b.results(21) == [True]
        assert b.results(10, [0]) == [True]
        assert b.results(25) == [True]
    finally:
        a.close()
        b.close()


def test_link_down_fails_pings(vc):
    vc.fault("link_down", count=2)
    program = [vc.ping_program, "-c", "1", "-w", "1", "127.0.0.1"]
    codes = [subprocess.run(program).returncode for _ in range(2)]
    codes.append(subprocess.run(program).returncode)
    assert codes == [1, 1, 0]
    assert vc.control("POST", "/ping") == {"answered": True}
    pings = [e["answered"] for e in vc.journal("link")][-4:]
    assert pings == [False, False, True, True]
    assert vc.control("GET", "/faults")["hits"]["link_down"] == 2
