#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers are the folders of the root CMakeLists.txt's subsystem loop, in the order it adds
them: a folder may include its own headers and those of folders added before it. tests/,
bench/ and folders outside the loop are not layers and may include anything.

    layering.py [ROOT]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def layers(root: pathlib.Path) -> list[str]:
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    m = re.search(r"foreach\(dir\s+([^)]*)\)", text)
    if not m:
        sys.exit("layering: no subsystem loop (foreach(dir ...)) in the root CMakeLists.txt")
    return m.group(1).split()


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    order = layers(root)
    rank = {name: i for i, name in enumerate(order)}
    faults = []
    for layer in order:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".c") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for m in INCLUDE.finditer(text):
                target = m.group(1).split("/")[0]
                if target in rank and rank[target] > rank[layer]:
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append(f"{path.relative_to(root)}:{line}: {layer}/ includes "
                                  f"\"{m.group(1)}\" of {target}/, a layer above it")
    for f in faults:
        print(f)
    if faults:
        print(f"layering: {len(faults)} upward include(s); the layers, lowest first: "
              + " ".join(order))
        return 1
    print(f"layering: no upward include in {len(order)} layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
