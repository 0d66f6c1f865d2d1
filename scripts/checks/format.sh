#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it with the root
# .clang-format, and names the files and the command that fixes them.
#   format.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
cd "$root"
fmt=$(command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.hpp' '*.cc' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) \
    -type f -print | sed 's#^\./##' | sort)
fi
bad=()
for f in "${files[@]}"; do
  case "$f" in build/*) continue ;; esac
  if ! "$fmt" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format: %s differs from clang-format\n' "${bad[@]}"
  echo "format: ${#bad[@]} file(s) differ; fix them with: clang-format -i ${bad[*]}"
  exit 1
fi
echo "format: ${#files[@]} files match clang-format"
