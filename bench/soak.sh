#!/usr/bin/env bash
# A long game of random play through the headless runner: both players at the
# keys, game pads plugging in and out with their sticks and buttons, the console
# opened and typed into. Memory is sampled as the virtual clock passes and the
# players' heights and orientation lengths are read from the last dump.
#   bench/soak.sh [BUILD_FOLDER] [SECONDS] [SEED]
# Defaults: build-sanitize (AddressSanitizer and UndefinedBehaviorSanitizer),
# an hour of virtual time, seed 1, sound on SDL's dummy driver (SDL_AUDIODRIVER
# chooses another). DRAW=1 draws every frame as well (slow). An hour takes under
# a minute undrawn. Prints one line per five virtual minutes: virtual time, real
# time, resident memory; then the first and last samples and the peak, and the
# players' heights and orientation lengths; the runner's exit code is the
# script's. AddressSanitizer holds freed blocks back in a quarantine before it
# reuses them; at its default of 256 MB the quarantine fills over hours and
# looks like a leak, so here it is kept to 16 MB (ASAN_OPTIONS overrides it).
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build-sanitize}
seconds=${2:-3600}
seed=${3:-1}
runner=$build/keelar-run
game=$build/game
if [ ! -x "$runner" ] || [ ! -d "$game" ]; then
  echo "soak: build keelar-run and the game data in $build first" >&2
  exit 1
fi
# The leak check judges the system libraries as the tests do.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
link_game_folder "$game" "$work"

# The script: into the game, then random events until the end. Escape and a
# pad's Start would end the game, so neither is pressed.
awk -v seed="$seed" -v end="$seconds" '
  function key(name, at, hold) {
    printf "%.3f key down %s\n%.3f key up %s\n", at, name, at + hold, name
  }
  function pick(list, n) { return list[int(rand() * n) + 1] }
  BEGIN {
    srand(seed)
    n1 = split("W W W A D T Y U G", player1)
    n2 = split("UP UP UP LEFT RIGHT NUMPAD1 NUMPAD2 NUMPAD3 NUMPAD0", player2)
    nb = split("A B X Y LB RB", buttons)
    na = split("lx ly rx ry", axes)
    nc = split("FPS CLS LOG", commands)
    print "0.20 key tap RETURN\n0.50 key down U\n0.50 key down NUMPAD3"
    print "0.60 key up U\n0.60 key up NUMPAD3"
    for (t = 1.0; t < end - 1; t += 0.05 + rand() * 0.4) {
      r = rand()
      if (r < 0.40) {
        key(pick(player1, n1), t, 0.1 + rand() * 2)
      } else if (r < 0.80) {
        key(pick(player2, n2), t, 0.1 + rand() * 2)
      } else if (r < 0.84) {
        printf "%.3f pad %d %s\n", t, int(rand() * 2), rand() < 0.6 ? "connect" : "disconnect"
      } else if (r < 0.92) {
        pad = int(rand() * 2)
        button = pick(buttons, nb)
        printf "%.3f pad %d button %s down\n%.3f pad %d button %s up\n", \
          t, pad, button, t + 0.1 + rand(), pad, button
      } else if (r < 0.98) {
        pad = int(rand() * 2)
        if (rand() < 0.5) {
          printf "%.3f pad %d lt %d\n", t, pad, int(rand() * 256)
        } else {
          printf "%.3f pad %d %s %d\n", t, pad, pick(axes, na), int(rand() * 65536) - 32768
        }
      } else {
        # The console: open, type a command letter by letter, run it, close.
        command = pick(commands, nc)
        printf "%.3f key tap OEM_3\n", t
        if (command == "LOG") command = "LOG SOAK"
        for (i = 1; i <= length(command); ++i) {
          letter = substr(command, i, 1)
          printf "%.3f key tap %s\n", t + 0.1 * i, letter == " " ? "SPACE" : letter
        }
        printf "%.3f key tap RETURN\n%.3f key tap OEM_3\n", t + 0.1 * i, t + 0.1 * i + 0.2
        t += 0.1 * i + 0.3
      }
    }
  }' | sort -s -n -k1,1 >"$work/script.txt"

# A dump every five virtual minutes marks the clock for the memory samples.
dumps=()
for ((at = 300; at < seconds; at += 300)); do
  dumps+=(--dump-at "$at:$work/at-$at.json")
done
draw=(--no-draw)
[ "${DRAW:-0}" = 1 ] && draw=()
echo "soak: $seconds s of random play, seed $seed, $(wc -l <"$work/script.txt") events, in $build," \
  "sound on the $SDL_AUDIODRIVER driver"
start=$(date +%s.%N)
"$runner" "$work/script.txt" --data "$work" --until "$seconds" --seed "$seed" "${draw[@]}" \
  "${dumps[@]}" --dump "$work/end.json" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

resident() { awk '$1 == "VmRSS:" { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null; }
elapsed() { awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { printf "%.0f", n - s }'; }
printf "%10s %8s %10s\n" "virtual s" "real s" "memory MB"
next=300
first=
last=
while kill -0 "$pid" 2>/dev/null; do
  if [ "$next" -lt "$seconds" ] && [ -s "$work/at-$next.json" ]; then
    memory=$(resident || true)
    printf "%10s %8s %10s\n" "$next" "$(elapsed)" "${memory:--}"
    first=${first:-$memory}
    last=${memory:-$last}
    next=$((next + 300))
  fi
  sample=$(awk '$1 == "VmHWM:" { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || true)
  peak=${sample:-${peak:-}}
  [ -n "${memory:-}" ] && [ "${memory:-0}" -gt "${peak:-0}" ] && peak=$memory
  sleep 0.2
done
status=0
wait "$pid" || status=$?
printf "%10s %8s %10s\n" "$seconds" "$(elapsed)" "end"
echo "resident memory: first sample ${first:-?} MB, last ${last:-?} MB, peak ${peak:-?} MB;" \
  "exit code $status"
if [ -s "$work/stderr.txt" ]; then
  echo "standard error, $(wc -l <"$work/stderr.txt") lines; the last ones:"
  tail -n 5 "$work/stderr.txt"
fi

# The players come first in the dump, each with its position and orientation.
awk '/"clock"|"mode"/ { gsub(/[",]/, ""); printf "%s ", $0 } END { print "at the end" }' \
  "$work/end.json"
awk '/"players"/ { inPlayers = 1 } /"entities"/ { inPlayers = 0 }
     inPlayers && /"position"/ { gsub(/[\[\],]/, " "); height[++p] = $3 }
     inPlayers && /"orientation"/ {
       gsub(/[\[\],]/, " ")
       length_[++o] = sqrt($2 * $2 + $3 * $3 + $4 * $4 + $5 * $5)
     }
     END {
       for (i = 1; i <= p; ++i) {
         printf "player %d: height %g, orientation length %.7f\n", i, height[i], length_[i]
       }
     }' "$work/end.json"
exit "$status"
