#!/usr/bin/env bash
# Installs the packages, builds and starts the client. By default it plays the demo: the data
# kit's demo folder (made once into $QUILLFEN_GAME_DIR, or build/game, and again when the data kit
# changes) and the local demo servers (127.0.0.1, ports 6900-6902), which stop when the client
# exits; they take two players at once (demo and demo2). `--no-demo` (or QUILLFEN_NO_DEMO=1)
# starts the client alone in its game folder, against the servers its client information names;
# the other arguments go to the client. Without a display the client runs headless (SDL's
# offscreen driver); Ctrl+C closes it like the window's close box.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=1
[ "${QUILLFEN_NO_DEMO:-0}" = "1" ] && demo=0
args=()
for a in "$@"; do
  if [ "$a" = "--no-demo" ]; then demo=0; else args+=("$a"); fi
done
bash scripts/packages.sh
bash scripts/build.sh
root=$(pwd)
game_dir=${QUILLFEN_GAME_DIR:-$root/build/game}
mkdir -p "$game_dir"
if [ "$demo" = "1" ]; then
  # Made again whenever the generator is newer than the folder's stamp.
  stamp="$game_dir/.quillfen-demo"
  if [ ! -f "$stamp" ] || [ "$root/build/quillfen-demo-data" -nt "$stamp" ]; then
    "$root/build/quillfen-demo-data" "$game_dir"
    touch "$stamp"
  fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: no display found; running headless (Ctrl+C to close)" >&2
  export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 QUILLFEN_HEADLESS=1
fi
cd "$game_dir"
if [ "$demo" = "0" ]; then
  exec "$root/build/quillfen" "${args[@]}"
fi
"$root/build/quillfen-testserver" --port 6900 --account demo --password demo --players 2 \
  --log "$game_dir/demo-server.log" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
sleep 0.3
if ! kill -0 "$server" 2>/dev/null; then
  echo "run.sh: the demo servers did not start (see $game_dir/demo-server.log)" >&2
  exit 1
fi
echo "run.sh: demo servers on 127.0.0.1:6900; log in as demo / demo (a second client started" \
  "with --no-demo in a copy of $game_dir plays demo2 / demo beside it)" >&2
status=0
"$root/build/quillfen" "${args[@]}" || status=$?
exit "$status"
