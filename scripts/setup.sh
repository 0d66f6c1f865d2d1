#!/usr/bin/env bash
# Installs the Debian 12 packages the pendant, its virtual controller and its tests need.
# Only what is missing is installed; with nothing missing it needs no root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qttools5-dev qttools5-dev-tools
  qttranslations5-l10n libhangul-dev
  libsdl2-dev libsdl2-mixer-dev
  libssh-dev libcurl4-openssl-dev
  nlohmann-json3-dev libspdlog-dev libgpiod-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  python3 python3-paramiko python3-pyftpdlib python3-pytest
  openssh-server dropbear-bin vsftpd
  fonts-nanum fontconfig python3-fonttools
  iputils-ping iproute2 hostname procps openssh-client
  dpkg-dev fakeroot lintian libcap2-bin sudo
  xvfb xauth x11vnc novnc websockify chromium python3-pil curl
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: run as root (for example: sudo $0) to install them," >&2
  echo "       or install them yourself: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# The SSH and FTP servers are for the tests, which start their own on 127.0.0.1: their
# packages must not start the machine's services (listening on every address) on install.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' > "$policy"
  chmod 755 "$policy"
  trap 'rm -f "$policy"' EXIT
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: installed ${#missing[@]} packages"
