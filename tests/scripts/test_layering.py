"""scripts/checks/layering.py on small trees: each rule refuses what it must and lets the
rest pass."""

import importlib.util
import os
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(os.environ.get("PENDANT_SOURCE_DIR") or
                    pathlib.Path(__file__).resolve().parents[2])
CHECK = ROOT / "scripts" / "checks" / "layering.py"

ROOT_CMAKE = "foreach(dir base ui app)\nendforeach()\n"
UI_CMAKE = 'set(LAYERS kit "teaching io" window)\n'


def run(tmp_path, files, ui_cmake=UI_CMAKE):
    (tmp_path / "CMakeLists.txt").write_text(ROOT_CMAKE)
    (tmp_path / "ui").mkdir()
    (tmp_path / "ui" / "CMakeLists.txt").write_text(ui_cmake)
    for name, text in files.items():
        path = tmp_path / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    r = subprocess.run([sys.executable, str(CHECK), str(tmp_path)], capture_output=True,
                       text=True)
    return r.returncode, r.stdout


CASES = [
    # (what, file, its text, the fault's words or None when it passes)
    ("a lower layer", "ui/kit/Box.cpp", '#include "base/Log.h"\n', None),
    ("a layer above", "base/Log.cpp", '#include "ui/kit/Box.h"\n', "a layer above it"),
    ("a sub-folder below", "ui/teaching/Screen.cpp", '#include "ui/kit/Box.h"\n', None),
    ("its own sub-folder", "ui/io/Screen.cpp", '#include "ui/io/Logic.h"\n', None),
    ("a sub-folder above", "ui/kit/Box.cpp", '#include "ui/window/MainWindow.h"\n',
     "a sub-folder above it"),
    ("a feature beside it", "ui/teaching/Screen.cpp", '#include "ui/io/Screen.h"\n',
     "a folder beside it"),
    ("the layer's other files", "ui/io/Screen.cpp", '#include "ui/MainWindow.h"\n',
     "stands above the sub-folders"),
    ("an undeclared sub-folder stands above", "ui/kit/Box.cpp",
     '#include "ui/screenshots/Shots.h"\n', "stands above the sub-folders"),
    ("the top reaches every sub-folder", "ui/window/Screens.cpp",
     '#include "ui/io/Screen.h"\n#include "ui/teaching/Screen.h"\n', None),
    ("flat files reach every sub-folder", "ui/MainWindow.cpp", '#include "ui/io/Screen.h"\n',
     None),
    ("a higher layer reaches any sub-folder", "app/Root.cpp", '#include "ui/window/W.h"\n',
     None),
    ("a thread of its own", "ui/io/Screen.cpp", "void f() { std::thread t([] {}); }\n",
     "a thread of its own"),
    ("a jthread too", "app/Root.cpp", "std::jthread t;\n", "a thread of its own"),
    ("this_thread and comments are no threads", "app/Root.cpp",
     "// not std::thread\nvoid f() { std::this_thread::yield(); }\n", None),
    ("the helper itself", "base/Worker.cpp", "void f() { std::thread t([] {}); }\n", None),
]


@pytest.mark.parametrize("what,name,text,fault", CASES, ids=[c[0] for c in CASES])
def test_rule(tmp_path, what, name, text, fault):
    code, out = run(tmp_path, {name: text})
    if fault is None:
        assert code == 0, out
    else:
        assert code == 1, out
        assert fault in out and name in out, out


def test_without_layers_a_folder_is_one(tmp_path):
    code, out = run(tmp_path, {"ui/io/Screen.cpp": '#include "ui/teaching/Screen.h"\n'},
                    ui_cmake="add_library(x STATIC)\n")
    assert code == 0, out


def pending_entry():
    """A file of the check's own pending list with its headers, or None once it is empty."""
    spec = importlib.util.spec_from_file_location("layering", CHECK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    for rel, headers in sorted(module.INCLUDE_PENDING.items()):
        return rel, sorted(headers)
    return None


@pytest.mark.parametrize("kept", [True, False], ids=["kept", "gone"])
def test_pending_include(tmp_path, kept):
    entry = pending_entry()
    if entry is None:
        pytest.skip("nothing pending")
    rel, headers = entry
    text = "".join(f'#include "{h}"\n' for h in headers) if kept else "int x;\n"
    code, out = run(tmp_path, {rel: text},
                    ui_cmake='set(LAYERS forms kit "home teaching motion io settings" window)\n')
    if kept:
        assert code == 0, out
    else:
        assert code == 1 and "no longer includes" in out and rel in out, out
