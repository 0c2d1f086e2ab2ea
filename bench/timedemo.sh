#!/usr/bin/env bash
# Times a scripted tour of the first stage with the headless runner, drawing and
# updating apart. Prints the runner's statistics and how many times longer a
# draw takes than an update: a ratio from one run, which travels between
# machines better than the times themselves.
#   bench/timedemo.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
runner=$build/keelar-run
game=$build/game
if [ ! -x "$runner" ] || [ ! -d "$game" ]; then
  echo "timedemo: build keelar-run and the game data in $build first" >&2
  exit 1
fi
# The game writes its log into its folder: run in a scratch folder that links
# to the generated data, but not to a log left there by another run. The tour
# starts at the menu, so the intro stays out.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "$game"/*; do
  case $(basename "$entry") in
    log.htm | Intro.avi) ;;
    *) ln -s "$entry" "$work/" ;;
  esac
done
"$runner" "$root/bench/tour.txt" --data "$work" --timedemo 2>"$work/stderr.txt" | tee "$work/stats.txt"
awk '$1 == "draw:" { draw = $5 } $1 == "update:" { update = $5 }
     END { if (update > 0) printf "a draw takes %.1f times as long as an update\n", draw / update }' \
  "$work/stats.txt"
