#!/usr/bin/env bash
# Installs what the build, the tests and the game need, only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libsdl2-mixer-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev linux-perf
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool openbox xfwm4 wmctrl imagemagick x11-utils x11-xserver-utils
  weston xwayland qt6-wayland
  fonts-wine fonts-liberation2
  desktop-file-utils libglib2.0-bin
  openssh-server openssh-client sshfs fuse3
  samba smbnetfs faketime iproute2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
