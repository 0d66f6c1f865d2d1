"""Start-up, settings errors and stop."""

import json
import os
import random
import signal
import socket
import string
import subprocess

import pytest

from vcsim.client import PYTHON, VC_SCRIPT, VirtualControllerProcess


def run_vc(tmp_path, ini, *extra):
    cfg = tmp_path / "sim.ini"
    cfg.write_text(ini)
    return subprocess.run([PYTHON, VC_SCRIPT, "--state", str(tmp_path / "state"), "--config",
                           str(cfg), *extra], capture_output=True, text=True, timeout=30)


@pytest.mark.parametrize("ini,message", [
    ("[accounts]\nuser_name=u\nuser_password=abcd\nroot_name=root\n", "root_password"),
    ("[accounts]\nuser_name=u\nuser_password=abcd\nroot_name=r\nroot_password=x\n"
     "[ports]\ncommand=70000\n", "[ports] command"),
    ("[accounts]\nuser_name=u\nuser_password=abcd\nroot_name=r\nroot_password=x\n"
     "[robot]\nreply_form=sideways\n", "reply_form"),
])
def test_bad_settings_stop_with_the_key_named(tmp_path, ini, message):
    r = run_vc(tmp_path, ini)
    assert r.returncode == 2
    assert message in r.stderr
    assert "abcd" not in r.stderr and r.stdout == ""


def test_ready_file_and_clean_stop(tmp_path):
    vc = VirtualControllerProcess()
    ready = tmp_path / "ready.json"
    ready.write_text("stale")
    proc = subprocess.Popen([PYTHON, VC_SCRIPT, "--state", vc.state_dir, "--config",
                             vc.config_path, "--ready-file", str(ready)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = proc.stdout.readline()
        assert line.startswith("READY ")
        announced = json.loads(line[6:])
        assert json.loads(ready.read_text()) == announced
        assert set(announced) == {"command", "ssh", "ftp", "control", "known_hosts", "ping"}
        assert os.path.isabs(announced["known_hosts"]) and os.path.isabs(announced["ping"])
        proc.send_signal(signal.SIGTERM)
        assert proc.wait(10) == 0
        assert not ready.exists()
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.stdout.close()
        proc.stderr.close()
        vc.cleanup()


def test_files_survive_a_restart(fresh_vc):
    fresh_vc.run("touch /home/m470usr/kept")
    fresh_vc.stop()
    fresh_vc.start()
    assert "kept" in fresh_vc.run("ls")[1].split()


@pytest.mark.parametrize("servers", [{"ftp": "vsftpd"}, {"ssh": "openssh"}])
def test_a_real_server_whose_port_was_taken_meanwhile_starts_on_another(monkeypatch, servers):
    """Between finding a port free and the server binding it, another program's connection
    may take it: the server then quits at once (vsftpd silently), and another port is tried."""
    from vcsim import config, real_servers
    from vcsim.app import VirtualController
    kind = next(iter(servers.values()))
    if os.geteuid() != 0 or real_servers.unavailable([kind]):
        pytest.skip("needs root and " + kind)
    taken = []
    for _ in range(2):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen()
        taken.append(s)
    picks = [s.getsockname()[1] for s in taken]
    free = real_servers._free_port
    monkeypatch.setattr(real_servers, "_free_port", lambda: picks.pop(0) if picks else free())
    names = ["vct" + "".join(random.choice(string.ascii_lowercase) for _ in range(6))
             for _ in range(2)]
    p = VirtualControllerProcess({"servers": servers,
                                  "accounts": {"user_name": names[0], "root_name": names[1]}})
    os.chmod(p.tmp.name, 0o711)  # the FTP account reaches the state folder
    vc = VirtualController(p.state_dir, config.load(p.config_path))
    try:
        vc.real.start()
        port = vc.real.ports["ftp" if "ftp" in servers else "ssh"]
        assert port not in [s.getsockname()[1] for s in taken]
        with socket.create_connection(("127.0.0.1", port), timeout=5) as c:
            assert c.recv(64)
    finally:
        vc.real.stop()
        for s in taken:
            s.close()
        p.cleanup()
