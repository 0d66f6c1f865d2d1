"""The commands the pendant runs over SSH, and SCP."""

import json
import os
import time

import paramiko
import pytest


def test_host_key_is_stable_and_known(fresh_vc):
    first = open(fresh_vc.known_hosts).read()
    assert first.startswith(f"[127.0.0.1]:{fresh_vc.ports['ssh']} ecdsa-sha2-nistp256 ")
    key_file = os.path.join(fresh_vc.state_dir, "etc/ssh/ssh_host_ecdsa_key")
    assert os.stat(key_file).st_mode & 0o077 == 0
    fresh_vc.stop()
    fresh_vc.start()
    again = open(fresh_vc.known_hosts).read()
    assert again.split()[1:] == first.split()[1:]
    assert fresh_vc.run("true")[0] == 0  # RejectPolicy: the key must match known_hosts


def test_wrong_password_is_refused(vc):
    client = paramiko.SSHClient()
    client.load_host_keys(vc.known_hosts)
    with pytest.raises(paramiko.AuthenticationException):
        client.connect("127.0.0.1", port=vc.ports["ssh"], username="m470usr",
                       password=vc.user_password + "x", look_for_keys=False,
                       allow_agent=False, timeout=10)
    client.close()


@pytest.mark.parametrize("root,command,status,out,err", [
    (False, "ls /etc/mcs/SHMDEF.json", 0, "/etc/mcs/SHMDEF.json\n", ""),
    (False, "ls /etc/mcs/TP_JOG_SETTING.json", 0, "/etc/mcs/TP_JOG_SETTING.json\n", ""),
    (False, "cat /opt/m470/version", 0, "v1.5.0\n", ""),
    (True, "ls /opt/m470/tools/TP_version", 0, "/opt/m470/tools/TP_version\n", ""),
    (True, "ls /opt/m470/tools/nothing", 2, "", "No such file"),
    (True, "chmod 755 /opt/m470/tools/socket_checker.sh", 0, "", ""),
    (True, "chmod 755 '/opt/m470/tools/no such'", 1, "", "cannot access '/opt/m470/tools/no such'"),
    (False, "date -s2024.1.5-9:3:7", 1, None, "Operation not permitted"),
    (False, "frobnicate --now", 127, "", "frobnicate: not found"),
    (False, "ls 'unterminated", 2, "", "Syntax error"),
    (False, "cat /etc/ssh/ssh_host_ecdsa_key", 1, "", "Permission denied"),
    (False, "cat /../../etc/passwd", 1, "", "No such file"),
])
def test_commands(vc, root, command, status, out, err):
    got_status, got_out, got_err = vc.run(command, root=root)
    assert got_status == status
    if out is not None:
        assert got_out == out
    assert err in got_err


def test_home_listing_and_programs(vc):
    status, out, _ = vc.run("ls")
    assert status == 0
    names = out.splitlines()
    assert {"pick.py", "palette.py", "teach_data", "backup_teachdata"} <= set(names)
    assert names == sorted(names)


def test_clock_commands(vc):
    assert vc.run("date -s2024.12.31-23:59:59", root=True)[0] == 0
    assert vc.run("/sbin/hwclock -w", root=True)[0] == 0
    status, out, _ = vc.run("date +%Y-%m-%d-%T", root=True)
    assert status == 0 and out.startswith("2024-12-31-23:59:") or out.startswith("2025-01-01-00:0")
    clock = [e for e in vc.journal("clock")]
    assert clock[0]["value"] == "2024-12-31 23:59:59" and clock[1]["event"] == "hwclock"
    assert vc.run("date -s 'not a date'", root=True)[0] == 1


def test_marker_file(vc):
    path = "/tmp/teach_pendant"
    assert vc.run(f"ls {path}", root=True)[0] == 2
    assert vc.run(f"touch {path}", root=True)[0] == 0
    assert vc.run(f"ls {path}", root=True)[1] == path + "\n"
    assert vc.run(f"rm -rf {path}", root=True)[0] == 0
    assert vc.run(f"ls {path}", root=True)[0] == 2


def test_reset_clears_the_error_state(vc):
    vc.set(system_status=10, error_code=53)
    assert vc.run("/opt/m470/tools/reset") == (0, "", "")
    st = vc.state()
    assert (st["system_status"], st["error_code"]) == (4, 0)


def test_dos2unix(vc):
    path = os.path.join(vc.state_dir, "tmp", "crlf.txt")
    with open(path, "wb") as f:
        f.write(b"a\r\nb\r\n")
    status, _, err = vc.run("dos2unix /tmp/crlf.txt", root=True)
    assert status == 0 and "converting file /tmp/crlf.txt" in err
    assert open(path, "rb").read() == b"a\nb\n"


def test_position_script_prints_one_status_line(vc):
    status, out, _ = vc.run("python /opt/m470/tools/read_position.py")
    assert status == 0 and out.endswith("\n") and out.count("\n") == 1
    assert len(out.split(",")) == 49


def test_link_script_keeps_running_until_the_session_ends(vc):
    client = vc.ssh(root=True)
    try:
        stdin, out, _ = client.exec_command("/opt/m470/tools/socket_checker.sh 127.0.0.1")
        assert out.readline().strip() != ""
        stdin.channel.shutdown_write()  # the end of its input does not end it
        time.sleep(0.2)
        assert not out.channel.exit_status_ready()
    finally:
        client.close()
    def link_entry():
        return [e for e in vc.journal("ssh") if "socket_checker" in e.get("command", "")][-1]
    deadline = time.monotonic() + 20.0
    while "ended" not in link_entry() and time.monotonic() < deadline:
        time.sleep(0.01)
    assert "ended" in link_entry()


PRE = "python /opt/m470/tools/preprocessor.py"


@pytest.mark.parametrize("program,code", [("pick", 3001), ("too_big", 3002),
                                          ("too_many", 3003), ("twice", 3004),
                                          ("missing", 3010), ("'../etc'", 3011)])
def test_preprocessor_result_codes(vc, program, code):
    status, out, _ = vc.run(f"{PRE} {program}")
    assert int(out.split(",")[0]) == code


def test_preprocessor_keeps_taught_values_and_writes_like_the_controller(vc):
    home = os.path.join(vc.state_dir, "home/m470usr")
    path = os.path.join(home, "pick")
    doc = json.load(open(path))
    doc["teach_data"][0]["PosX"] = 123.5
    doc["teach_data"][0]["Description"] = "\ud53d"
    with open(path, "w") as f:
        json.dump(doc, f)
    assert vc.run(f"{PRE} 'pick'")[1].startswith("3001,")
    text = open(path, encoding="ascii").read()  # non-ASCII is escaped
    again = json.loads(text)
    assert again["teach_data"][0]["PosX"] == 123.5
    assert "\\ud53d" in text
    names = [(r["PositionName"], r["Array"]) for r in again["teach_data"]]
    assert names[:3] == [("P_HOME", -1), ("P_PICK", 0), ("P_PICK", 1)]
    assert [r["idx"] for r in again["teach_data"]] == list(range(1, len(names) + 1))
    assert len(again["teach_data"][0]) == 32


def test_default_teach_data_has_nan_for_missing_members(vc):
    text = open(os.path.join(vc.state_dir, "home/m470usr/teach_data"), encoding="ascii").read()
    assert '"Position Name": NaN' in text
    doc = json.loads(text)
    assert doc["version"] == "100.0" and len(doc["teach_data"]) == 6
    legacy = json.load(open(os.path.join(vc.state_dir, "home/m470usr/legacy")))
    assert float(legacy["version"]) < 100 and "teachdata" in legacy


# ---- SCP, spoken as a client does -------------------------------------------------------

def _ack(chan):
    assert chan.recv(1) == b"\0"


def scp_upload(vc, target, name, data, root=True):
    client = vc.ssh(root)
    try:
        chan = client.get_transport().open_session()
        chan.exec_command(f"scp -t {target}")
        _ack(chan)
        chan.sendall(b"T1600000000 0 1600000000 0\n")
        _ack(chan)
        chan.sendall(f"C0644 {len(data)} {name}\n".encode())
        _ack(chan)
        chan.sendall(data + b"\0")
        _ack(chan)
        chan.shutdown_write()
        return chan.recv_exit_status()
    finally:
        client.close()


def scp_download(vc, path, root=True):
    client = vc.ssh(root)
    try:
        chan = client.get_transport().open_session()
        chan.exec_command(f"scp -f {path}")
        chan.sendall(b"\0")
        head = b""
        while not head.endswith(b"\n"):
            b = chan.recv(1)
            if not b:
                break
            head += b
        if not head.startswith(b"C"):
            return None, head
        size = int(head.split()[1])
        chan.sendall(b"\0")
        data = b""
        while len(data) < size + 1:
            data += chan.recv(size + 1 - len(data))
        chan.sendall(b"\0")
        return data[:size], head
    finally:
        client.close()


def test_scp_both_directions(vc):
    payload = b"1.0.4.5"
    assert scp_upload(vc, "/opt/m470/tools", "TP_version", payload) == 0
    real = os.path.join(vc.state_dir, "opt/m470/tools/TP_version")
    assert open(real, "rb").read() == payload
    assert int(os.stat(real).st_mtime) == 1600000000
    assert scp_upload(vc, "/opt/m470/tools/renamed.py", "local.py", b"x = 1\n") == 0
    assert os.path.exists(os.path.join(vc.state_dir, "opt/m470/tools/renamed.py"))
    data, head = scp_download(vc, "/opt/m470/tools/TP_version")
    assert data == payload and head.startswith(b"C0644 7 TP_version")
    data, head = scp_download(vc, "/opt/m470/tools/absent")
    assert data is None and b"No such file" in head
    scp = [e for e in vc.journal("ssh") if "scp" in e]
    assert [e["scp"] for e in scp[-4:]] == ["upload", "upload", "download", "download"]


def test_sftp_copies_within_the_state_folder(vc):
    client = vc.ssh(root=True)
    try:
        sftp = client.open_sftp()
        with sftp.open("/etc/init.d/S99-mode_checker", "wb") as f:
            f.write(b"#!/bin/sh\n")
        assert "S99-mode_checker" in sftp.listdir("/etc/init.d")
        with sftp.open("/opt/m470/version", "rb") as f:
            assert f.read() == b"v1.5.0\n"
        with pytest.raises(IOError):
            sftp.open("/../../outside", "rb")
        sftp.close()
    finally:
        client.close()
    assert os.path.exists(os.path.join(vc.state_dir, "etc/init.d/S99-mode_checker"))
    client = vc.ssh(root=False)
    try:
        with pytest.raises(IOError):
            client.open_sftp().open("/etc/ssh/ssh_host_ecdsa_key", "rb")
    finally:
        client.close()


def _shell_lines(vc, lines):
    """Stdout and stderr of a shell channel fed `lines` one by one, then its exit status."""
    client = vc.ssh()
    try:
        chan = client.get_transport().open_session(timeout=10)
        chan.settimeout(10)
        chan.invoke_shell()
        for line in lines:
            chan.sendall((line + "\n").encode())
        chan.shutdown_write()
        out, err = b"", b""
        while True:
            data = chan.recv(65536)
            if not data:
                break
            out += data
        while chan.recv_stderr_ready() or not chan.exit_status_ready():
            err += chan.recv_stderr(65536)
        return out.decode(), err.decode(), chan.recv_exit_status()
    finally:
        client.close()


# A shell channel reads its command lines one at a time, with the redirections, "$?" and
# printf a caller needs to mark where each command's output and status end.
@pytest.mark.parametrize("lines,out,err,status", [
    (["ls /etc/mcs/SHMDEF.json </dev/null; printf '%s %d\\n' M $? >&2; printf '\\n%s\\n' M"],
     "/etc/mcs/SHMDEF.json\n\nM\n", "M 0\n", 0),
    (["ls /etc/mcs/none </dev/null; printf '%s %d\\n' M $? >&2"],
     "", "No such file", 0),
    (["ls /etc/mcs/none", "printf '%d|' $? $?", "false_cmd 2>x"],
     "2|2|", "Syntax error", 2),
    (["cd /etc/mcs", "ls SHMDEF.json > /dev/null", "printf 'a%sb%%\\t' 1 2"],
     "a1b%\ta2b%\t", "", 0),
    (["cat </nowhere"], "", "cannot open /nowhere", 2),
])
def test_shell_channel(vc, lines, out, err, status):
    got_out, got_err, got_status = _shell_lines(vc, lines)
    assert got_out == out
    assert err in got_err
    assert got_status == status


def test_shell_channel_lines_meet_the_command_faults(vc):
    vc.fault("ssh_fail", command="python /opt/m470/tools/read_position.py", exit=3,
             stderr="busy")
    line = "python /opt/m470/tools/read_position.py </dev/null; printf '%s %d\\n' M $? >&2"
    out, err, _ = _shell_lines(vc, [line, line])
    assert err.splitlines() == ["busy", "M 3", "M 0"]
    assert len(out.splitlines()) == 1 and len(out.split(",")) == 49
    entries = [e for e in vc.journal("ssh") if e.get("shell")][-2:]
    assert [e["command"] for e in entries] == [line, line]
    assert [e["exit"] for e in entries] == [3, 0]
