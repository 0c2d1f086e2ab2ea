#!/usr/bin/env bash
# Two real games on one machine, each in its own window on its own virtual
# display, one hosting and one joining by the menu, as two players would:
# Left and Enter on the host's START GAME, Right and Enter on the guest's and
# the host's address typed in, each captain ready on the start screen, then
# both ships sail, turn and fire until the host's Escape ends the game. Then
# compares the screenshots both took at the same passes (--shot-at-pass), their
# last dumps and records, and replays each record headless against its dump.
#   bench/two_windows.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
# Needs xvfb, xdotool and imagemagick. The screenshots and logs stay in the
# output folder (default: a temporary one, printed).
set -uo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
for tool in Xvfb xdotool compare; do
  command -v "$tool" >/dev/null || { echo "two_windows: $tool is missing" >&2; exit 1; }
done
passes=(300 600 900)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
display() {
  exec 9>"$out/display-$1"
  Xvfb -displayfd 9 -screen 0 1024x768x24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$out/display-$1" ] && break; sleep 0.1; done
  echo ":$(cat "$out/display-$1")"
}
export SDL_AUDIODRIVER=dummy
start() {  # SIDE DISPLAY
  local shots=()
  for pass in "${passes[@]}"; do shots+=(--shot-at-pass "$pass:$out/$1-$pass.png"); done
  link_game_folder "$build/game" "$out/$1"
  (cd "$out/$1" && DISPLAY=$2 exec "$build/keelar" "${shots[@]}" >"$out/$1.out" 2>&1) &
  pids+=($!)
}
window() {  # DISPLAY PID
  for _ in $(seq 100); do
    found=$(DISPLAY=$1 xdotool search --pid "$2" 2>/dev/null | head -1) && [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  echo "two_windows: a window did not appear" >&2; exit 1
}
key() { DISPLAY=$1 xdotool windowfocus --sync "$2" 2>/dev/null; DISPLAY=$1 xdotool "$3" "$4"; }
tap() { key "$1" "$2" keydown "$3"; sleep 0.15; key "$1" "$2" keyup "$3"; }

hostDisplay=$(display host)
guestDisplay=$(display guest)
start host "$hostDisplay"; host=${pids[-1]}
start guest "$guestDisplay"; guest=${pids[-1]}
hostWindow=$(window "$hostDisplay" "$host")
guestWindow=$(window "$guestDisplay" "$guest")
sleep 1
tap "$hostDisplay" "$hostWindow" Left; tap "$hostDisplay" "$hostWindow" Return
sleep 1
tap "$guestDisplay" "$guestWindow" Right; tap "$guestDisplay" "$guestWindow" Return
for c in 1 2 7 period 0 period 0 period 1 semicolon 2 7 9 6 0 Return; do
  tap "$guestDisplay" "$guestWindow" "$c"
done
sleep 2
tap "$hostDisplay" "$hostWindow" u; tap "$guestDisplay" "$guestWindow" u
sleep 1
key "$hostDisplay" "$hostWindow" keydown w; key "$guestDisplay" "$guestWindow" keydown Up
sleep 4; key "$hostDisplay" "$hostWindow" keydown a; sleep 2; key "$hostDisplay" "$hostWindow" keyup a
tap "$hostDisplay" "$hostWindow" t
key "$guestDisplay" "$guestWindow" keydown Right; sleep 3; key "$guestDisplay" "$guestWindow" keyup Right
tap "$guestDisplay" "$guestWindow" KP_1
sleep 20
tap "$hostDisplay" "$hostWindow" Escape
wait "$host"; echo "host: exit $?"
wait "$guest"; echo "guest: exit $?"
grep -h '^online:' "$out/host.out" "$out/guest.out"
for pass in "${passes[@]}"; do
  differ=$(compare -metric AE "$out/host-$pass.png" "$out/guest-$pass.png" null: 2>&1)
  echo "pass $pass: $differ of $((800 * 600)) pixels differ"
done
cmp -s "$out/host/online-host.json" "$out/guest/online-guest.json" && echo "last dumps: the same" || echo "last dumps: DIFFER"
cmp -s "$out/host/online-host.txt" "$out/guest/online-guest.txt" && echo "records: the same" || echo "records: DIFFER"
for side in host guest; do
  (cd "$out/$side" && "$build/keelar-run" "online-$side.txt" --data . --no-draw --dump replay.json >/dev/null 2>&1)
  cmp -s "$out/$side/replay.json" "$out/$side/online-$side.json" && echo "$side's record replays to its dump" ||
    echo "$side's record does NOT replay to its dump"
done
echo "screenshots and logs in $out"
