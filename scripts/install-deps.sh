#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillmere needs.
# Idempotent and quiet when everything is present; runs as root without a terminal (or through sudo).
set -euo pipefail

PACKAGES=(
  g++ make cmake pkg-config
  libgtest-dev googletest
  libwxgtk3.2-dev
  libgtk-3-dev   # the main window holds its minimum size through the toolkit under wx
  xvfb xauth fonts-dejavu-core
  tzdata
  dnsmasq-base iproute2 util-linux
  python3 time
  xdotool x11-apps imagemagick   # the operator-level test: keys on a virtual display, its screen kept
  weston   # a Wayland compositor without outputs, for the editor's start on a Wayland display
  i3-wm   # the tiling test: the editor under a window manager that tiles it below its minimum
  clang libclang-rt-14-dev   # the libFuzzer targets that make test runs
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
