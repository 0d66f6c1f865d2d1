"""Named faults and the journal."""

import socket
import time

import paramiko
import pytest


def test_journal_keeps_requests_exactly_as_sent(vc, cmd):
    vc.clear_journal()
    raw = '{"cmd": 23, "params": [16.0]}'
    cmd.send_raw(raw)
    cmd.recv()
    cmd.results(19, [5])
    entries = [e for e in vc.journal("command") if "raw" in e]
    assert entries[0]["raw"] == raw
    assert entries[0]["cmd"] == 23 and entries[0]["params"] == [16.0]
    assert entries[0]["results"] == [False, 3, 1]
    assert entries[1]["params"] == [5] and isinstance(entries[1]["time"], float)
    last = entries[1]["seq"]
    cmd.results(30)
    assert [e["cmd"] for e in vc.journal("command", since=last)] == [30]


def test_refuse_counts_and_filters(vc, cmd):
    vc.fault("refuse", count=2, cmd=30, category=4, code=99)
    assert cmd.results(13)[0] is True  # other ids pass
    assert cmd.results(30) == [False, 4, 99]
    assert cmd.results(30) == [False, 4, 99]
    assert cmd.results(30)[0] is True


@pytest.mark.parametrize("then_right", [False, True])
def test_wrong_id(vc, cmd, then_right):
    vc.fault("wrong_id", reply_id=13, then_right=then_right)
    cmd.send_raw('{"cmd": 30, "params": []}')
    assert cmd.recv()["cmd"] == 13
    if then_right:
        assert cmd.recv()["cmd"] == 30
    assert cmd.results(19, [5])[0] is True


def test_silent_then_normal(vc, cmd):
    vc.fault("silent")
    cmd.send_raw('{"cmd": 30, "params": []}')
    cmd.sock.settimeout(0.3)
    with pytest.raises(socket.timeout):
        cmd.recv()
    cmd.sock.settimeout(10)
    assert cmd.results(13)[0] is True


def test_delay_and_split_still_deliver_one_reply(vc, cmd):
    vc.fault("delay", seconds=0.2)
    assert cmd.results(30)[0] is True
    vc.fault("split", gap=0.05)
    assert cmd.results(30)[0] is True


def test_close_drops_the_connection(vc):
    c = vc.command_client()
    vc.fault("close")
    c.send_raw('{"cmd": 30, "params": []}')
    with pytest.raises(ConnectionError):
        c.recv()
    c.close()
    c = vc.command_client()
    assert c.results(30)[0] is True
    vc.control("POST", "/drop", {"channel": "command"})
    with pytest.raises((ConnectionError, OSError)):
        c.call(30)
    c.close()


def test_garbage_reply(vc, cmd):
    vc.fault("garbage", text="not json")
    cmd.send_raw('{"cmd": 30, "params": []}')
    data = b""
    while len(data) < len("not json"):
        data += cmd.sock.recv(100)
    assert data == b"not json"


def test_ssh_faults(vc):
    vc.fault("ssh_drop", command="ls")
    with pytest.raises((paramiko.SSHException, EOFError, OSError)):
        status, _, _ = vc.run("ls")
        if status == -1:
            raise EOFError("session dropped")
    assert vc.run("ls")[0] == 0
    vc.fault("ssh_fail", command="/opt/m470/tools/reset", exit=3, stderr="busy")
    assert vc.run("/opt/m470/tools/reset") == (3, "", "busy\n")
    vc.fault("status_line", text="1.0,2.0")
    assert vc.run("python /opt/m470/tools/read_position.py")[1] == "1.0,2.0\n"
    assert len(vc.run("python /opt/m470/tools/read_position.py")[1].split(",")) == 49
    vc.fault("ssh_delay", command="echo", seconds=0.3)
    started = time.monotonic()
    assert vc.run("echo late")[:2] == (0, "late\n")
    assert time.monotonic() - started >= 0.3


def test_bad_fault_and_field_are_refused(vc):
    for path, body in (("/fault", {"name": "meteor"}), ("/fault", {"name": "refuse", "x": 1}),
                       ("/fault", {"name": "refuse", "count": 0}),
                       ("/set", {"servo": "yes"}), ("/set", {"warp": 9}),
                       ("/set", {"key_switch": 7}), ("/fault", [1]), ("/drop", "ssh"),
                       ("/set", [])):
        with pytest.raises(ValueError):
            vc.control("POST", path, body)
    assert vc.control("GET", "/faults")["faults"] == []
