#!/usr/bin/env bash
# Installs the packages, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { [[ -z "${QF_PHASE_LOG:-}" ]] || echo "$1 $(date +%s.%N)" >> "$QF_PHASE_LOG"; }  # for ci-time.sh
phase packages
bash scripts/packages.sh
bash scripts/build.sh "$@"
phase ctest
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
