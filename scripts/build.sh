#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { [[ -z "${QF_PHASE_LOG:-}" ]] || echo "$1 $(date +%s.%N)" >> "$QF_PHASE_LOG"; }  # for ci-time.sh
BUILD_DIR=${BUILD_DIR:-build}
phase configure
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
phase build
cmake --build "$BUILD_DIR" -j "$(nproc)"
