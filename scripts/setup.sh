#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing;
# given package names, those instead. Needs Debian 12 (bookworm) and root or
# sudo, only when something is missing.
set -euo pipefail

packages=(
  build-essential g++ clang cmake ninja-build pkg-config git ccache
  libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev
  libsdl2-dev libcurl4-openssl-dev libpng-dev libjpeg-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra librsvg2-bin
  libfluidsynth-dev timgm6mb-soundfont
  openssl
)
if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: installing ${missing[*]} needs root: run as root, or install sudo" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
