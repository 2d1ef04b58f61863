#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the console need (only what is missing).
set -euo pipefail
pkgs=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev
      libexpat1-dev fonts-liberation2 fontconfig libfontconfig-dev libpng-dev)
pkgs+=(libusb-1.0-0-dev pkg-config)  # USB main units of this machine (the real USB bus)
pkgs+=(xvfb xdotool)  # the user-level tests: a virtual X screen and input through the X server
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
