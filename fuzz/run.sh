#!/usr/bin/env bash
# Builds one libFuzzer target with clang (ASan + UBSan) and runs it.
# Usage: fuzz/run.sh <target> [seconds]   (target: a fuzz/<target>.cpp file)
# An input that runs longer than FUZZ_TIMEOUT seconds (default 25) is a finding (a stall), so
# every run ends within its time.
# The sources each target needs are listed below; the corpus lives in build-fuzz/<target>.corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-60}
timeout=${FUZZ_TIMEOUT:-25}
# The file layer and the field readers under the model and effect readers.
model_common="src/engine/formats/key_track.cpp src/engine/formats/asset_fields.cpp src/core/math/matrix.cpp src/core/resource.cpp src/core/resource_manager.cpp src/core/file.cpp src/core/hashed_name.cpp src/core/archive.cpp src/core/archive_set.cpp src/core/archive_descrambler.cpp src/core/mapped_file.cpp src/core/error_msg.cpp src/platform/clock.cpp src/platform/message_box.cpp src/platform/fs.cpp src/platform/codepage.cpp"
# The mail and auction record readers with the code-page stepping under the body's cut.
mail_records="src/session/mail_auction_records.cpp src/session/tables/code_page_text.cpp src/platform/codepage.cpp"
declare -A sources=(
  [xml_document_fuzz]="src/core/xml_document.cpp"
  [skill_tree_fuzz]="src/session/tables/skill_tree_readers.cpp"
  [class_name_table_fuzz]="src/session/tables/class_name_rows.cpp src/session/tables/code_page_text.cpp src/platform/codepage.cpp"
  [tokenizer_fuzz]="src/core/tokenizer.cpp src/core/text_util.cpp src/session/tables/code_page_text.cpp src/platform/codepage.cpp"
  [chat_command_fuzz]="src/game/chat_command_parser.cpp src/game/chat_file_lines.cpp src/core/tokenizer.cpp src/core/text_util.cpp src/session/tables/code_page_text.cpp src/platform/codepage.cpp"
  [archive_fuzz]="src/core/archive.cpp src/core/archive_descrambler.cpp src/core/hashed_name.cpp"
  [packet_framing_fuzz]="src/net/packet_framing.cpp src/net/ring_buffer.cpp src/net/packet_length_table.cpp"
  [settings_text_fuzz]="src/platform/settings.cpp"
  [bitmap_res_fuzz]="src/engine/formats/bitmap_res.cpp src/platform/image.cpp src/core/resource.cpp src/core/resource_manager.cpp src/core/file.cpp src/core/hashed_name.cpp src/core/archive.cpp src/core/archive_set.cpp src/core/archive_descrambler.cpp src/core/mapped_file.cpp src/core/error_msg.cpp src/platform/clock.cpp src/platform/message_box.cpp src/platform/fs.cpp src/platform/codepage.cpp"
  [rsm_res_fuzz]="src/engine/formats/rsm_res.cpp $model_common"
  [str_res_fuzz]="src/engine/formats/str_res.cpp $model_common"
  [rsx_res_fuzz]="src/engine/formats/rsx_res.cpp $model_common"
  [model_layer_fuzz]="src/platform/model.cpp src/platform/testing/test_model_backend.cpp"
  [wave_decode_fuzz]="src/platform/audio_decode.cpp"
  [eot_load_fuzz]="src/platform/font.cpp src/platform/font_freetype.cpp"
  [zip_skin_fuzz]="src/ui/zip_skin.cpp src/platform/fs.cpp src/platform/folder.cpp src/platform/codepage.cpp"
  [saved_chat_log_fuzz]="src/ui/controls/saved_chat_log.cpp src/core/crypto/md5_context.cpp src/core/crypto/secure_wipe.cpp src/platform/file_save.cpp src/platform/fs.cpp src/platform/codepage.cpp"
  [ai_script_loader_fuzz]="src/actor/ai/ai_lua_sandbox.cpp src/platform/fs.cpp src/platform/codepage.cpp src/platform/settings.cpp src/platform/message_box.cpp src/platform/clock.cpp"
  [actor_text_fuzz]="src/actor/text_board_layout.cpp src/actor/ground_item_label.cpp"
  [guild_emblem_fuzz]="src/windows/social/guild/guild_emblem_upload.cpp src/core/file_list.cpp src/platform/folder.cpp src/engine/formats/bitmap_res.cpp src/platform/image.cpp src/core/resource.cpp src/core/resource_manager.cpp src/core/file.cpp src/core/hashed_name.cpp src/core/archive.cpp src/core/archive_set.cpp src/core/archive_descrambler.cpp src/core/mapped_file.cpp src/core/error_msg.cpp src/platform/clock.cpp src/platform/message_box.cpp src/platform/fs.cpp src/platform/codepage.cpp"
  [social_text_fuzz]="src/windows/social/chat_text_rules.cpp src/session/tables/code_page_text.cpp src/platform/fs.cpp src/platform/codepage.cpp"
  [mail_header_fuzz]="$mail_records"
  [mail_body_fuzz]="$mail_records"
  [auction_record_fuzz]="$mail_records"
  [movie_fuzz]="src/platform/video_ffmpeg.cpp src/platform/audio.cpp src/platform/audio_decode.cpp src/platform/audio_recording.cpp src/platform/audio_openal.cpp src/platform/clock.cpp"
)
declare -A libs=(
  [eot_load_fuzz]="$(pkg-config --cflags --libs freetype2 fontconfig libeot)"
  [archive_fuzz]="-lz"
  [guild_emblem_fuzz]="-I/usr/include/SDL2 -lturbojpeg -lz -lSDL2"
  [bitmap_res_fuzz]="-I/usr/include/SDL2 -lturbojpeg -lz -lSDL2"
  [rsm_res_fuzz]="-I/usr/include/SDL2 -lz -lSDL2"
  [str_res_fuzz]="-I/usr/include/SDL2 -lz -lSDL2"
  [rsx_res_fuzz]="-I/usr/include/SDL2 -lz -lSDL2"
  [wave_decode_fuzz]="-I/usr/include/x86_64-linux-gnu -lsndfile -lmpg123"
  [zip_skin_fuzz]="-I/usr/include/minizip -lminizip -lz"
  [ai_script_loader_fuzz]="$(pkg-config --cflags --libs lua5.1) -I/usr/include/SDL2 -lSDL2"
  [movie_fuzz]="-I/usr/include/x86_64-linux-gnu -lavformat -lavcodec -lswscale -lswresample -lavutil -lsndfile -lmpg123 -lopenal"
)
# Targets built from the whole client library by a clang build of the project (build-fuzz/lib).
declare -A library_targets=([game_packet_pump_fuzz]=1 [game_packet_handlers_fuzz]=1 [game_request_fuzz]=1 [ui_text_fuzz]=1 [world_load_fuzz]=1 [login_mode_fuzz]=1 [text_drawer_fuzz]=1 [ui_layout_fuzz]=1 [sprite_button_fuzz]=1 [login_test_server_fuzz]=1 [thai_lexicon_fuzz]=1 [edit_composition_fuzz]=1 [game_actor_message_fuzz]=1 [notice_text_fuzz]=1 [player_entry_fuzz]=1 [item_name_fuzz]=1 [hud_packets_fuzz]=1 [effect_launch_fuzz]=1 [effect_primitive_fuzz]=1 [npc_dialog_fuzz]=1 [skill_packets_fuzz]=1 [social_packets_fuzz]=1 [effect_script_fuzz]=1 [notice_mail_packets_fuzz]=1)
library_targets[actor_state_packets_fuzz]=1
library_targets[book_text_fuzz]=1
library_targets[misc_windows_fuzz]=1
library_targets[quest_windows_fuzz]=1
mkdir -p build-fuzz/"$target".corpus
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [[ -n "${library_targets[$target]:-}" ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz/lib -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQF_FUZZ=ON -DBUILD_TESTING=OFF -DQF_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz/lib -j "${JOBS:-3}" --target "$target"
  cp build-fuzz/lib/"$target" build-fuzz/"$target"
  seeds=()
  [[ -d fuzz/seeds/"$target" ]] && seeds=(fuzz/seeds/"$target")
  exec build-fuzz/"$target" -artifact_prefix=build-fuzz/"$target"- -max_total_time="$seconds" -timeout="$timeout" -max_len=65536 -rss_limit_mb=2048 \
    build-fuzz/"$target".corpus "${seeds[@]}"
fi
[[ -n "${sources[$target]:-}" ]] || { echo "unknown fuzz target: $target" >&2; exit 2; }
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -o build-fuzz/"$target" fuzz/"$target".cpp ${sources[$target]} ${libs[$target]:-}
seeds=()
[[ -d fuzz/seeds/"$target" ]] && seeds=(fuzz/seeds/"$target")  # small valid files to start from
# Archives of every directory form, packed by the bxf tool of a normal build.
if [[ "$target" == archive_fuzz && -x build/bxf ]]; then
  out=build-fuzz/archive_fuzz.seeds
  tmp=$(mktemp -d)
  mkdir -p "$out" "$tmp/in/data/sub"
  printf 'hello' > "$tmp/in/data/a.txt"
  head -c 3000 /dev/zero | tr '\0' 'x' > "$tmp/in/data/sub/b.gat"
  printf '' > "$tmp/in/data/empty.act"
  for form in "" --old --old=0x100 --store; do
    build/bxf pack "$tmp/in" "$out/seed${form//[-=]/_}.bxf" $form >/dev/null
  done
  rm -rf "$tmp"
  seeds+=("$out")
fi
# An EOT of a small packaged font (made here: no font is committed).
if [[ "$target" == eot_load_fuzz ]]; then
  out=build-fuzz/eot_load_fuzz.seeds
  mkdir -p "$out"
  python3 - "$out/seed.eot" <<'PY'
import struct, sys
ttf = open('/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf', 'rb').read()[:60000]
name = 'Fuzz'.encode('utf-16-le')
head = struct.pack('<IIII10sBBIHH4I2II4IH', 0, len(ttf), 0x00020001, 0, b'\0' * 10, 1, 0, 400, 0,
                   0x504C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
names = struct.pack('<H', len(name)) + name
for s in (b'', b'', name, b''):
    names += struct.pack('<HH', 0, len(s)) + s
body = head + names + ttf
open(sys.argv[1], 'wb').write(struct.pack('<I', len(body)) + body[4:])
PY
  seeds+=("$out")
fi
# No input may make a reader allocate 128 MB at once (FUZZ_MALLOC_LIMIT_MB changes it).
build-fuzz/"$target" -artifact_prefix=build-fuzz/"$target"- -max_total_time="$seconds" -timeout="$timeout" -max_len=65536 -rss_limit_mb=2048 \
  -malloc_limit_mb="${FUZZ_MALLOC_LIMIT_MB:-128}" build-fuzz/"$target".corpus "${seeds[@]}"
