#!/usr/bin/env bash
# Installs the Debian packages the build needs, once. As root it runs apt-get;
# otherwise it prints the one sudo line to run and fails.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libplist-dev
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless
  zlib1g-dev libegl1 libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core
  xvfb libglx-mesa0
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || {
    apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
