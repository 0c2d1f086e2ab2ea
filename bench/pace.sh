#!/usr/bin/env bash
# Plays the tour in real time, paced as the game paces itself where the
# driver gives no vertical retrace, with every buffer swap stamped as it
# returns (the swap_stamps library, preloaded). Prints the presents a second
# and the intervals between presents (median, 99th percentile, maximum, and
# how many are over 20 ms) from two seconds after the first present, past the
# menu and the stage's loading, to the last. SIZE picks the window's size.
#   [SIZE=1280x1024] bench/pace.sh [BUILD_FOLDER]   (default: build, 800x600)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
shim=$build/bench/libswap_stamps.so
if [ ! -x "$build/keelar-run" ] || [ ! -f "$shim" ] || [ ! -d "$build/game" ]; then
  echo "pace: build keelar-run, swap_stamps and the game data in $build first" >&2
  exit 1
fi
work=$(mktemp -d)
trap '[ -n "${KEEP_STAMPS:-}" ] || rm -rf "$work"' EXIT
link_game_folder "$build/game" "$work/data"
SWAP_STAMPS=$work/stamps.txt LD_PRELOAD=$shim \
  "$build/keelar-run" "$root/bench/tour.txt" --data "$work/data" --size "${SIZE:-800x600}" \
  --real-time 2>"$work/stderr.txt"
[ -z "${KEEP_STAMPS:-}" ] || echo "stamps kept in $work/stamps.txt"
python3 - "$work/stamps.txt" <<'PY'
import sys
stamps = [int(line) for line in open(sys.argv[1])]
start = stamps[0] + 2_000_000_000
kept = [s for s in stamps if s >= start]
gaps = sorted((b - a) / 1e6 for a, b in zip(kept, kept[1:]))
if not gaps:
    sys.exit("pace: too few presents")
def percentile(p):
    return gaps[min(len(gaps) - 1, int(p / 100 * len(gaps)))]
seconds = (kept[-1] - kept[0]) / 1e9
print(f"{len(gaps)} intervals in {seconds:.3f} s: {len(gaps) / seconds:.2f} presents a second")
print(f"interval median {percentile(50):.2f} ms, p99 {percentile(99):.2f} ms, "
      f"max {gaps[-1]:.2f} ms, {sum(g > 20 for g in gaps)} over 20 ms")
PY
