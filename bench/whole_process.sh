#!/usr/bin/env bash
# Whole vorn-convert processes timed against dd copying the same input with an fsync, so that a
# conversion is read as a multiple of what the disk and the page cache cost alone.
#
#   bench/whole_process.sh [--linear] [CONVERT [SCRATCH]]
#
# CONVERT   the built vorn-convert (default: build/tools/vorn-convert of this tree); vorn-generate is
#           taken from the same build (../bench/vorn-generate) or from $VORN_GENERATE.
# SCRATCH   folder for the inputs, outputs and hyperfine's JSON (default: /tmp/vorn-whole-process).
# --linear  instead of the dd pairs: both directions on generated missions of 1, 8, 32 and 128 MB.
# The real input is A3A_sara.mission.sqm, looked up under $VORN_CORPUS_DIR (default /work/shared/corpus).
# MB here is 2^20 bytes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(dirname "$here")

linear=0
if [[ ${1:-} == --linear ]]; then
    linear=1
    shift
fi
usage() { sed -n '5,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
    usage
    exit 0
fi
if [[ $# -gt 2 || ${1:-} == -* ]]; then
    usage >&2
    exit 2
fi

convert=$(realpath "${1:-$tree/build/tools/vorn-convert}")
scratch=${2:-/tmp/vorn-whole-process}
generator=${VORN_GENERATE:-$(dirname "$convert")/../bench/vorn-generate}
corpus=${VORN_CORPUS_DIR:-/work/shared/corpus}

need() { command -v "$1" >/dev/null || { echo "whole_process.sh: $1 not found${2:+ ($2)}" >&2; exit 2; }; }
need hyperfine "apt-get install -y hyperfine"
need jq
need dd
[[ -x $convert ]] || { echo "whole_process.sh: no vorn-convert at $convert" >&2; exit 2; }
[[ -x $generator ]] || { echo "whole_process.sh: no vorn-generate at $generator" >&2; exit 2; }

mkdir -p "$scratch"
scratch=$(realpath "$scratch")

mib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# A generated mission of $1 MB as text and its binary twin; prints nothing.
make_mission() {
    local mb=$1
    "$generator" mission "$mb" "$scratch/mission_${mb}MB.sqm"
    "$convert" convert "$scratch/mission_${mb}MB.sqm" "$scratch/mission_${mb}MB.bin"
}

# One hyperfine run of named commands: $1 JSON name, $2 runs, then name/command pairs.
bench() {
    local json=$scratch/$1.json runs=$2
    shift 2
    local args=()
    while [[ $# -gt 0 ]]; do
        args+=(-n "$1" "$2")
        shift 2
    done
    hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json "$json" "${args[@]}" >&2
}

# Median in milliseconds of the command named $2 in hyperfine's JSON $1.
median_ms() {
    jq -r --arg n "$2" '.results[] | select(.command == $n) | .median * 1000' "$scratch/$1.json"
}

run_pairs() {
    local sara
    sara=$(find "$corpus" -name 'A3A_sara.mission.sqm' -print -quit)
    [[ -n $sara ]] || { echo "whole_process.sh: A3A_sara.mission.sqm not under $corpus" >&2; exit 2; }
    make_mission 128

    local m=$scratch/mission_128MB
    # name  runs  input  conversion output
    local pairs=(
        "sara_to_bin 10 $sara $scratch/sara.out.bin"
        "mission128_to_bin 5 $m.sqm $scratch/mission128.out.bin"
        "mission128_to_text 5 $m.bin $scratch/mission128.out.sqm"
    )
    local rows=()
    for p in "${pairs[@]}"; do
        read -r name runs in out <<<"$p"
        echo "== $name: $in ($(mib "$in") MB)" >&2
        bench "$name" "$runs" \
            dd "dd if=$in of=$scratch/$name.dd.out bs=1M conv=fsync status=none" \
            convert "$convert convert $in $out"
        rows+=("$name $(mib "$in") $(mib "$out") $(median_ms "$name" dd) $(median_ms "$name" convert)")
    done

    echo
    printf '%-20s %9s %10s %12s %16s %7s\n' pair "input MB" "output MB" "dd median" "convert median" ratio
    for r in "${rows[@]}"; do
        read -r name size osize dd conv <<<"$r"
        awk -v n="$name" -v s="$size" -v o="$osize" -v d="$dd" -v c="$conv" \
            'BEGIN { printf "%-20s %9s %10s %9.1f ms %13.1f ms %6.1fx\n", n, s, o, d, c, c / d }'
    done
    echo "(JSON per pair in $scratch)"
}

run_linear() {
    local rows=()
    for mb in 1 8 32 128; do
        make_mission "$mb"
        local m=$scratch/mission_${mb}MB runs=10
        [[ $mb -ge 32 ]] && runs=5
        echo "== mission ${mb} MB" >&2
        bench "linear_${mb}MB" "$runs" \
            to_bin "$convert convert $m.sqm $scratch/linear.out.bin" \
            to_text "$convert convert $m.bin $scratch/linear.out.sqm"
        rows+=("$mb $(mib "$m.sqm") $(mib "$m.bin") $(median_ms "linear_${mb}MB" to_bin) $(median_ms "linear_${mb}MB" to_text)")
    done

    echo
    echo "MB/s are of the input file: text for text to binary, binary for binary to text."
    printf '%5s %8s %8s %14s %11s %14s %11s\n' size "text MB" "bin MB" "to bin median" "to bin MB/s" \
        "to text median" "to text MB/s"
    for r in "${rows[@]}"; do
        read -r mb tmb bmb tb tt <<<"$r"
        awk -v mb="$mb" -v tmb="$tmb" -v bmb="$bmb" -v tb="$tb" -v tt="$tt" 'BEGIN {
            printf "%5s %8s %8s %11.1f ms %11.0f %11.1f ms %11.0f\n", mb " MB", tmb, bmb, tb, tmb / (tb / 1000),
                tt, bmb / (tt / 1000) }'
    done
    echo "(JSON per size in $scratch)"
}

# The guest's timings move with the other work on the machine: keep its load next to the figures.
echo "vorn-convert: $convert; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ $linear -eq 1 ]]; then
    run_linear
else
    run_pairs
fi
