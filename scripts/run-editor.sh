#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the editor (not the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The vorn target brings its libraries and the Lang/ and Templates/ files that are missing beside it.
cmake --build build -j "$(nproc)" --target vorn
exec ./build/app/vorn "$@"
