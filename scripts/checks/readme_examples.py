#!/usr/bin/env python3
"""Runs the example commands of the READMEs against a running demo, so that a name in them
that does not exist fails.

  readme_examples.py [--run-dir DIR] [--list] [FILE...]
      (default FILE: every .md file of the repository that holds an example)

An example is a fenced block whose opening fence reads ```sh example. Each block runs as one
bash script from the repository's root (errexit, pipefail, each line echoed) after sourcing
the demo's DIR/demo.env, as a reader does once in a second terminal: the examples name the
demo's folder only as $PENDANT_RUN and its ports through the variables of demo.env, so they
work with any run folder. DIR is --run-dir, else $PENDANT_RUN, else build/default/run. A
block fails when a command fails, when ctest in it finds no test, or when it names the
default run folder itself."""

import argparse
import os
import re
import shlex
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


def markdown_files():
    found = []
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
        found += [os.path.join(top, f) for f in sorted(files) if f.endswith(".md")]
    return [f for f in found if examples(f)]


def run_block(lines, env_file, timeout):
    if any(DEMO_RUN in line for line in lines):
        return True, f"names {DEMO_RUN}: use $PENDANT_RUN, which demo.env sets, for any run folder\n"
    script = f". {shlex.quote(env_file)}\nset -xeo pipefail\n" + "\n".join(lines)
    p = subprocess.run(["bash", "-c", script], cwd=ROOT, text=True,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    failed = p.returncode != 0 or "No tests were found" in p.stdout
    return failed, p.stdout


def main():
    ap = argparse.ArgumentParser(description="Runs the READMEs' example commands")
    ap.add_argument("files", nargs="*")
    ap.add_argument("--run-dir", help=f"the demo's folder (default: $PENDANT_RUN, else {DEMO_RUN})")
    ap.add_argument("--list", action="store_true", help="print the examples, run nothing")
    ap.add_argument("--timeout", type=float, default=300, help="seconds for one block")
    args = ap.parse_args()
    run_dir = os.path.abspath(args.run_dir or os.environ.get("PENDANT_RUN")
                              or os.path.join(ROOT, DEMO_RUN))
    env_file = os.path.join(run_dir, "demo.env")
    if not args.list and not os.path.isfile(env_file):
        sys.exit(f"readme_examples: no {env_file}: start the demo (scripts/run.sh) first")
    failures = total = 0
    for path in args.files or markdown_files():
        for first, lines in examples(path):
            total += 1
            where = f"{os.path.relpath(path, ROOT)}:{first}"
            if args.list:
                print(f"# {where}\n" + "\n".join(lines))
                continue
            try:
                failed, output = run_block(lines, env_file, args.timeout)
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
