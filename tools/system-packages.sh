#!/usr/bin/env bash
# Installs, with apt-get, only the system packages that are missing. libxtst6 lets the
# tests send real key and pointer events to the test display.
set -euo pipefail

wanted=(g++ cmake make pkg-config patch
        libx11-dev libxrandr-dev libxi-dev libxcursor-dev libxinerama-dev libxext-dev
        libgl-dev libglvnd-dev libasound2 libasound2-dev
        xvfb xauth libxtst6
        pulseaudio)

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "system-packages: missing ${missing[*]}; run as root or install them" >&2
  exit 1
fi
echo "system-packages: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
