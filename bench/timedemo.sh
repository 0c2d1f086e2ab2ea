#!/usr/bin/env bash
# Times a scripted tour of the first stage with the headless runner, drawing and
# updating apart, then plays it again beside the floor of drawing on this
# machine: the same stage's triangles and textures in one draw call per
# texture, straight to the window (bench_floor), both timed until the driver
# has finished their last frame. Prints the runner's statistics, the game's
# and the floor's frames a second, and how many times the floor's rate is the
# game's: ratios from one sitting, which travel between machines better than
# the rates themselves.
#   bench/timedemo.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
runner=$build/keelar-run
floor=$build/bench/bench_floor
game=$build/game
if [ ! -x "$runner" ] || [ ! -x "$floor" ] || [ ! -d "$game" ]; then
  echo "timedemo: build keelar-run, bench_floor and the game data in $build first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link_game_folder "$game" "$work/data"
"$runner" "$root/bench/tour.txt" --data "$work/data" --timedemo 2>"$work/stderr.txt" |
  tee "$work/stats.txt"
rm -f "$work/data/log.htm"
"$floor" "$root/bench/tour.txt" "$work/data" 2>>"$work/stderr.txt" | tee "$work/floor.txt"
awk '$1 == "draw:" { draw = $5 } $1 == "update:" { update = $5 }
     $1 == "game:" { game = $(NF - 3) } $1 == "floor:" { floor = $(NF - 3) }
     END {
       if (update > 0) printf "a draw takes %.1f times as long as an update\n", draw / update
       if (game > 0 && floor > 0) printf "the floor draws %.2f times as many frames a second as the game\n", floor / game
     }' "$work/stats.txt" "$work/floor.txt"
