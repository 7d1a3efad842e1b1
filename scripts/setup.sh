#!/usr/bin/env bash
# Installs what is missing, and only that, for one purpose:
#   setup.sh run    building and playing the game
#   setup.sh test   that, and what the tests, the lint, the fuzzing and the benchmarks use
# The test servers (SSH, Samba) are installed without being started or enabled: the tests start
# their own, on loopback, and stop them by their PID.
set -euo pipefail

purpose=${1:-test}

# Building and playing: the compiler, Qt and SDL, the fonts of the design, Qt's Wayland plugin
# for a session without an X server.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-wayland
  libsdl2-mixer-dev
  fonts-wine fonts-liberation2
)

# The tests: GoogleTest and Google Benchmark, the sanitizers' and fuzzers' clang, the lint,
# X servers and window managers for the end-to-end games (GNOME's mutter and KDE's kwin with its
# Breeze frames among them), the shares (an SSH and a Samba server
# with their FUSE clients), fake clocks, a profiler, the install checks.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev heaptrack
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool openbox xfwm4 wmctrl imagemagick x11-utils x11-xserver-utils linux-perf xtrace strace
  mutter kwin-x11 kwin-wayland kwin-style-breeze dbus-daemon
  weston xwayland
  desktop-file-utils libglib2.0-bin
  openssh-server openssh-client sshfs fuse3 python3-fusepy
  samba smbnetfs faketime iproute2
  at-spi2-core python3-pyatspi
)

# The services that packages of the test list start and enable on install: kept off when this
# setup installs the package; a package the machine had already is left as it is.
declare -A services_of=(
  [openssh-server]="ssh.service ssh.socket"
  [samba]="smbd.service nmbd.service samba-ad-dc.service"
)

case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing for $purpose: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

new_services=()
for p in "${missing[@]}"; do
  [ -n "${services_of[$p]:-}" ] && read -r -a units <<<"${services_of[$p]}" && new_services+=("${units[@]}")
done

# While installing for the tests, invoke-rc.d asks policy-rc.d whether a service may start: 101
# says no, to every service the test packages bring. A policy the machine has already is kept
# and put back.
policy=/usr/sbin/policy-rc.d
saved_policy=""
restore_policy() {
  if [ -n "$saved_policy" ]; then
    $sudo mv -f "$saved_policy" "$policy"
  else
    $sudo rm -f "$policy"
  fi
}
if [ "$purpose" = test ]; then
  if [ -e "$policy" ]; then
    saved_policy=$(mktemp /usr/sbin/policy-rc.d.zelmora.XXXXXX)
    $sudo cp -p "$policy" "$saved_policy"
  fi
  printf '#!/bin/sh\n# Written by the game'"'"'s setup while it installs test servers.\nexit 101\n' |
    $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
  trap restore_policy EXIT
fi

$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

# The packages' own scripts enabled their services for the next boot: disabled again, for
# systemd (which also works on a machine it does not run) and for the init scripts, and
# stopped where systemd runs should anything have started them all the same.
if [ ${#new_services[@]} -gt 0 ]; then
  for unit in "${new_services[@]}"; do
    if command -v systemctl >/dev/null; then
      if [ -d /run/systemd/system ]; then
        $sudo systemctl disable --now --quiet "$unit" 2>/dev/null || true
      else
        $sudo systemctl disable --quiet "$unit" 2>/dev/null || true
      fi
    fi
    script=${unit%.*}
    if [ -x "/etc/init.d/$script" ] && command -v update-rc.d >/dev/null; then
      $sudo update-rc.d "$script" disable >/dev/null 2>&1 || true
    fi
  done
fi
