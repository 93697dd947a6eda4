#!/usr/bin/env bash
# programFolder_test.sh BUILD_DIR: a copy of the built program folder and an installed one each run on their
# own, with their library, Lang/ and Templates/ beside the program, and no path into the build folder.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp -r "$build/app" "$scratch/copied"
cmake --install "$build" --prefix "$scratch/installed" >/dev/null

fail() { echo "$1: $2" >&2; exit 1; }
for folder in "$scratch/copied" "$scratch/installed"; do
  # Read whole first: grep -q stops at its match, and ldd writing on would fail the pipeline with SIGPIPE.
  libraries=$(ldd "$folder/vorn")
  grep -qF "libvorn_app.so => $folder/libvorn_app.so" <<<"$libraries" || fail "$folder" "library not found beside the program"
  ! readelf -d "$folder/vorn" | grep -E "R(UN)?PATH" | grep -qF "$build" || fail "$folder" "a library path into the build folder"
  [ -f "$folder/Lang/english.lng" ] || fail "$folder" "no Lang/english.lng"
  ls "$folder/Templates/"*.txt >/dev/null || fail "$folder" "no templates"
  # Still running after a few seconds means it loaded and opened its window; a loader failure ends at once.
  status=0
  (cd "$scratch" && HOME="$scratch" QT_QPA_PLATFORM=offscreen timeout 4 "$folder/vorn" >/dev/null 2>&1) || status=$?
  [ "$status" -eq 124 ] || fail "$folder" "the program ended with status $status"
done
[ -x "$scratch/installed/vorn-convert" ] || fail installed "no vorn-convert"
"$scratch/installed/vorn-convert" --help >/dev/null
