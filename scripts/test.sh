#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest: the default
# (RelWithDebInfo) preset, the AddressSanitizer/UndefinedBehaviorSanitizer preset, then the
# bounded libFuzzer runs (clang).
# PENDANT_PRESETS="default" runs only the first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
for preset in ${PENDANT_PRESETS:-default asan fuzz}; do
  echo "=== preset $preset"
  cmake --workflow --preset "$preset"
done
