"""The position script's status line, per model."""

import pytest

from conftest import start_vc

REAL_FIELDS = set(range(0, 6)) | set(range(8, 14)) | set(range(41, 47))
TEXT_FIELDS = {20, 21, 22, 23, 30}

MODELS = [
    ("KTE0650P01", "KTE", 6), ("KTG0400", "KTG", 4), ("KTH0400", "KTH", 4),
    ("KTJ0100", "KTJ", 1), ("KTL0400", "KTL", 4), ("KTEW0650", "KTEW", 8),
    ("HUV0200", "HUV", 2), ("PNB0600", "PNB", 6), ("PWB0400", "PWB", 4),
    ("RQMY0500", "RQMY", 5), ("RQMN0500", "RQMN", 5), ("RQMYU-01", "RQMYU", 4),
    ("RQMNU-01", "RQMNU", 6), ("ZZZ9", "ZZZ", 6),
]


def check_types(fields):
    assert len(fields) == 49
    for i, f in enumerate(fields):
        if i in REAL_FIELDS:
            float(f)
            assert "." in f
        elif i not in TEXT_FIELDS:
            int(f)


@pytest.mark.parametrize("model,code,axes", MODELS)
def test_fields_per_model(vc, model, code, axes):
    vc.set(model=model, axes=axes, digital_outputs=0x1, servo=True)
    try:
        fields = vc.status_fields()
        check_types(fields)
        assert fields[20] == model
        assert vc.state()["model_code"] == code
        assert int(fields[48]) == axes
        if code == "HUV":
            assert int(fields[32]) & 1 and int(fields[29]) & 0xFFFF0000 == 0
        else:
            assert int(fields[29]) & (1 << 16) and int(fields[32]) == 0
    finally:
        vc.set(digital_outputs=0)
        vc.set(model="KTE0650P01", axes=6)


def test_axis_count_follows_the_model_at_start():
    vc = start_vc({"robot": {"model": "KTEW0650"}})
    try:
        fields = vc.status_fields()
        assert fields[48] == "8"
        c = vc.command_client()
        assert len(c.results(13)) == 13  # models with auxiliary axes answer the long form
        c.close()
    finally:
        vc.cleanup()


@pytest.mark.parametrize("status,code,field18", [(10, 1, 416), (2, 0, 32), (11, 7, 7 * 256 + 176),
                                                 (3, 0, 48), (15, 255, 0xFFF0)])
def test_system_status_and_error_code(vc, status, code, field18):
    vc.set(system_status=status, error_code=code)
    try:
        assert int(vc.status_fields()[18]) == field18
    finally:
        vc.set(system_status=4, error_code=0)


@pytest.mark.parametrize("servo,estop,field17", [(True, False, 1), (False, False, 0),
                                                 (False, True, 2)])
def test_servo_and_emergency_stop_bits(vc, servo, estop, field17):
    vc.set(estop=estop)
    if not estop:
        vc.set(servo=servo)
    try:
        assert int(vc.status_fields()[17]) == field17
    finally:
        vc.set(estop=False, servo=True)


@pytest.mark.parametrize("mode", [0, 1, 2, 3])
def test_key_switch_bits(vc, mode):
    vc.set(key_switch=mode)
    try:
        f = vc.status_fields()
        assert (int(f[25]) >> 5) & 3 == mode
        if mode == 0:
            assert int(f[18]) >> 4 & 0xF == 2  # RDY in AUTO
        if mode == 3:
            assert int(f[18]) >> 4 & 0xF == 4  # TCH in TEACH
    finally:
        vc.set(key_switch=3)


def test_io_flags_registers_and_assigned_outputs(vc):
    vc.set(arm_inputs=0x05, arm_outputs=0x1, singular=1, speed_limit=0, angle_limit=1,
           assigned_outputs=[16, 17, 48, 0, 0, 0, 0, 0], hw_version=0b1011,
           teach_mode_file="pick", mcs_version="v1.4.9-2", serial="SN-42")
    try:
        f = vc.status_fields()
        assert int(f[19]) == 0x00010005
        assert f[14:17] == ["1", "0", "1"]
        assert [int(x) for x in f[33:41]] == [16, 17, 48, 0, 0, 0, 0, 0]
        # "running" (idle: off) and "svon" (servo on: on) drive their outputs
        assert not int(f[29]) & (1 << 16) and int(f[29]) & (1 << 17)
        hw = (int(f[27]) & 1) << 3 | (int(f[26]) & 1) << 2 | (int(f[24]) & 3)
        assert hw == 0b1011
        assert (f[30], f[22], f[21]) == ("pick", "v1.4.9-2", "SN-42")
    finally:
        vc.set(arm_inputs=0, arm_outputs=0, singular=0, angle_limit=0, hw_version=0,
               assigned_outputs=[0] * 8, teach_mode_file="teach_data",
               mcs_version="v1.5.0-3", serial="VC-0001")


def test_huv_external_output_word_is_signed(vc):
    vc.set(model="HUV0200", digital_outputs=0xFFFFFFFF)
    try:
        assert int(vc.status_fields()[32]) == -1
    finally:
        vc.set(digital_outputs=0)
        vc.set(model="KTE0650P01")


def test_position_fields_match_the_position_queries(vc, cmd):
    vc.set(joints=[10.0, 45.0, 5.0, 20.0, -10.0, 30.0, 1.5, 2.5], aux=[1.5, 2.5, 3.0, 4.0])
    try:
        f = vc.status_fields()
        mark = cmd.results(13)
        assert float(f[0]) == pytest.approx(mark[1] * 1000.0, abs=1e-5)
        assert [float(x) for x in f[8:14]] == [10.0, 45.0, 5.0, 20.0, -10.0, 30.0]
        assert [float(x) for x in f[41:47]] == [1.5, 2.5, 1.5, 2.5, 3.0, 4.0]
        assert int(f[7]) == 0 and f[47] == "1"
    finally:
        vc.set(joints=[0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0], aux=[0.0] * 4)
