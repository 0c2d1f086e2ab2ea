#!/usr/bin/env bash
# Takes screenshots of the menus, the HUD and the stage-1 tour with two builds
# and compares them pixel by pixel: tells where a change to drawing altered
# what a player sees.
#   bench/compare_shots.sh OTHER_BUILD_FOLDER [BUILD_FOLDER]   (default: this tree's build)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
other=$(cd "$1" && pwd)
build=$(cd "${2:-$root/build}" && pwd)
shots="0.10 0.30 0.55 0.80 1.50 3.00 4.50 6.00 7.50 9.00 10.00"
work=$(mktemp -d)
trap '[ -n "${KEEP_SHOTS:-}" ] || rm -rf "$work"' EXIT
take() {  # BUILD OUTPUT_FOLDER
  local game=$1/game out=$2 options=()
  link_game_folder "$game" "$out/data"
  for at in $shots; do options+=(--shot-at "$at:$out/$at.png"); done
  "$1/keelar-run" "$root/bench/tour.txt" --data "$out/data" "${options[@]}" 2>"$out/stderr.txt"
}
take "$other" "$work/other"
take "$build" "$work/this"
same=0
for at in $shots; do
  printf '%6s s: ' "$at"
  python3 "$root/bench/png_diff.py" "$work/other/$at.png" "$work/this/$at.png" && same=$((same + 1)) || true
done
[ -z "${KEEP_SHOTS:-}" ] || echo "screenshots kept in $work"
echo "$same of $(echo $shots | wc -w) screenshots are the same pixels"
