#!/usr/bin/env bash
# Installs the package into throwaway roots and runs it there the way its unit runs it.
# Each root is a copy-on-write view of this machine's own system (overlayfs over /) in
# private mount and network namespaces: what dpkg, the maintainer scripts, useradd and the
# program write stays in a temporary folder, and nothing reaches another address than the
# namespace's own loopback.
#   tests/packaging/board-root.sh PACKAGE.deb SOURCE_DIR
# Exits 77 (skipped) where the namespaces or overlayfs are not available.
set -euo pipefail

if [ "${BOARD_ROOT_INNER:-}" != 1 ]; then
  [ "$(id -u)" = 0 ] || { echo "skipped: installing into a throwaway root needs root"; exit 77; }
  unshare --mount --net true 2>/dev/null ||
    { echo "skipped: no mount and network namespaces here"; exit 77; }
  BOARD_ROOT_INNER=1 exec unshare --mount --net --propagation private bash "$0" "$@"
fi

deb=$(realpath "$1")
src=$(realpath "$2")
name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
helper=/usr/libexec/$name/install-update
work=/home/pi/VP/exeFiles
ip link set lo up

tmp=$(mktemp -d)
mkdir -p "$tmp/probe/upper" "$tmp/probe/work" "$tmp/probe/root"
if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$tmp/probe/upper,workdir=$tmp/probe/work" \
  "$tmp/probe/root" 2>/dev/null; then
  rm -rf "$tmp"
  echo "skipped: no overlayfs over / here"
  exit 77
fi
umount "$tmp/probe/root"
roots=()
vc_pid=
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$vc_pid" ] || kill "$vc_pid" 2>/dev/null || true
  local r
  for r in "${roots[@]}"; do umount -R -l "$r" 2>/dev/null || true; done
  rm -rf --one-file-system "$tmp"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check WHAT COMMAND...
  local what=$1
  shift
  "$@" || fail "$what"
}

# new_root NAME: a fresh root in $r, the system as it is with nothing of the package and
# no user pi.
new_root() {
  local d=$tmp/$1
  mkdir -p "$d/upper" "$d/work" "$d/root"
  r=$d/root
  mount -t overlay overlay -o "lowerdir=/,upperdir=$d/upper,workdir=$d/work" "$r"
  roots+=("$r")
  # Its own /etc, taken now: the machine's accounts may change meanwhile (other tests make
  # throwaway users), and a lock file of theirs is none of this root's.
  cp -a /etc/. "$r/etc/"
  rm -f "$r"/etc/{passwd,group,shadow,gshadow,subuid,subgid}.lock
  mount -t proc proc "$r/proc"
  mount --rbind /dev "$r/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
  mount -t tmpfs tmpfs "$r/run"
  if chroot "$r" getent passwd pi >/dev/null; then
    chroot "$r" userdel pi
  fi
  mkdir -p "$r/tmp/pkg"
  cp "$tmp"/pkg/*.deb "$r/tmp/pkg/"
  chmod -R a+rX "$r/tmp/pkg"
}

install_package() { # install_package LOG
  if ! chroot "$r" dpkg -i /tmp/pkg/old.deb >"$1" 2>&1; then
    cat "$1"
    fail "dpkg -i"
  fi
}

# as_pi ROOT COMMAND...: the command in the root as the user pi, with nothing of this
# environment. Started with & it is the command's own process.
as_pi() {
  local root=$1
  shift
  local ids groups
  ids="$(chroot "$root" id -u pi):$(chroot "$root" id -g pi)"
  groups=$(chroot "$root" id -G pi | tr ' ' ,)
  exec_as_pi() {
    exec chroot --userspec="$ids" --groups="$groups" "$root" \
      env -i HOME=/home/pi USER=pi LOGNAME=pi PATH=/usr/bin:/bin XDG_RUNTIME_DIR=/tmp \
      QT_QPA_PLATFORM=offscreen "$@"
  }
  (exec_as_pi "$@")
}
start_as_pi() { # start_as_pi ROOT COMMAND...: in the background; its pid in $pid
  local root=$1
  shift
  local ids groups
  ids="$(chroot "$root" id -u pi):$(chroot "$root" id -g pi)"
  groups=$(chroot "$root" id -G pi | tr ' ' ,)
  chroot --userspec="$ids" --groups="$groups" "$root" \
    env -i HOME=/home/pi USER=pi LOGNAME=pi PATH=/usr/bin:/bin XDG_RUNTIME_DIR=/tmp \
    QT_QPA_PLATFORM=offscreen "$@" &
  pid=$!
}

# Package variants: newer with a changed default settings file, another program's, one for
# another board, one whose installation fails.
mkdir -p "$tmp/pkg"
cp "$deb" "$tmp/pkg/old.deb"
variant() { # variant NAME EDIT...: a copy of the package changed by the shell code EDIT
  local d=$tmp/tree-$1
  dpkg-deb -R "$deb" "$d"
  rm -f "$d/DEBIAN/md5sums"
  (cd "$d" && eval "$2")
  dpkg-deb --root-owner-group -b "$d" "$tmp/pkg/$1.deb" >/dev/null
}
variant new "sed -i 's/^Version: .*/Version: $version+1/' DEBIAN/control &&
             echo '; a line the new default has' >> .$work/pendant.ini"
variant other "sed -i 's/^Package: .*/Package: other-program/' DEBIAN/control"
variant foreign "sed -i 's/^Architecture: .*/Architecture: s390x/' DEBIAN/control"
variant broken "sed -i 's/^Version: .*/Version: $version+2/' DEBIAN/control &&
                printf '#!/bin/sh\necho \"preinst: this board refuses\" >&2\nexit 1\n' > DEBIAN/preinst &&
                chmod 755 DEBIAN/preinst"
echo "not a package" >"$tmp/pkg/plain.deb"

# The virtual controller, in this network namespace.
mkdir -p "$tmp/vc"
/usr/bin/python3 "$src/scripts/dev-config.py" "$tmp/vc" >/dev/null
/usr/bin/python3 "$src/sim/vc.py" --state "$tmp/vc/state" --config "$tmp/vc/sim.ini" \
  --ready-file "$tmp/vc/ready" --exit-with-parent >"$tmp/vc/log" 2>&1 &
vc_pid=$!
for _ in $(seq 100); do [ -s "$tmp/vc/ready" ] && break; sleep 0.1; done
[ -s "$tmp/vc/ready" ] || { cat "$tmp/vc/log"; echo "FAIL: no virtual controller"; exit 1; }
/usr/bin/python3 "$src/scripts/dev-config.py" "$tmp/vc" --ready "$tmp/vc/ready"

# The integrator's settings: the controller's place and passwords, its host key beside them,
# the package's own update helper.
integrate() {
  local r=$1
  cp "$tmp/vc/state/known_hosts" "$r$work/known_hosts"
  awk '/^\[update\]/ { skip = 1; next } /^\[/ { skip = 0 } !skip' "$tmp/vc/pendant.ini" |
    sed 's|^known_hosts=.*|known_hosts=known_hosts|' >"$r$work/pendant.ini"
  chroot "$r" chown pi: "$work/known_hosts" "$work/pendant.ini"
  chmod 600 "$r$work/pendant.ini"
}

owner() { chroot "$r" stat -c %U "$1"; }  # of a path in the root

echo "== a board without the user pi"
new_root fresh
install_package "$tmp/install.log"
check "installed" [ "$(chroot "$r" dpkg-query -W -f '${Status} ${Version}' "$name")" = "install ok installed $version" ]
check "pi made" chroot "$r" getent passwd pi >/dev/null
check "postinst says so" grep -q "created the user pi" "$tmp/install.log"
check "/home/pi is pi's" [ "$(owner /home/pi)" = pi ]
check "/home/pi/VP stays root's" [ "$(owner /home/pi/VP)" = root ]
check "the working folder is pi's" [ "$(owner "$work")" = pi ]
check "the settings file is pi's, 0600" [ "$(chroot "$r" stat -c '%U %a' "$work/pendant.ini")" = "pi 600" ]
check "the program stays root's" [ "$(owner "$work/pendant")" = root ]
check "the sudo rule is 0440" [ "$(chroot "$r" stat -c '%U %a' "/etc/sudoers.d/$name")" = "root 440" ]
check "visudo accepts the rule" visudo -c -q -f "$r/etc/sudoers.d/$name"
chroot "$r" sudo -l -U pi >"$tmp/sudo-l" 2>&1 || true
check "pi may run the helper" grep -q "NOPASSWD: $helper\$" "$tmp/sudo-l"
check "and nothing else" [ "$(grep -c 'NOPASSWD\|(ALL' "$tmp/sudo-l")" = 1 ]
if as_pi "$r" sudo -n /usr/bin/id -u >/dev/null 2>&1; then
  fail "pi may run another command as root"
fi
check "the unit is enabled" [ -L "$r/etc/systemd/system/multi-user.target.wants/$name.service" ]
for tool in pendant-cmd pendant-teach; do
  out=$(as_pi "$r" "$tool" --version 2>&1) || true
  check "$tool on the path ($out)" [ "$out" = "$tool $version" ]
done

integrate "$r"

echo "== run as the unit runs it, stopped by SIGTERM"
rm -f "$r$work/Infolog"
start_as_pi "$r" env -C "$work" "$work/pendant" >"$tmp/run.out" 2>&1
for _ in $(seq 900); do
  grep -qs "change the Permisision of 'socket_checker.sh'" "$r$work/Infolog" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if grep -qs "change the Permisision of 'socket_checker.sh'" "$r$work/Infolog"; then
  # Not dumpable: its /proc files are root's though it runs as pi.
  check "runs as pi" [ "$(awk '/^Uid:/ { print $2 }' "/proc/$pid/status")" = "$(chroot "$r" id -u pi)" ]
  check "not dumpable" [ "$(stat -c %u "/proc/$pid/status")" = 0 ]
  start=$(date +%s%N)
  kill -TERM "$pid"
  for _ in $(seq 250); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  end=$(date +%s%N)
  rc=0
  if kill -0 "$pid" 2>/dev/null; then
    # The unit's TimeoutStopSec: systemd would kill it now.
    fail "still running 5 s after SIGTERM"
    kill -KILL "$pid"
  fi
  wait "$pid" || rc=$?
  pid=
  echo "ended $(((end - start) / 1000000)) ms after SIGTERM, status $rc"
  check "status 0 after SIGTERM" [ "$rc" = 0 ]
  for line in "pendant: SIGTERM received, ending" "robot permission released well." \
              "ssh disconnected well." "socket_checker disconnected well." \
              "pendant ends: stopped by SIGTERM (exit status 0)"; do
    check "logged: $line" grep -qF "$line" "$r$work/Infolog"
  done
else
  kill -KILL "$pid" 2>/dev/null || true
  pid=
  cat "$tmp/run.out" "$r$work/Infolog" 2>/dev/null | tail -30
  fail "the installed pendant did not reach its main window"
fi

echo "== a log or a working folder pi cannot write"
unwritable() { # unwritable WHAT PATH MESSAGE
  local rc=0 out
  chroot "$r" chown root: "$2"
  out=$(as_pi "$r" env -C "$work" "$work/pendant" 2>&1) || rc=$?
  chroot "$r" chown pi: "$2"
  check "$1: status 2, not an abort (status $rc)" [ "$rc" = 2 ]
  check "$1: says what and how to fix it ($out)" grep -qF "$3" <<<"$out"
}
chmod 644 "$r$work/Infolog"
unwritable "log" "$work/Infolog" "cannot write $work/Infolog as pi: Permission denied ($work/Infolog); fix it with: sudo chown pi: $work/Infolog"
unwritable "working folder" "$work" "the working folder $work is not writable by pi"
check "no core file" [ -z "$(find "$r$work" -maxdepth 1 -name 'core*')" ]

echo "== the update, unattended, as the unit's user, with a changed default settings file"
cp -p "$r$work/pendant.ini" "$tmp/integrators.ini"
rc=0
timeout 300 chroot --userspec="$(chroot "$r" id -u pi):$(chroot "$r" id -g pi)" "$r" \
  env -i PATH=/usr/bin:/bin sudo -n "$helper" /tmp/pkg/new.deb </dev/null >"$tmp/update.out" 2>&1 || rc=$?
check "the update ends with 0 (status $rc: $(tail -3 "$tmp/update.out"))" [ "$rc" = 0 ]
check "the new version is installed" [ "$(chroot "$r" dpkg-query -W -f '${Status} ${Version}' "$name")" = "install ok installed $version+1" ]
check "the integrator's settings are kept" cmp -s "$tmp/integrators.ini" "$r$work/pendant.ini"
check "the new default is beside them" grep -q "a line the new default has" "$r$work/pendant.ini.dpkg-dist"
check "still pi's, 0600" [ "$(chroot "$r" stat -c '%U %a' "$work/pendant.ini")" = "pi 600" ]
check "the working folder still pi's" [ "$(owner "$work")" = pi ]

echo "== what the helper refuses (1) and a failed installation (2)"
ln -s /tmp/pkg/old.deb "$r/tmp/pkg/link.deb"
while IFS='|' read -r args code says; do
  rc=0
  # shellcheck disable=SC2086 # the arguments are split on purpose
  out=$(as_pi "$r" sudo -n "$helper" $args </dev/null 2>&1) || rc=$?
  check "$args: status $code (got $rc: $out)" [ "$rc" = "$code" ]
  check "$args: says \"$says\" ($out)" grep -qF "$says" <<<"$out"
done <<EOF
/tmp/pkg/other.deb|1|a package of "other-program", not of $name
/tmp/pkg/foreign.deb|1|built for s390x
/tmp/pkg/plain.deb|1|not a Debian package
/tmp/pkg/link.deb|1|a symbolic link
tmp/pkg/old.deb|1|not an absolute path
/tmp/pkg/old.deb /tmp/pkg/new.deb|1|usage:
/tmp/pkg/absent.deb|1|no such package file
/tmp/pkg/broken.deb|2|preinst: this board refuses
EOF
check "a refused file changes nothing" [ "$(chroot "$r" dpkg-query -W -f '${Version}' "$name")" = "$version+1" ]

echo "== a board that has the user pi already"
new_root existing
chroot "$r" useradd --create-home --user-group --shell /bin/bash pi
install_package "$tmp/install2.log"
if grep -q "created the user" "$tmp/install2.log"; then fail "a user was made"; fi
check "/home/pi keeps its files" [ -f "$r/home/pi/.bashrc" ]
check "/home/pi is pi's" [ "$(owner /home/pi)" = pi ]
check "the working folder is pi's" [ "$(owner "$work")" = pi ]
check "the settings file is pi's" [ "$(owner "$work/pendant.ini")" = pi ]

[ "$failures" = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
