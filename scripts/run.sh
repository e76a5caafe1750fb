#!/usr/bin/env bash
# Installs the packages, builds and starts the client in its game folder ($QUILLFEN_GAME_DIR, or
# build/game). Without a display the client runs headless (SDL's offscreen driver); Ctrl+C closes
# it like the window's close box.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
bash scripts/build.sh
root=$(pwd)
game_dir=${QUILLFEN_GAME_DIR:-$root/build/game}
mkdir -p "$game_dir"
# The demo files the data kit makes (the embedded fonts the Korean service loads at start-up, the
# intro movie).
if [ ! -f "$game_dir/data/RixJJangu_10.eot" ] || [ ! -f "$game_dir/openning.bik" ]; then
  "$root/build/quillfen-demo-data" "$game_dir"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: no display found; running headless (Ctrl+C to close)" >&2
  export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 QUILLFEN_HEADLESS=1
fi
cd "$game_dir"
exec "$root/build/quillfen" "$@"
