#!/usr/bin/env bash
# Builds the archive fuzz target with clang's libFuzzer (Debian's clang), makes a seed corpus with
# the bxf tool of a normal build, and runs it: bash fuzz/build.sh [seconds] (default 180).
# Needs: clang (not in scripts/packages.sh: CI does not fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${FUZZ_DIR:-build-fuzz}
SECONDS_TO_RUN=${1:-180}
mkdir -p "$OUT/corpus" "$OUT/seeds"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc fuzz/archive_fuzz.cpp src/core/archive.cpp src/core/archive_descrambler.cpp \
  src/core/hashed_name.cpp -lz -o "$OUT/archive_fuzz"
BXF=${BXF:-build/bxf}
if [ -x "$BXF" ]; then
  tmp=$(mktemp -d)
  mkdir -p "$tmp/in/data/sub"
  printf 'hello' > "$tmp/in/data/a.txt"
  head -c 3000 /dev/zero | tr '\0' 'x' > "$tmp/in/data/sub/b.gat"
  printf '' > "$tmp/in/data/empty.act"
  for form in "" --old --old=0x100 --store; do
    "$BXF" pack "$tmp/in" "$OUT/seeds/seed${form//[-=]/_}.bxf" $form >/dev/null
  done
  rm -rf "$tmp"
fi
"$OUT/archive_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=2048 \
  "$OUT/corpus" "$OUT/seeds"
