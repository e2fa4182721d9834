#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl1 xvfb xauth
  libbullet-dev zlib1g-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-noto-core fonts-noto-cjk
  libpng-dev
  libssl-dev libcurl4-openssl-dev libsqlite3-dev sqlite3
  libpq-dev postgresql nginx
  libboost1.81-dev libicu-dev
  clang-14 libclang-rt-14-dev
  libcpp-httplib-dev nlohmann-json3-dev libglm-dev libcli11-dev
  chromium chromium-driver
  curl python3
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
# Through env: sudo drops the caller's environment, DEBIAN_FRONTEND included.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
