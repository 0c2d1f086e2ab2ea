#!/usr/bin/env bash
# Takes screenshots of the menus, the HUD and the stage-1 tour with two builds
# and compares them pixel by pixel: tells where a change to drawing altered
# what a player sees, and which shots differ only as the rounding of the same
# arithmetic done another way would (by one level of a channel, in at most
# 0.1 % of the pixels). STAGES="2 3" plays the tour on those stages as well,
# each put in the first stage's place.
#   [STAGES="..."] bench/compare_shots.sh OTHER_BUILD_FOLDER [BUILD_FOLDER]
#   (default build: this tree's)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
other=$(cd "$1" && pwd)
build=$(cd "${2:-$root/build}" && pwd)
shots="0.10 0.30 0.55 0.80 1.50 3.00 4.50 6.00 7.50 9.00 10.00"
work=$(mktemp -d)
trap '[ -n "${KEEP_SHOTS:-}" ] || rm -rf "$work"' EXIT
take() {  # BUILD OUTPUT_FOLDER STAGE
  local game=$1/game out=$2 stage=$3 options=() world
  link_game_folder "$game" "$out/data"
  if [ "$stage" != 1 ]; then
    world=$out/data/World
    rm "$world" && mkdir "$world"
    ln -s "$game/World/stage$stage.map" "$world/stage1.map"
  fi
  for at in $shots; do options+=(--shot-at "$at:$out/$at.png"); done
  "$1/keelar-run" "$root/bench/tour.txt" --data "$out/data" "${options[@]}" 2>"$out/stderr.txt"
}
same=0
near=0
taken=0
for stage in 1 ${STAGES:-}; do
  take "$other" "$work/$stage/other" "$stage"
  take "$build" "$work/$stage/this" "$stage"
  for at in $shots; do
    printf 'stage %s, %6s s: ' "$stage" "$at"
    verdict=0
    python3 "$root/bench/png_diff.py" "$work/$stage/other/$at.png" "$work/$stage/this/$at.png" ||
      verdict=$?
    case $verdict in
      0) same=$((same + 1)) ;;
      1) near=$((near + 1)) ;;
    esac
    taken=$((taken + 1))
  done
done
[ -z "${KEEP_SHOTS:-}" ] || echo "screenshots kept in $work"
echo "$same of $taken screenshots are the same pixels, $near more differ by at most one level in at most 0.1 % of their pixels"
