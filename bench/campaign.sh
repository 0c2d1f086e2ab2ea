#!/usr/bin/env bash
# Plays the whole campaign with drawing, on demand (some minutes): the pilot
# plays it and writes the script, the runner replays the script with every
# frame drawn, times drawing and updating, takes screenshots along the way
# and checks the end dump for the win.
#   bench/campaign.sh [BUILD_FOLDER] [SHOTS_FOLDER]   (defaults: build, campaign-shots)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
shots=$(realpath -m "${2:-campaign-shots}")
for tool in keelar-run keelar-pilot; do
  if [ ! -x "$build/$tool" ] || [ ! -d "$build/game" ]; then
    echo "campaign: build $tool and the game data in $build first" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link_game_folder "$build/game" "$work"
mkdir -p "$shots"
"$build/keelar-pilot" "$work" "$shots/campaign.txt" --verbose 2>"$shots/pilot.txt"
# A shot as a ship comes up to each gate, and a few seconds after each new aim
# of the pilot's: arriving in a stage, closing on a gate's guard, fetching the
# key or the ram, fighting a boss.
shot_args=()
while read -r number time stage; do
  shot_args+=(--shot-at "$time:$shots/$(printf %02d "$number")-${stage%.map}.png")
done < <(awk '$2 ~ /\.map:$/ { later = $3 == "at" ? 0.5 : 4
                               printf "%d %.2f %s\n", ++n, $1 + later, substr($2, 1, length($2) - 1) }' \
           "$shots/pilot.txt")
"$build/keelar-run" "$shots/campaign.txt" --data "$work" --timedemo --dump "$work/end.json" \
  "${shot_args[@]}" 2>"$work/stderr.txt"
if grep -q '"won": true' "$work/end.json"; then
  echo "campaign: won; screenshots in $shots"
else
  echo "campaign: the replay did not reach the win" >&2
  exit 1
fi
