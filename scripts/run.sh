#!/usr/bin/env bash
# Installs the packages, builds, writes the demo data folder and starts the client in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
bash scripts/build.sh
exec build/quillfen "$@"
