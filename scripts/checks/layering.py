#!/usr/bin/env python3
"""Fails when a source file includes a header it may not, or starts a thread of its own.

Layers: the folders of the root CMakeLists.txt's subsystem loop, in the order it adds them:
a folder may include its own headers and those of folders added before it. tests/, bench/
and folders outside the loop are not layers and may include anything.

Sub-layers: a layer whose own CMakeLists.txt sets LAYERS is split the same way, into the
sub-folders it names, lowest first. A quoted name list is one rank of folders side by side
(features), which include none of each other:

    set(LAYERS forms kit "home teaching io" window)

A sub-folder includes its own headers, those of the sub-folders before it and the lower
layers; the layer's other files (directly in it, or in a sub-folder LAYERS does not name)
stand above every sub-folder, and no sub-folder includes them.

Threads: base/Worker is the one place that starts a thread (startWorker, OwnedWorker); no
other file of a layer names std::thread.

    layering.py [ROOT]
"""
import pathlib
import re
import shlex
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
THREAD = re.compile(r"\bstd::j?thread\b")
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")
THREAD_HELPER = {"base/Worker.h", "base/Worker.cpp"}
# Files that still start threads of their own, until they move onto startWorker.
THREAD_PENDING = set()
# Screens that still reach the window or another feature's screen directly, until they take
# the shared services and named signals instead. An entry that no longer occurs is a fault,
# so the list only shrinks.
INCLUDE_PENDING = {
    "ui/settings/SettingPage.cpp": {"ui/window/MainWindow.h"},
    "ui/teaching/TeachingScreen.cpp": {"ui/window/Look.h", "ui/window/MainWindow.h"},
}


def strip_comments(text: str) -> str:
    """The text with // and /* */ comments blanked (line breaks kept), strings kept."""
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"',
                  lambda m: m.group(0) if m.group(0).startswith('"')
                  else re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)


def layers(root: pathlib.Path) -> list[str]:
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    m = re.search(r"foreach\(dir\s+([^)]*)\)", text)
    if not m:
        sys.exit("layering: no subsystem loop (foreach(dir ...)) in the root CMakeLists.txt")
    return m.group(1).split()


def sublayers(folder: pathlib.Path) -> list[list[str]]:
    """The ranks of LAYERS in the folder's CMakeLists.txt, lowest first; [] without it."""
    cmake = folder / "CMakeLists.txt"
    if not cmake.is_file():
        return []
    m = re.search(r"^\s*set\(\s*LAYERS\s+([^)]*)\)", cmake.read_text(encoding="utf-8"), re.M)
    if not m:
        return []
    return [word.split() for word in shlex.split(m.group(1), comments=True)]


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    order = layers(root)
    rank = {name: i for i, name in enumerate(order)}
    # Per layer: sub-folder -> (rank, the names of its rank).
    inner = {}
    for layer in order:
        ranks = sublayers(root / layer)
        inner[layer] = {name: (i, tuple(group)) for i, group in enumerate(ranks) for name in group}

    def place(layer: str, parts: list[str]):
        """(rank, sub-folder) inside `layer` of a path's parts below it; None: above them."""
        sub = inner[layer].get(parts[0]) if len(parts) > 1 else None
        return (sub[0], parts[0], sub[1]) if sub else None

    faults = []
    pending_seen = set()
    for layer in order:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            here = place(layer, rel.split("/")[1:])
            for m in INCLUDE.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                parts = m.group(1).split("/")
                target = parts[0]
                if target in rank and rank[target] > rank[layer]:
                    faults.append(f"{rel}:{line}: {layer}/ includes \"{m.group(1)}\" of "
                                  f"{target}/, a layer above it")
                    continue
                if target != layer or here is None:
                    continue
                if m.group(1) in INCLUDE_PENDING.get(rel, ()):
                    pending_seen.add((rel, m.group(1)))
                    continue
                there = place(layer, parts[1:])
                if there is None:
                    faults.append(f"{rel}:{line}: {layer}/{here[1]}/ includes \"{m.group(1)}\","
                                  f" which stands above the sub-folders of {layer}/")
                elif there[0] > here[0]:
                    faults.append(f"{rel}:{line}: {layer}/{here[1]}/ includes \"{m.group(1)}\""
                                  f" of {layer}/{there[1]}/, a sub-folder above it")
                elif there[0] == here[0] and there[1] != here[1]:
                    faults.append(f"{rel}:{line}: {layer}/{here[1]}/ includes \"{m.group(1)}\""
                                  f" of {layer}/{there[1]}/, a folder beside it (features use "
                                  f"none of each other)")
            if rel not in THREAD_HELPER and rel not in THREAD_PENDING:
                code = strip_comments(text)
                for m in THREAD.finditer(code):
                    line = code.count("\n", 0, m.start()) + 1
                    faults.append(f"{rel}:{line}: a thread of its own ({m.group(0)}); start it "
                                  f"with startWorker (base/Worker.h)")
    for rel, headers in sorted(INCLUDE_PENDING.items()):
        for header in sorted(headers):
            if (root / rel).is_file() and (rel, header) not in pending_seen:
                faults.append(f"{rel}: no longer includes \"{header}\"; drop it from "
                              f"INCLUDE_PENDING")
    for f in faults:
        print(f)
    if faults:
        print(f"layering: {len(faults)} fault(s); the layers, lowest first: " + " ".join(order))
        return 1
    split = [f"{layer}/ in {len(set(v[0] for v in inner[layer].values()))}"
             for layer in order if inner[layer]]
    print(f"layering: no upward include in {len(order)} layers"
          + (f" (sub-folders: {', '.join(split)} ranks)" if split else "")
          + "; threads only through startWorker"
          + (f"; {len(pending_seen)} screen include(s) pending" if pending_seen else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
