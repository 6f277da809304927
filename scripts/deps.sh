#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need; only what is missing. Extra package
# names may follow (`deps.sh clang` for the clang build).
set -eu
pkgs="build-essential cmake pkg-config git
libsdl2-dev libx11-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
libopenal-dev libopenal1 libvorbis-dev
libluajit-5.1-dev libpcre2-dev nlohmann-json3-dev libpugixml-dev
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth libgl1-mesa-dri
fonts-dejavu-core libstb-dev zlib1g-dev xdotool imagemagick clang-format
$*"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q >/dev/null || true
$sudo apt-get install -y -q --no-install-recommends $missing
