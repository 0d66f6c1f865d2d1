#!/usr/bin/env bash
# Installs what is missing, builds the pendant, starts the virtual controller on 127.0.0.1
# and runs the pendant against it in the desktop form.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)"

run=build/default/run
mkdir -p "$run"
/usr/bin/python3 scripts/dev-config.py "$run"
work=build/default/stage/exeFiles

sim_pid=
if [ -f sim/vc.py ]; then
  /usr/bin/python3 sim/vc.py --state "$run/state" --config "$run/sim.ini" \
      --ready-file "$run/sim.ready" > "$run/sim.log" 2>&1 &
  sim_pid=$!
  trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s "$run/sim.ready" ] && break; sleep 0.1; done
  [ -s "$run/sim.ready" ] || { echo "virtual controller did not start: see $run/sim.log" >&2; exit 1; }
  echo "virtual controller: $(cat "$run/sim.ready")"
fi

cd "$work"
./pendant --config "../../run/pendant.ini" "$@"
