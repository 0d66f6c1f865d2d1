#!/usr/bin/env bash
# The demo: installs what is missing, builds the pendant, starts the virtual controller on
# 127.0.0.1 and runs the pendant against it in the desktop form. With a display the pendant
# opens a window; without one (or with --browser) it runs on a virtual display that a
# browser shows through noVNC. Everything listens on 127.0.0.1 only. Ctrl-C ends it all, in
# order: the pendant, the viewer, the display, the virtual controller.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: scripts/run.sh [OPTION...] [-- PENDANT-ARG...]
  --browser            show the pendant in a browser (the default without a display)
  --window             open a window on $DISPLAY (the default with a display)
  --command-port N     the virtual controller's ports; 0 or left out: a free one
  --ssh-port N
  --ftp-port N
  --control-port N
  --web-port N         the browser page's port (default: a free one)
  --run-dir DIR        settings, logs and state (default build/default/run)
  --jobs N             compilers at once (default: $CMAKE_BUILD_PARALLEL_LEVEL, else
                       one per core)
  --no-build           use the build as it is (no setup, no build)
  --package            also make the demo's package (the Debian package of this build)
                       and put it on the demo's update media, RUN-DIR/media/DEMO USB
EOF
}

mode=
build=1
package=0
run=build/default/run
web_port=0
jobs=
ports=()
while [ $# -gt 0 ]; do
  case "$1" in
    --browser) mode=browser ;;
    --window) mode=window ;;
    --command-port|--ssh-port|--ftp-port|--control-port)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      ports+=("$1" "$2"); shift ;;
    --web-port)
      [[ ${2:-} =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "run.sh: not a port: ${2:-}" >&2; exit 2; }
      web_port=$2; shift ;;
    --run-dir) [ $# -ge 2 ] || { usage >&2; exit 2; }; run=$2; shift ;;
    --jobs)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --jobs needs a number: ${2:-}" >&2; exit 2; }
      jobs=$2; shift ;;
    --no-build) build=0 ;;
    --package) package=1 ;;
    -h|--help) usage; exit 0 ;;
    --) shift; break ;;
    *) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
[ -n "$mode" ] || { if [ -n "${DISPLAY:-}" ]; then mode=window; else mode=browser; fi; }

say() { echo "run.sh: $*"; }

if [ "$build" = 1 ]; then
  say "checking the Debian packages (scripts/setup.sh)"
  ./scripts/setup.sh
  mkdir -p build/default
  log=build/default/run.sh-build.log
  say "configuring build/default (cmake --preset default)"
  if ! cmake --preset default > "$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  jobs_arg=()
  if [ -n "$jobs" ]; then
    jobs_arg=(-j "$jobs")
    how="$jobs jobs"
  elif [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
    how="$CMAKE_BUILD_PARALLEL_LEVEL jobs (CMAKE_BUILD_PARALLEL_LEVEL)"
  else
    jobs_arg=(-j "$(nproc)")
    how="$(nproc) jobs, one per core (--jobs N for fewer)"
  fi
  what="the pendant, its staged tree and pendant-cmd"
  [ "$package" = 0 ] || what+=" and what its package holds"
  say "building $what with $how; the full output goes to $log"
  # The build's own output goes to the log; the terminal gets a line per tenth done.
  progress() {
    local line shown=0 p
    while IFS= read -r line; do
      printf '%s\n' "$line" >> "$log"
      [[ $line =~ ^\[\ *([0-9]+)%\]\  ]] || continue
      p=$((BASH_REMATCH[1] / 10 * 10))
      # Lines that come on every build, also one with nothing to do, do not count.
      [[ $line =~ ^[^]]*\]\ (Built\ target|Automatic\ ) ]] && continue
      if [ "$p" -gt "$shown" ]; then
        shown=$p
        say "building: $p %"
      fi
    done
  }
  started=$SECONDS
  : > "$log"
  targets=(pendant_demo)
  [ "$package" = 0 ] || targets+=(pendant_package_parts)
  if ! cmake --build --preset default --target "${targets[@]}" "${jobs_arg[@]}" 2>&1 | progress; then
    # What is not a progress line is what went wrong.
    grep -v '^\[ *[0-9]*%\]' "$log" | tail -n 60 >&2
    echo "run.sh: the build failed; its whole output is in $log" >&2
    exit 1
  fi
  say "built in $((SECONDS - started)) s"
fi

novnc=/usr/share/novnc
if [ "$mode" = browser ]; then
  for p in Xvfb x11vnc websockify; do
    command -v "$p" >/dev/null || { echo "run.sh: $p is missing: run scripts/setup.sh" >&2; exit 1; }
  done
  [ -f "$novnc/vnc.html" ] || { echo "run.sh: noVNC is missing: run scripts/setup.sh" >&2; exit 1; }
fi

mkdir -p "$run"
run=$(cd "$run" && pwd)
work=$PWD/build/default/stage/exeFiles
[ -x "$work/pendant" ] || { echo "run.sh: $work/pendant is not built: leave out --no-build" >&2; exit 1; }
say "writing the demo's settings into $run"
/usr/bin/python3 scripts/dev-config.py "$run" "${ports[@]}"

if [ "$package" = 1 ]; then
  # The update's media folder of the demo's settings (dev-config.py: RUN-DIR/media), and on
  # it a "stick" whose name has a blank, as a real one's may.
  media=$(sed -n '/^\[update\]/,/^\[/s/^media=//p' "$run/pendant.ini")
  stick="$media/DEMO USB"
  say "making the demo's package (cpack; log: $run/package.log)"
  rm -rf "$run/package"
  if ! cpack --config build/default/CPackConfig.cmake -B "$run/package" > "$run/package.log" 2>&1; then
    tail -n 30 "$run/package.log" >&2
    echo "run.sh: the package was not made; its whole output is in $run/package.log" >&2
    exit 1
  fi
  mkdir -p "$stick"
  rm -f "$stick"/*.deb
  mv "$run/package"/*.deb "$stick/"
  rm -rf "$run/package"
  say "the demo's package is on the update media: $(ls "$stick"/*.deb)"
fi

# What run.sh started, oldest first, and a name for each.
pids=()
names=()
# Each child leads a process group of its own: the terminal's Ctrl-C (SIGINT to the
# foreground group) then reaches run.sh alone, which stops the children in order. Had the
# display got it too, the pendant would lose its X server under it and say so.
starting=
start() {
  starting=$1
  shift
  set -m
  "$@" < /dev/null &
  set +m
  pids+=($!)
  names+=("$starting")
  starting=
}
# A child that ended stays a zombie until waited for, which kill -0 still finds.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "${state:0:1}" != Z ]
}
cleanup() {
  trap - INT TERM HUP EXIT
  local i pid n list=
  # A child whose start a signal interrupted is a job before it is in the list.
  for pid in $(jobs -p); do
    [[ " ${pids[*]} " == *" $pid "* ]] || { pids+=("$pid"); names+=("${starting:-a child}"); }
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do list+="${list:+, }${names[i]}"; done
  [ -z "$list" ] || say "stopping $list"
  # Newest first, each gone before the next: the pendant, the viewer, the display, the
  # virtual controller. The whole group: websockify serves each browser connection from a
  # child process of its own.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill -TERM -- "-$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; continue; }
    for ((n = 0; n < 50; n++)); do alive "$pid" || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'echo; exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Waits up to 10 s for FILE to be non-empty while process PID lives.
await() {
  local file=$1 pid=$2 i
  for i in $(seq 100); do
    [ -s "$file" ] && return 0
    alive "$pid" || return 1
    sleep 0.1
  done
  return 1
}

rm -f "$run/sim.ready"
say "starting the virtual controller (log: $run/sim.log)"
start "the virtual controller" /usr/bin/python3 sim/vc.py --state "$run/state" \
    --config "$run/sim.ini" --ready-file "$run/sim.ready" > "$run/sim.log" 2>&1
if ! await "$run/sim.ready" "${pids[-1]}"; then
  # EADDRINUSE: "vc: cannot start: [Errno 98] ssh port 2222: ..."
  taken=$(sed -n 's/.*\[Errno 98\] \([a-z]*\) port \([0-9]*\):.*/\1 \2/p' "$run/sim.log")
  if [ -n "$taken" ]; then
    set -- $taken
    echo "run.sh: port $2 ($1) is taken by another program: leave out --$1-port for a free one, or give another" >&2
  else
    echo "run.sh: the virtual controller did not start:" >&2
    cat "$run/sim.log" >&2
  fi
  exit 1
fi
/usr/bin/python3 scripts/dev-config.py "$run" --ready "$run/sim.ready"
# shellcheck source=/dev/null
. "$run/demo.env"

# Prints PORT (0: a free one) when it can be bound on 127.0.0.1; fails when it is taken.
bindable_port() {
  /usr/bin/python3 - "$1" <<'PY'
import socket, sys
s = socket.socket()
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)
print(s.getsockname()[1])
PY
}

url=
if [ "$mode" = browser ]; then
  # A display of its own, found free by Xvfb itself; no TCP listener.
  rm -f "$run/display"
  say "starting the virtual display (Xvfb) and its viewer (x11vnc, noVNC through websockify)"
  start Xvfb Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$run/display" \
      > "$run/xvfb.log" 2>&1
  await "$run/display" "${pids[-1]}" || { echo "run.sh: Xvfb did not start: see $run/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$run/display")"

  start x11vnc x11vnc -display "$DISPLAY" -localhost -listen 127.0.0.1 -noipv6 -no6 -nopw \
      -forever -shared -noxdamage -autoport 5900 -q > "$run/x11vnc.out" 2> "$run/x11vnc.log"
  for _ in $(seq 100); do
    grep -q '^PORT=' "$run/x11vnc.out" && break
    alive "${pids[-1]}" || break
    sleep 0.1
  done
  vnc_port=$(sed -n 's/^PORT=//p' "$run/x11vnc.out")
  [ -n "$vnc_port" ] || { echo "run.sh: x11vnc did not start: see $run/x11vnc.log" >&2; exit 1; }

  got=$(bindable_port "$web_port") && web_port=$got || {
    echo "run.sh: port $web_port (web) is taken by another program: leave out --web-port for a free one, or give another" >&2
    exit 1
  }
  start websockify websockify --web "$novnc" "127.0.0.1:$web_port" "127.0.0.1:$vnc_port" \
      > "$run/websockify.log" 2>&1
  for _ in $(seq 100); do
    alive "${pids[-1]}" || break
    (exec 3<> "/dev/tcp/127.0.0.1/$web_port") 2>/dev/null && break
    sleep 0.1
  done
  alive "${pids[-1]}" || { echo "run.sh: websockify did not start: see $run/websockify.log" >&2; exit 1; }
  url="http://127.0.0.1:$web_port/vnc.html?autoconnect=true&resize=scale&reconnect=true"
  echo "$url" > "$run/url"
  export QT_QPA_PLATFORM=xcb
fi

login() { sed -n "/^\[login\]/,/^\[/s/^$1=//p" "$run/pendant.ini"; }
cat <<EOF

Virtual controller on 127.0.0.1: command $PENDANT_COMMAND_PORT, SSH $PENDANT_SSH_PORT, FTP $PENDANT_FTP_PORT, control $PENDANT_CONTROL
Log in with ID $(login id): USER $(login user_password), ENGINEER $(login engineer_password), EXPERT $(login expert_password)
  (the demo's own, made up at random in $run/pendant.ini)
For the README's examples, in another terminal at $PWD:
  . $(printf '%q' "$run/demo.env")
EOF
if [ -n "$url" ]; then
  echo "Open the pendant in a browser: $url"
fi
echo "Ctrl-C ends the pendant, the viewer and the virtual controller."
echo

cd "$work"
start "the pendant" ./pendant --config "$run/pendant.ini" "$@"
set +e
wait "${pids[-1]}"
rc=$?
set -e
exit "$rc"
