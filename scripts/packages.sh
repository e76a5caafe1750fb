#!/usr/bin/env bash
# Installs the Debian packages the client, its tools and its tests need. The one package list.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  zlib1g-dev libminizip-dev libturbojpeg0-dev liblua5.1-0-dev
  libfreetype-dev libfontconfig-dev libeot-dev fonts-nanum fonts-dejavu-core fonts-liberation2
  libopenal-dev libsndfile1-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libboost-graph-dev
  libthai-dev libthai-data libdatrie1-bin
  xvfb xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
