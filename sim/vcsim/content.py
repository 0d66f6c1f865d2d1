"""The controller's files: the folder layout, the demo programs and teach files, and the
teach data pre-processor.

Teach files are written the way the controller's own Python writes them: `json.dumps`
(non-ASCII escaped), NaN where a record lacks a member that other records have.

A robot program declares its teach data with calls on a TeachData object:
    td.position("P_HOME")   td.position_array("P_PICK", 4)   td.joint("J_SAFE")
    td.pulse("PL_REF")      td.integer("COUNT")              td.real("SPEED")
(`_array` forms for every kind). The pre-processor reads those declarations.
"""

import json
import math
import os
import re
import time

from . import kinematics as kin
from .robot import AUX_MODELS, model_code


RESULT_OK = 3001
RESULT_ARRAY_SIZE = 3002
RESULT_TOTAL_SIZE = 3003
RESULT_DUPLICATE = 3004
RESULT_NO_PROGRAM = 3010
RESULT_BAD_NAME = 3011

MAX_ARRAY = 10
MAX_TOTAL = 100

KINDS = {"position": (1, 8), "joint": (2, 9), "pulse": (3, 3), "integer": (4, 4),
         "real": (5, 5)}
DECL = re.compile(r"\.(position|joint|pulse|integer|real)(_array)?\(\s*[\"']([^\"']+)[\"']"
                  r"\s*(?:,\s*(\d+)\s*)?\)")

SHORT_MEMBERS = ["idx", "PositionName", "Array", "DataType", "Replace", "DateTime",
                 "PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx", "PosPosture", "PosMulti",
                 "Jnt1", "Jnt2", "Jnt3", "Jnt4", "Jnt5", "Jnt6",
                 "Pls1", "Pls2", "Pls3", "Pls4", "Pls5", "Pls6",
                 "VarInt", "VarFloat", "FrameNo", "ToolNo", "RobotNo", "Description"]
AUX_MEMBERS = ["PosAux1", "PosAux2", "PosAux3", "PosAux4", "PosRbcoord", "Jnt7", "Jnt8"]


def members(use_aux):
    if not use_aux:
        return list(SHORT_MEMBERS)
    m = list(SHORT_MEMBERS)
    i = m.index("PosMulti") + 1
    m[i:i] = AUX_MEMBERS[:5]
    j = m.index("Jnt6") + 1
    m[j:j] = AUX_MEMBERS[5:]
    return m


def new_record(idx, name, array, data_type, use_aux, joints=None, description=""):
    joints = joints or [0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    x, y, z, rz, ry, rx, elbow = kin.forward(joints[:6])
    r = {"idx": idx, "PositionName": name, "Array": array, "DataType": data_type,
         "Replace": 0, "DateTime": "",
         "PosX": round(x, 3), "PosY": round(y, 3), "PosZ": round(z, 3),
         "PosRz": round(rz, 3), "PosRy": round(ry, 3), "PosRx": round(rx, 3),
         "PosPosture": elbow, "PosMulti": kin.counter_of(joints)}
    if use_aux:
        r.update({"PosAux1": float(joints[6]), "PosAux2": float(joints[7]), "PosAux3": 0.0,
                  "PosAux4": 0.0, "PosRbcoord": 1})
    for i in range(6):
        r[f"Jnt{i + 1}"] = float(joints[i])
    if use_aux:
        r["Jnt7"] = float(joints[6])
        r["Jnt8"] = float(joints[7])
    for i in range(6):
        r[f"Pls{i + 1}"] = int(round(joints[i] * 1000))
    r.update({"VarInt": 0, "VarFloat": 0.0, "FrameNo": 0, "ToolNo": 0, "RobotNo": 1,
              "Description": description})
    return {k: r[k] for k in members(use_aux)}


def dumps_records(doc, indent=None):
    """json.dumps of a teach document whose tables are filled to their union of members
    with NaN, as a table-based writer does."""
    out = dict(doc)
    for key in ("teach_data", "frame_offset", "tool_offset"):
        rows = doc.get(key)
        if not isinstance(rows, list):
            continue
        cols = []
        for r in rows:
            for k in r:
                if k not in cols:
                    cols.append(k)
        out[key] = [{c: r.get(c, float("nan")) for c in cols} for r in rows]
    return json.dumps(out, indent=indent)


def offsets(n, description=""):
    return [{"idx": i + 1, "OfsX": 0.0, "OfsY": 0.0, "OfsZ": 0.0, "OfsRz": 0.0, "OfsRy": 0.0,
             "OfsRx": 0.0, "RobotNo": 1, "Description": description} for i in range(n)]


def parse_declarations(text):
    return [(m.group(1), m.group(2) is not None, m.group(3),
             int(m.group(4)) if m.group(4) else None) for m in DECL.finditer(text)]


def preprocess(fs, program, model):
    """Makes the teach file of home/<program>.py; returns (code, message)."""
    if not re.fullmatch(r"[A-Za-z0-9_\-]+", program or ""):
        return RESULT_BAD_NAME, "invalid program name"
    home = fs.real(fs.user_home)
    src = os.path.join(home, program + ".py")
    if not os.path.isfile(src):
        return RESULT_NO_PROGRAM, f"{program}.py not found"
    with open(src, encoding="utf-8", errors="replace") as f:
        decls = parse_declarations(f.read())
    seen = set()
    total = 0
    for kind, is_array, name, size in decls:
        if name in seen:
            return RESULT_DUPLICATE, f"teach data name {name} occurs twice"
        seen.add(name)
        n = (size or 1) if is_array else 1
        if is_array and n > MAX_ARRAY:
            return RESULT_ARRAY_SIZE, f"{name}: size {n} exceeds {MAX_ARRAY}"
        total += n
    if total > MAX_TOTAL:
        return RESULT_TOTAL_SIZE, f"total size {total} exceeds {MAX_TOTAL}"

    use_aux = model_code(model) in AUX_MODELS
    out_path = os.path.join(home, program)
    old = _old_records(out_path)
    records = []
    idx = 1
    for kind, is_array, name, size in decls:
        dt = KINDS[kind][1] if use_aux else KINDS[kind][0]
        for a in (range(size or 1) if is_array else [-1]):
            rec = new_record(idx, name, a, dt, use_aux)
            prev = old.get((name, a, dt))
            if prev:
                for k in rec:
                    if k != "idx" and k in prev:
                        rec[k] = prev[k]
                if "Position Name" in prev:
                    rec["Position Name"] = prev["Position Name"]
            records.append(rec)
            idx += 1
    doc = {"version": "100.0", "teach_data": records, "frame_offset": offsets(8),
           "tool_offset": offsets(8)}
    old_doc = _load(out_path)
    if isinstance(old_doc, dict):
        for key in ("frame_offset", "tool_offset"):
            if isinstance(old_doc.get(key), list):
                doc[key] = old_doc[key]
    _write_atomic(out_path, dumps_records(doc))
    fs.own(out_path)
    return RESULT_OK, f"{program} teach data made ({len(records)} records)"


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def _old_records(path):
    doc = _load(path)
    if not isinstance(doc, dict) or not isinstance(doc.get("teach_data"), list):
        return {}
    out = {}
    for r in doc["teach_data"]:
        if isinstance(r, dict):
            clean = {k: v for k, v in r.items()
                     if not (isinstance(v, float) and math.isnan(v))}
            out[(r.get("PositionName"), r.get("Array"), r.get("DataType"))] = clean
    return out


def _write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(tmp, path)


def _write_if_missing(path, text, mode=None):
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if mode is not None:
        os.chmod(path, mode)


# ---- demo content ------------------------------------------------------------------------

PROGRAMS = {
    "pick.py": '''"""Pick parts from the feeder and drop them on the conveyor."""
from m470sys import *

td = TeachData("pick")
P_HOME = td.position("P_HOME")
P_PICK = td.position_array("P_PICK", 4)
P_DROP = td.position("P_DROP")
J_SAFE = td.joint("J_SAFE")
COUNT = td.integer("COUNT")
SPEED = td.real("SPEED")

rb = m470Robot()
rb.open()
rb.move(P_HOME)
for i in range(COUNT):
    rb.move(P_PICK[i % 4])
    rb.move(P_DROP)
rb.move(J_SAFE)
''',
    "palette.py": '''"""Stack boxes on a palette, three by three."""
from m470sys import *

td = TeachData("palette")
P_BASE = td.position("P_BASE")
P_ROW = td.position_array("P_ROW", 3)
J_WAIT = td.joint_array("J_WAIT", 2)
LAYERS = td.integer("LAYERS")
''',
    "legacy.py": '''"""An older program whose teach file is still in the old layout."""
from m470sys import *

td = TeachData("legacy")
P_A = td.position("P_A")
J_B = td.joint("J_B")
GAIN = td.real("GAIN")
''',
    "too_big.py": '''from m470sys import *

td = TeachData("too_big")
P_MANY = td.position_array("P_MANY", 11)
''',
    "too_many.py": '''from m470sys import *

td = TeachData("too_many")
''' + "".join(f'P_{i} = td.position_array("P_{i}", 10)\n' for i in range(11)),
    "twice.py": '''from m470sys import *

td = TeachData("twice")
P_A = td.position("P_A")
P_A2 = td.position("P_A")
''',
}


def demo_teach_data(use_aux):
    """The default teach file, with a Korean description and a display name in some
    records only (so the others carry NaN there)."""
    recs = [
        new_record(1, "P_HOME", -1, 8 if use_aux else 1, use_aux,
                   [0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0], "\ud648 \uc704\uce58"),
        new_record(2, "P_WORK", 0, 8 if use_aux else 1, use_aux,
                   [10.0, 60.0, 20.0, 5.0, 0.0, 0.0, 0.0, 0.0], "work 1"),
        new_record(3, "P_WORK", 1, 8 if use_aux else 1, use_aux,
                   [-10.0, 60.0, 20.0, -5.0, 0.0, 0.0, 0.0, 0.0], "work 2"),
        new_record(4, "J_SAFE", -1, 9 if use_aux else 2, use_aux,
                   [0.0, 45.0, 30.0, 0.0, 10.0, 0.0, 0.0, 0.0], ""),
        new_record(5, "COUNT", -1, 4, use_aux, None, "cycles"),
        new_record(6, "SPEED", -1, 5, use_aux, None, ""),
    ]
    recs[4]["VarInt"] = 3
    recs[4]["VarFloat"] = 3.0
    recs[5]["VarFloat"] = 12.5
    recs[5]["VarInt"] = 12
    recs[0]["Position Name"] = "Home"
    recs[1]["Position Name"] = "Work 1"
    tools = offsets(8)
    tools[0].update({"OfsZ": 120.0, "Description": "gripper"})
    return {"version": "100.0", "teach_data": recs, "frame_offset": offsets(8),
            "tool_offset": tools}


def demo_legacy_teach_file(use_aux):
    n_pos = 10 if use_aux else 8
    return {
        "version": "1.0",
        "teachdata": [
            {"index": 1, "data": [{"comment": "pick point", "tool": 0, "coord": 1, "hand": 0,
                                   "mt": "FF00000000", "base": 0,
                                   "ax": ["350.00", "300.00", "300.00", "90.00", "0.00",
                                          "0.00"] + ["0.0"] * (n_pos - 6)}],
             "name": "P_A"},
            {"index": 2, "data": [{"comment": "", "coord": -1, "hand": 0,
                                   "ax": ["0.000", "45.000", "30.000", "0.000", "10.000",
                                          "0.000", "0.0", "0.0"]}], "name": "J_B"},
            {"index": 3, "data": [{"comment": "gain", "coord": -2, "hand": 0,
                                   "ax": ["-2.700"] + ["0.0"] * 7}], "name": "GAIN"},
        ],
        "baseoffset": [{"index": i + 1, "data": ["0.00"] * 6 + ["0.0", "0.0"]}
                       for i in range(4)],
        "tooloffset": [{"index": i + 1, "data": ["0.00"] * 6 + ["0.0", "0.0"]}
                       for i in range(4)],
    }


def lay_out(fs, cfg, model):
    """Creates the folders and, on first start, the demo files. Existing files stay."""
    home_dir = fs.user_home.lstrip("/")
    for d in (home_dir, home_dir + "/backup_teachdata", "etc/mcs", "etc/init.d", "etc/ssh",
              "opt/m470/tools", "opt/m470/lib", "usr/lib/python2.7/site-packages", "tmp",
              "root", "sbin"):
        os.makedirs(os.path.join(fs.root, d), exist_ok=True)
    os.chmod(os.path.join(fs.root, "etc/ssh"), 0o700)
    mcs = cfg.get("robot", "mcs_version").split("-")[0]
    _write_if_missing(os.path.join(fs.root, "opt/m470/version"), mcs + "\n")
    _write_if_missing(os.path.join(fs.root, "etc/mcs/SHMDEF.json"),
                      json.dumps({"version": 1, "segments": []}) + "\n")
    _write_if_missing(os.path.join(fs.root, "etc/mcs/TP_JOG_SETTING.json"),
                      json.dumps({"xyz_val": 2.0, "rot_val": 0.5, "jnt_val": 0.2}) + "\n")
    tools = os.path.join(fs.root, "opt/m470/tools")
    for name in ("read_position.py", "preprocessor.py", "socket_checker.py",
                 "mode_checker.py"):
        _write_if_missing(os.path.join(tools, name),
                          "# placeholder: the virtual controller plays this script\n", 0o755)
    _write_if_missing(os.path.join(tools, "socket_checker.sh"),
                      "#!/bin/sh\n# placeholder: the virtual controller plays this script\n",
                      0o755)
    _write_if_missing(os.path.join(tools, "reset"),
                      "#!/bin/sh\n# placeholder: clears the controller's error state\n", 0o755)
    version = cfg.get("content", "tool_version")
    if version:
        _write_if_missing(os.path.join(tools, "TP_version"), version)
    if not cfg.getboolean("content", "demo"):
        return
    home = os.path.join(fs.root, home_dir)
    marker = os.path.join(fs.root, ".vc_demo_content")
    if os.path.exists(marker):
        return
    use_aux = model_code(model) in AUX_MODELS
    for name, text in PROGRAMS.items():
        _write_if_missing(os.path.join(home, name), text)
    _write_if_missing(os.path.join(home, "teach_data"),
                      dumps_records(demo_teach_data(use_aux), indent=4))
    _write_if_missing(os.path.join(home, "legacy"),
                      json.dumps(demo_legacy_teach_file(use_aux)))
    preprocess(fs, "pick", model)
    preprocess(fs, "palette", model)
    stamp = time.strftime("%Y%m%d_%H%M%S", time.localtime(time.time() - 86400))
    backup = os.path.join(home, "backup_teachdata", "pick_" + stamp)
    with open(os.path.join(home, "pick"), encoding="ascii") as src, \
            open(backup, "w", encoding="ascii") as dst:
        dst.write(src.read())
    with open(marker, "w") as f:
        f.write("1\n")
