#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed time (default 60 s, all at once).
# Usage: scripts/fuzz.sh [seconds]   (longer runs by hand: scripts/fuzz.sh 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
corpus=${VORN_CORPUS_DIR:-$(pwd)/../shared/corpus}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORN_ENGINE_ONLY=ON -DVORN_FUZZ=ON -DVORN_CORPUS_DIR="$corpus" >/dev/null
cmake --build build-fuzz --target text_load_fuzz text_fragment_fuzz bin_load_fuzz roundtrip_fuzz

work=$(mktemp -d)
# Findings are kept for a regression test; the rest of the run's files are not.
findings=build-fuzz/findings
mkdir -p "$findings"
trap 'cp "$work"/*-crash-* "$work"/*-leak-* "$work"/*-timeout-* "$work"/*-oom-* "$findings"/ 2>/dev/null || true; rm -rf "$work"' EXIT
run() {
  local target=$1; shift
  mkdir -p "$work/$target"
  # The first folder collects new inputs; the seed folders are only read.
  ./build-fuzz/fuzz/"$target" "$work/$target" "$@" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=32768 -print_final_stats=1 -artifact_prefix="$work/$target-" >"$work/$target.log" 2>&1 \
    || { echo "FAILED: $target"; tail -n 60 "$work/$target.log"; ls "$work" | grep -- "$target-" || true; return 1; }
  echo "ok: $target ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs)"
}
# Seed folders that exist (the sample files are kept outside the repository and may be absent).
seeds() { for d in "$@"; do [ -d "$d" ] && printf '%s\n' "$d"; done; }
mapfile -t seeds_text < <(seeds "$corpus/text" fuzz/seeds)
mapfile -t seeds_bin < <(seeds "$corpus/binary" fuzz/seeds)
mapfile -t seeds_all < <(seeds "$corpus/text" "$corpus/binary" fuzz/seeds)
pids=()
run text_load_fuzz "${seeds_text[@]}" & pids+=($!)
run text_fragment_fuzz fuzz/seeds & pids+=($!)
run bin_load_fuzz "${seeds_bin[@]}" & pids+=($!)
run roundtrip_fuzz "${seeds_all[@]}" & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
