#!/usr/bin/env bash
# Plays the game itself, windowed on a virtual display with its sound going to a
# file, the way a player would: the intro and the menu, then both players start
# and fire. Then says second by second what the run sounded like.
#   bench/listen.sh [BUILD_FOLDER]        (needs xvfb and xdotool)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "listen: $tool is missing; install it with: apt-get install xvfb xdotool" >&2
    exit 1
  fi
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

export DISPLAY=$display
cd "$build/game"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/run.raw" SDL_AUDIO_FREQUENCY=48000 \
  SDL_AUDIO_CHANNELS=2 "$build/keelar" >"$work/game.log" 2>&1 &
game=$!

# Keys go to the game's window once it is there.
for _ in $(seq 50); do
  window=$(xdotool search --name '^Keelar' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "${window:-}" ] || { echo "listen: the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }
key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool "$@"; }
# Held for a few frames: the game reads the keys' state once a frame.
press() { key keydown "$@"; sleep 0.1; key keyup "$@"; }

echo "listen: the intro, its horns over the start of the menu theme, then the menu: 8 s"
sleep 8
press Return
sleep 0.5
press u KP_3
echo "listen: in the game; broadsides from both players, then player 1's special weapon"
sleep 3
press t
sleep 1
press KP_1
sleep 1
press y
sleep 1
key keydown u
sleep 1.5
key keyup u
sleep 2
press Escape
sleep 1
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=

"$build/keelar-soundcheck" "$work/run.raw" "$build/game/Audio/Keelar.xwb"
