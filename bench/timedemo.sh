#!/usr/bin/env bash
# Times a scripted tour of the first stage with the headless runner, drawing
# and updating apart, then finds the limit of drawing the same tour on this
# machine (bench_floor): each frame's pixels over the renderer's fill rate,
# measured in the same sitting, plus a frame with nothing in it. Prints the
# runner's statistics and the limit's figures at each size, then the game's
# rate of drawing beside the limit's and how many times faster the limit is:
# ratios from one sitting, which travel between machines better than the
# rates themselves. The window opens at each size (the runner's --size).
#   [SIZES="800x600 1280x1024"] bench/timedemo.sh [BUILD_FOLDER]   (default: build)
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
for size in ${SIZES:-800x600 1280x1024}; do
  echo "== $size"
  "$runner" "$root/bench/tour.txt" --data "$work/data" --size "$size" --timedemo \
    2>>"$work/stderr.txt" | tee "$work/stats-$size.txt"
  rm -f "$work/data/log.htm"
  "$floor" "$root/bench/tour.txt" "$work/data" "$size" 2>>"$work/stderr.txt" |
    tee "$work/floor-$size.txt"
  rm -f "$work/data/log.htm"
done
for size in ${SIZES:-800x600 1280x1024}; do
  awk -v size="$size" '
    $1 == "draw:" { game = $(NF - 1) }
    $1 == "limit:" { limit = $2 }
    END {
      if (game > 0 && limit > 0)
        printf "%s: the game draws %.1f frames a second, the limit %.1f: %.2f times the game\n",
               size, game, limit, limit / game
    }' "$work/stats-$size.txt" "$work/floor-$size.txt"
done
