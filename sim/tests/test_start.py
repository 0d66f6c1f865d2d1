"""Start-up, settings errors and stop."""

import json
import os
import signal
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
