#!/usr/bin/env bash
# Builds one libFuzzer target with clang (ASan + UBSan) and runs it.
# Usage: fuzz/run.sh <target> [seconds]   (target: a fuzz/<target>.cpp file)
# The sources each target needs are listed below; the corpus lives in build-fuzz/<target>.corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-60}
declare -A sources=(
  [xml_document_fuzz]="src/core/xml_document.cpp"
  [tokenizer_fuzz]="src/core/tokenizer.cpp src/core/text_util.cpp"
  [packet_framing_fuzz]="src/net/packet_framing.cpp src/net/ring_buffer.cpp src/net/packet_length_table.cpp"
  [bitmap_res_fuzz]="src/engine/formats/bitmap_res.cpp src/platform/image.cpp src/core/resource.cpp src/core/resource_manager.cpp src/core/file.cpp src/core/hashed_name.cpp src/core/archive.cpp src/core/archive_set.cpp src/core/archive_descrambler.cpp src/core/mapped_file.cpp src/core/error_msg.cpp src/platform/clock.cpp src/platform/message_box.cpp src/platform/fs.cpp src/platform/codepage.cpp"
)
declare -A libs=(
  [bitmap_res_fuzz]="-I/usr/include/SDL2 -lturbojpeg -lz -lSDL2"
)
[[ -n "${sources[$target]:-}" ]] || { echo "unknown fuzz target: $target" >&2; exit 2; }
mkdir -p build-fuzz/"$target".corpus
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -o build-fuzz/"$target" fuzz/"$target".cpp ${sources[$target]} ${libs[$target]:-}
seeds=()
[[ -d fuzz/seeds/"$target" ]] && seeds=(fuzz/seeds/"$target")  # small valid files to start from
build-fuzz/"$target" -max_total_time="$seconds" -max_len=65536 build-fuzz/"$target".corpus "${seeds[@]}"
