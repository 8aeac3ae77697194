#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and benchmarks need.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-serialport-dev libbenchmark-dev
          xvfb xauth xdotool fonts-noto-cjk imagemagick)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
