#!/usr/bin/env python3
"""Runs the example commands of the README against a running demo, so that a name in them
that does not exist fails.

  readme_examples.py [--run-dir DIR] [--list] [FILE...]   (default FILE: README.md)

An example is a fenced block whose opening fence reads ```sh example. Each block runs as one
bash script from the repository's root (errexit, pipefail, each line echoed), so a line can
use what an earlier line of its block set. The demo's folder build/default/run is replaced by
--run-dir when given (a test's own demo). A block fails when a command fails, or when ctest
in it finds no test."""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FENCE = re.compile(r"^(\s*)(```+)\s*(\S*)\s*(.*)$")
DEMO_RUN = "build/default/run"


def examples(path):
    """(first line number, [lines]) of each example block."""
    blocks, current, fence = [], None, None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            m = FENCE.match(line.rstrip("\n"))
            if fence is None:
                if m:
                    fence = m.group(2)
                    if m.group(3) in ("sh", "bash") and "example" in m.group(4).split():
                        current = (n + 1, [])
            elif m and m.group(2) == fence and not m.group(3):
                if current:
                    blocks.append(current)
                current, fence = None, None
            elif current:
                current[1].append(line.rstrip("\n"))
    return blocks


def run_block(lines, run_dir, timeout):
    script = "\n".join(lines)
    if run_dir:
        script = script.replace(DEMO_RUN, run_dir)
    p = subprocess.run(["bash", "-c", "set -xeo pipefail\n" + script], cwd=ROOT, text=True,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    failed = p.returncode != 0 or "No tests were found" in p.stdout
    return failed, p.stdout


def main():
    ap = argparse.ArgumentParser(description="Runs the README's example commands")
    ap.add_argument("files", nargs="*", default=[os.path.join(ROOT, "README.md")])
    ap.add_argument("--run-dir", help=f"the demo's folder, instead of {DEMO_RUN}")
    ap.add_argument("--list", action="store_true", help="print the examples, run nothing")
    ap.add_argument("--timeout", type=float, default=300, help="seconds for one block")
    args = ap.parse_args()
    run_dir = os.path.abspath(args.run_dir) if args.run_dir else None
    failures = total = 0
    for path in args.files:
        for first, lines in examples(path):
            total += 1
            where = f"{os.path.relpath(path, ROOT)}:{first}"
            if args.list:
                print(f"# {where}\n" + "\n".join(lines))
                continue
            try:
                failed, output = run_block(lines, run_dir, args.timeout)
            except subprocess.TimeoutExpired:
                failed, output = True, f"timed out after {args.timeout:g} s\n"
            print(f"{'FAIL' if failed else 'ok'}  {where}")
            if failed:
                failures += 1
                sys.stdout.write(output)
    if total == 0:
        sys.exit("readme_examples: no example block found (```sh example)")
    if not args.list:
        print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
