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
