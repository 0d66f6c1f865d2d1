#!/usr/bin/env bash
# Builds the package from a configured, built tree and checks it without installing it:
# file list, control fields, lintian (offline), then unpacks it into UNPACK_ROOT.
#   packaging/check-package.sh BUILD_DIR UNPACK_ROOT
set -euo pipefail
build="$1"
unpack="$2"

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" >"$build/package.log" 2>&1 ||
  { cat "$build/package.log"; exit 1; }
debs=("$build"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb="${debs[0]}"
root=/home/pi/VP
fail=0
bad() { echo "FAIL: $*"; fail=1; }

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/.*kSoftwareVersion = "\([0-9.]*\)".*/\1/p' "$(dirname "$0")/../base/Version.h")
name=$(sed -n 's/.*kPackageName = "\([a-z0-9.+-]*\)".*/\1/p' "$(dirname "$0")/../service/SoftwareUpdate.h")
[ "$(field Package)" = "$name" ] || bad "Package: $(field Package), not $name"
[ "$(field Version)" = "$version" ] || bad "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || bad "Architecture: $(field Architecture)"
depends=$(field Depends)
for lib in libqt5core5a libqt5widgets5 libssh-4 libcurl4 libsdl2-mixer-2.0-0 \
           libgpiod2 libcap2-bin sudo passwd; do
  [[ "$depends" == *"$lib"* ]] || bad "Depends lacks $lib: $depends"
done

list=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}')
has() { grep -qE "$1" <<<"$list" || bad "not in the package: $1"; }
hasnt() { ! grep -qE "$1" <<<"$list" || bad "in the package: $(grep -E "$1" <<<"$list" | head -3)"; }
has "^-rwxr-xr-x root/root \.$root/exeFiles/pendant$"
has "^-rw------- root/root \.$root/exeFiles/pendant.ini$"
has " \.$root/exeFiles/org$"
has " \.$root/_uiFiles/init\.ui$"
has " \.$root/image/Main/home_loading\.png$"
has " \.$root/Font/esamanru-Bold\.ttf$"
has " \./lib/systemd/system/$name\.service$"
has " \./usr/share/doc/$name/copyright$"
has " \./usr/share/doc/$name/README\.Debian$"
has " \./usr/share/doc/$name/examples/pendant\.ini$"
has "^-rwxr-xr-x root/root \./usr/bin/pendant-cmd$"
has "^-rwxr-xr-x root/root \./usr/bin/pendant-teach$"
has "^-rwxr-xr-x root/root \./usr/libexec/$name/install-update$"
has "^-r--r----- root/root \./etc/sudoers\.d/$name$"
# Never the stand-in tools, the operator's files or the development programs.
hasnt "opt_m470|usr_lib_python|etc_init\.d|Update_files"
hasnt "/exeFiles/(Infolog|history|memo\.txt|asInfo\.txt|home_pi_VP_exeFiles_dist)"
hasnt "bench"

ctl=$(mktemp -d)
trap 'rm -rf "$ctl"' EXIT
dpkg-deb -e "$deb" "$ctl"
[ "$(cat "$ctl/conffiles")" = "$(printf '%s\n' "$root/exeFiles/pendant.ini" "/etc/sudoers.d/$name")" ] ||
  bad "conffiles: $(cat "$ctl/conffiles")"
for s in postinst prerm postrm; do
  sh -n "$ctl/$s" || bad "$s does not parse"
done
grep -q "setcap cap_net_raw+ep" "$ctl/postinst" || bad "postinst grants no cap_net_raw"

if ! lintian --no-cfg --fail-on error "$deb" >"$build/lintian.log" 2>&1; then
  cat "$build/lintian.log"
  bad "lintian reports errors"
fi
grep -E "^[EW]:" "$build/lintian.log" || true

rm -rf "$unpack"
mkdir -p "$unpack"
dpkg-deb -x "$deb" "$unpack"
[ -x "$unpack$root/exeFiles/pendant" ] || bad "nothing unpacked"
# The one sudo rule: it parses, and it names the update's helper and nothing else.
visudo -c -q -f "$unpack/etc/sudoers.d/$name" || bad "the sudo rule does not parse"
rules=$(grep -v '^[[:space:]]*\(#\|$\)' "$unpack/etc/sudoers.d/$name")
[ "$rules" = "pi ALL=(root) NOPASSWD: /usr/libexec/$name/install-update" ] ||
  bad "the sudo rule grants more than the update's helper: $rules"
sh -n "$unpack/usr/libexec/$name/install-update" || bad "install-update does not parse"
"$unpack/usr/bin/pendant-teach" --version | grep -qx "pendant-teach $version" ||
  bad "pendant-teach --version"
echo "$deb checked"
exit $fail
