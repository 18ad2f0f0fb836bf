#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVALA_TESTS=OFF -DSCRIVALA_BENCH=OFF
cmake --build build -j"$(nproc)"
if [ -x build/bin/scrivala ]; then
  exec build/bin/scrivala
fi
echo "The build did not make build/bin/scrivala." >&2; exit 1
