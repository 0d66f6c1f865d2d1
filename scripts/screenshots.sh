#!/usr/bin/env bash
# Renders every page of the main window and every dialog offscreen to PNG.
#   scripts/screenshots.sh [OUT_FOLDER]   all images into OUT_FOLDER (default build/screenshots)
#   scripts/screenshots.sh --docs         also copies the main pages into docs/screenshots
# Uses the default preset's build, or PENDANT_BUILD_DIR; nothing is sent to any controller.
set -euo pipefail
cd "$(dirname "$0")/.."

docs=0
out=build/screenshots
for arg in "$@"; do
  case "$arg" in
    --docs) docs=1 ;;
    *) out=$arg ;;
  esac
done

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
