#!/usr/bin/env bash
# Holds Down in the main menu of the game itself for ten seconds, windowed on a
# virtual display, every buffer swap stamped (the swap_stamps library,
# preloaded), and prints the presents a second and the share of one core the
# game took meanwhile (its user and system time over the wall time). The menu
# moves once for the press and must keep drawing while it waits for the
# release, asleep between frames.
# KEY=none holds nothing, for the idle menu's figures beside it.
#   [KEY=Down] bench/menu_hold.sh [BUILD_FOLDER]   (default: build; needs xvfb and xdotool)
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
. "$(dirname "$0")/../scripts/virtual_display.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
shim=$build/bench/libswap_stamps.so
if [ ! -x "$build/keelar" ] || [ ! -f "$shim" ] || [ ! -d "$build/game" ]; then
  echo "menu_hold: build keelar, swap_stamps and the game data in $build first" >&2
  exit 1
fi
work=$(mktemp -d)
virtual_display_pid=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
link_game_folder "$build/game" "$work/data"

start_virtual_display 1280x1024
env -C "$work/data" -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" \
  SWAP_STAMPS="$work/stamps.txt" LD_PRELOAD="$shim" "$build/keelar" >"$work/out" 2>&1 &
game=$!
for _ in $(seq 100); do
  window=$(xdotool search --name '^Keelar v0.6b$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "menu_hold: no window" >&2; cat "$work/out" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 2  # the menu loaded and drawing

# Clock ticks of the game's user and system time, and the monotonic clock the
# stamps use.
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
now() { python3 -c 'import time; print(time.monotonic_ns())'; }
ticks=$(getconf CLK_TCK)
key=${KEY:-Down}
[ "$key" = none ] || xdotool keydown "$key"
from=$(now)
cpu0=$(cpu)
sleep 10
cpu1=$(cpu)
to=$(now)
[ "$key" = none ] || xdotool keyup "$key"
kill -TERM "$game"
wait "$game" || true
game=
python3 - "$work/stamps.txt" "$from" "$to" "$cpu0" "$cpu1" "$ticks" "$key" <<'PY'
import sys
path, start, end, cpu0, cpu1, ticks, key = sys.argv[1:]
start, end = int(start), int(end)
stamps = [int(line) for line in open(path)]
held = [s for s in stamps if start <= s <= end]
seconds = (end - start) / 1e9
gaps = sorted((b - a) / 1e6 for a, b in zip(held, held[1:]))
cpu = (int(cpu1) - int(cpu0)) / int(ticks)
print(f"{key} held {seconds:.2f} s: {len(held)} presents, {len(held) / seconds:.1f} a second; "
      f"longest interval {gaps[-1]:.1f} ms")
print(f"the game's time: {cpu:.2f} s of a core, {100 * cpu / seconds:.1f} %")
PY
