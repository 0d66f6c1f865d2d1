#!/usr/bin/env bash
# Renders every page of the main window and every dialog offscreen to PNG.
#   scripts/screenshots.sh [OUT_FOLDER]   all images into OUT_FOLDER (default build/screenshots)
#   scripts/screenshots.sh --docs         also copies the main pages into docs/screenshots
#   scripts/screenshots.sh --demo         instead: the running demo in headless Chromium through
#                                         its viewer, into docs/screenshots/demo-*.png
# Uses the default preset's build, or PENDANT_BUILD_DIR; nothing is sent to any controller.
set -euo pipefail
cd "$(dirname "$0")/.."

docs=0
demo=0
out=build/screenshots
for arg in "$@"; do
  case "$arg" in
    --docs) docs=1 ;;
    --demo) demo=1 ;;
    *) out=$arg ;;
  esac
done

if [ "$demo" = 1 ]; then
  run=$(mktemp -d)
  setsid scripts/run.sh --no-build --browser --run-dir "$run" > "$run/demo.out" 2>&1 &
  demo_pid=$!
  trap 'kill -TERM "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true; rm -rf "$run"' EXIT
  for _ in $(seq 600); do [ -s "$run/url" ] && break; kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  [ -s "$run/url" ] || { cat "$run/demo.out" >&2; exit 1; }
  mkdir -p docs/screenshots
  # The start-up window's fixed waits come first; the home page follows, with the login
  # dialog that the first status opens (key switch in teach). Cancel it, then Setting.
  /usr/bin/python3 scripts/browser.py "$(cat "$run/url")" docs/screenshots/demo-home.png \
      --wait 20 --click 421,337 "$run/cancelled.png" --click 229,45 docs/screenshots/demo-setting.png
  echo "docs/screenshots/demo-home.png and demo-setting.png taken from the demo"
  exit 0
fi

build=${PENDANT_BUILD_DIR:-build/default}
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = build/default ]; then
    cmake --preset default
  else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
fi
cmake --build "$build" --target pendant-screenshots pendant_assets -j"$(nproc)"

mkdir -p "$out"
out=$(cd "$out" && pwd)
QT_QPA_PLATFORM=offscreen "$build/bin/pendant-screenshots" "$build/stage/exeFiles" "$out"

if [ "$docs" = 1 ]; then
  mkdir -p docs/screenshots
  for page in home teaching io viewer settings; do
    cp "$out/$page.png" "docs/screenshots/$page.png"
  done
  echo "main pages copied into docs/screenshots"
fi
