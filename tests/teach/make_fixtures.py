#!/usr/bin/python3
"""Writes the teach file fixtures of the tests the way the controller side writes teach
files: Python's json module, indent=4. Run it from anywhere; it writes into data/."""

import json
import math
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
NAN = float("nan")


def record(idx, name, array, dtype, aux=False, **values):
    r = {
        "idx": idx, "PositionName": name, "Array": array, "DataType": dtype, "Replace": 0,
        "DateTime": "", "PosX": 0.0, "PosY": 0.0, "PosZ": 0.0, "PosRz": 0.0, "PosRy": 0.0,
        "PosRx": 0.0, "PosPosture": 0, "PosMulti": 0,
    }
    if aux:
        r.update({"PosAux1": 0.0, "PosAux2": 0.0, "PosAux3": 0.0, "PosAux4": 0.0,
                  "PosRbcoord": 0})
    r.update({"Jnt%d" % j: 0.0 for j in range(1, 7)})
    if aux:
        r.update({"Jnt7": 0.0, "Jnt8": 0.0})
    r.update({"Pls%d" % j: 0 for j in range(1, 7)})
    r.update({"VarInt": 0, "VarFloat": 0.0, "FrameNo": 0, "ToolNo": 0, "RobotNo": 1,
              "Description": ""})
    r.update(values)
    return r


def offsets(n):
    return [{"idx": i, "OfsX": 1.5 * i, "OfsY": 0.0, "OfsZ": -2.25, "OfsRz": 0.0, "OfsRy": 0.0,
             "OfsRx": 90.0, "RobotNo": 1, "Description": "ofs %d" % i} for i in range(1, n + 1)]


def current_plain():
    recs = [
        record(1, "home", -1, 1, PosX=350.0, PosY=-12.5, PosZ=420.125, PosRz=180.0,
               PosPosture=5, PosMulti=165, Description="\ud648 \uc704\uce58"),
        record(2, "pick", 0, 1, PosX=100.1, PosY=200.2, PosZ=300.3, ToolNo=2, Replace=1,
               DateTime="2021-03-05 14:07:09"),
        record(3, "pick", 1, 1, PosX=101.0, PosY=201.0, PosZ=301.0, Array=NAN),
        record(4, "pick", 2, 1, PosX=102.0, PosY=202.0, PosZ=302.0),
        record(5, "jnt", -1, 2, Jnt1=10.0, Jnt2=-20.5, Jnt3=30.25, Jnt4=0.0, Jnt5=90.0,
               Jnt6=-180.0),
        record(6, "count", -1, 4, VarInt=7, VarFloat=7.0, Description="\uce74\uc6b4\ud130"),
        record(7, "speed", -1, 5, VarInt=12, VarFloat=12.3456),
        record(8, "pulse", -1, 3, Pls1=1000, Pls2=-2000, Pls3=3000, Pls4=0, Pls5=5,
               Pls6=6000000000, Description="tab\t \"q\" \\ \x01\x7f \u00e9 \U0001F600"),
    ]
    del recs[3]["RobotNo"]
    return {"version": "100", "teach_data": recs, "frame_offset": offsets(2),
            "tool_offset": offsets(3)}


def current_aux():
    recs = [
        record(1, "p", -1, 8, aux=True, PosX=1.0, PosY=2.0, PosZ=3.0, PosAux1=10.0,
               PosAux2=20.0, PosAux3=30.0, PosAux4=40.0, PosRbcoord=2, PosMulti=0),
        record(2, "j", -1, 9, aux=True, Jnt1=1.0, Jnt7=7.5, Jnt8=-8.25, PosRbcoord=3,
               Description="\ubcf4\uc870\ucd95"),
        record(3, "v", -1, 5, aux=True, VarFloat=-2.7, VarInt=-2),
    ]
    return {"version": "101.5", "teach_data": recs, "frame_offset": offsets(1),
            "tool_offset": offsets(1)}


def current_canonical():
    """Laid out as the pendant writes: every record has every member, in code-point order."""
    doc = current_plain()
    for part in ("teach_data", "frame_offset", "tool_offset"):
        for i, r in enumerate(doc[part]):
            r.setdefault("RobotNo", NAN)
            doc[part][i] = dict(sorted(r.items()))
    return doc


def old_point_pos(comment, tool, hand, mt, base, ax):
    return {"comment": comment, "tool": tool, "coord": 1, "hand": hand, "mt": mt, "base": base,
            "ax": ax}


def old_point(comment, coord, hand, ax):
    return {"comment": comment, "coord": coord, "hand": hand, "ax": ax}


ZERO = "0.0"


def old_plain():
    teach = [
        {"index": 1, "data": [old_point_pos("\uc2dc\uc791", 1, 5, "FF00000000", 0,
                                            ["350.00", "-12.50", "420.13", "180.00", "0.00",
                                             "0.00", ZERO, ZERO])],
         "name": "home"},
        {"index": 2, "data": [
            old_point_pos("", 2, 1, "00000000A5", 1, ["100.10", "200.20", "300.30", "0.00",
                                                       "0.00", "90.00", ZERO, ZERO]),
            old_point_pos("", 2, 1, "00FFFFFFFF", 1, ["101.00", "201.00", "301.00", "0.00",
                                                       "0.00", "90.00", ZERO, ZERO]),
            old_point_pos("", 2, 1, "FF00000000", 1, ["102.00", "202.00", "302.00", "0.00",
                                                       "0.00", "90.00", ZERO, ZERO])],
         "name": "pick"},
        {"index": 3, "data": [old_point("joint", -1, 0, ["10.000", "-20.500", "30.250", "0.000",
                                                         "90.000", "-180.000", ZERO, ZERO])],
         "name": "jnt"},
        {"index": 4, "data": [old_point("", -2, 0, ["-2.700"] + [ZERO] * 7)], "name": "speed"},
        {"index": 5, "data": [old_point("nothing", 0, 3, [ZERO] * 8)], "name": "undef"},
        {"index": 6, "data": [old_point_pos("again", 1, 5, "FF00000000", 0,
                                            ["1.00", "2.00", "3.00", "0.00", "0.00", "0.00",
                                             ZERO, ZERO])],
         "name": "pick"},
    ]
    base = [{"index": 1, "data": ["1.50", "0.00", "-2.25", "0.00", "0.00", "90.00", ZERO, ZERO]}]
    tool = [{"index": i, "data": ["%.2f" % (10.0 * i), "0.00", "5.00", "0.00", "0.00", "0.00",
                                  ZERO, ZERO]} for i in range(1, 4)]
    return {"version": "99.9", "teachdata": teach, "baseoffset": base, "tooloffset": tool}


def old_aux():
    teach = [
        {"index": 1, "data": [old_point_pos("", 0, 5, "0000000010", 0,
                                            ["1.00", "2.00", "3.00", "4.00", "5.00", "6.00",
                                             "7.00", "8.00", "9.00", "10.00"])],
         "name": "p"},
        {"index": 2, "data": [old_point("", -1, 0, ["1.000", "2.000", "3.000", "4.000",
                                                    "5.000", "6.000", "7.000", "8.000"])],
         "name": "j"},
    ]
    return {"version": "2", "teachdata": teach, "baseoffset": [], "tooloffset": []}


def write(name, doc):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(json.dumps(doc, indent=4))


def main():
    os.makedirs(HERE, exist_ok=True)
    write("current_plain.json", current_plain())
    write("current_aux.json", current_aux())
    write("current_canonical.json", current_canonical())
    write("old_plain.json", old_plain())
    write("old_aux.json", old_aux())


if __name__ == "__main__":
    main()
