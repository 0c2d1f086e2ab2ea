#!/usr/bin/env bash
# Times the start to the first menu frame (the median of seven starts, each
# from the launch of the program) and each stage change against the median
# pass around it, from five runs of bench_scene: one stage change is one pass,
# which a busy machine can hold up, so each stage's ratios are summed up by
# their median and their worst beside the first run's lines.
#   bench/scene.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
bench=$build/bench/bench_scene
game=$build/game
if [ ! -x "$bench" ] || [ ! -d "$game" ]; then
  echo "scene: build bench_scene and the game data in $build first" >&2
  exit 1
fi
# Without the intro: the menu's start is timed, not the video's length.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link_game_folder "$game" "$work"
for run in 1 2 3 4 5 6 7; do
  "$bench" "$work" "$(date +%s%N)" start 2>"$work/stderr.txt"
done | sort -t: -k2 -n | sed -n 4p | sed 's/^/median of 7: /'
for run in 1 2 3 4 5; do
  "$bench" "$work" "$(date +%s%N)" 2>"$work/stderr.txt" | tail -n +2 >"$work/run$run.txt"
done
cat "$work/run1.txt"
awk '$2 == "stage" && $3 == "change" { sub(":", "", $1); ratios[$1] = ratios[$1] " " $(NF - 3) }
     END {
       for (stage in ratios) {
         n = split(substr(ratios[stage], 2), r, " ")
         for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
         printf "%s over %d runs: stage change %.2f times the larger median pass (median), %.2f (worst)\n",
                stage, n, r[int((n + 1) / 2)], r[n]
       }
     }' "$work"/run?.txt | sort
