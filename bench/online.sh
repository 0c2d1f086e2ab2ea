#!/usr/bin/env bash
# Two real games on one machine, a host and a guest in their own windows on a
# virtual display, joined through a slow, lossy link (keelar-udp-relay), each
# captain made ready on the start screen; then they sail on in step for a
# while. For each link it prints the input delay the host chose, the round
# trip it measured, the passes the guest played a second and the time it
# waited for the host, per minute and as a share of the time.
#   bench/online.sh [BUILD_FOLDER] [SECONDS] [ROUNDTRIP_MS:LOSS_PERCENT]...
# Defaults: build, 60 s, the links 0:0 100:5 200:5. Jitter is a fifth of the
# one-way delay. Needs xvfb and xdotool. Drawing two windows in software can
# hold a busy machine below 60 frames a second, which the figures then show;
# HEADLESS=1 plays two keelar-run instead, undrawn but paced at 60 passes a
# second of the machine's clock (--real-time), so the link alone sets the pace.
set -euo pipefail
. "$(dirname "$0")/game_folder.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
shift $(($# > 2 ? 2 : $#))
links=("$@")
[ ${#links[@]} -eq 0 ] && links=(0:0 100:5 200:5)
headless=${HEADLESS:-0}
if [ "$headless" != 1 ]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "online: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
  done
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
if [ "$headless" != 1 ]; then
  exec 9>"$work/display"
  Xvfb -displayfd 9 -screen 0 1024x768x24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
fi

window_of() {
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --pid "$1" 2>/dev/null | head -1) && [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  echo "online: a game's window did not appear" >&2
  exit 1
}
# Held for a few frames: the game reads the keys once a frame.
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool keydown "$2"; sleep 0.2; xdotool keyup "$2"
}
await() {  # FILE TEXT
  for _ in $(seq 300); do grep -q "$2" "$1" 2>/dev/null && return; sleep 0.1; done
  echo "online: never saw '$2' in $1" >&2; cat "$1" >&2; exit 1
}

printf "%-12s %6s %11s %10s %15s %8s\n" "link" "delay" "round trip" "passes/s" "waited s/min" "waited"
for link in "${links[@]}"; do
  roundtrip=${link%%:*}
  loss=${link##*:}
  run=$work/$link
  link_game_folder "$build/game" "$run/host"
  link_game_folder "$build/game" "$run/guest"
  if [ "$headless" = 1 ]; then
    printf '0.5 key tap U\n' >"$run/host.txt"
    printf '0.5 key tap NUMPAD3\n' >"$run/guest.txt"
    (cd "$run/host" && exec "$build/keelar-run" "$run/host.txt" --data . --no-draw --real-time \
      --until "$((seconds + 1))" --host 0 >"$run/host.out" 2>&1) &
  else
    (cd "$run/host" && exec "$build/keelar" --host 0 >"$run/host.out" 2>&1) &
  fi
  host=$!
  pids+=($host)
  await "$run/host.out" "hosting"
  port=$(sed -n 's/.*hosting.* at .*:\([0-9]*\)$/\1/p' "$run/host.out")
  "$build/keelar-udp-relay" "$port" $((roundtrip / 2)) $((roundtrip / 10)) "$loss" >"$run/relay.out" &
  pids+=($!)
  relay=$!
  await "$run/relay.out" "relay at"
  join=127.0.0.1:$(sed -n 's/relay at //p' "$run/relay.out")
  if [ "$headless" = 1 ]; then
    (cd "$run/guest" && exec "$build/keelar-run" "$run/guest.txt" --data . --no-draw --real-time \
      --until 100000 --join "$join" >"$run/guest.out" 2>&1) &
    guest=$!
    pids+=($guest)
    # The host's run ends; the guest plays out what it has and tells its pace.
    wait "$host" 2>/dev/null || true
  else
    (cd "$run/guest" && exec "$build/keelar" --join "$join" >"$run/guest.out" 2>&1) &
    guest=$!
    pids+=($guest)
    hostWindow=$(window_of "$host")
    guestWindow=$(window_of "$guest")
    await "$run/guest.out" "input delay"
    press "$hostWindow" u
    press "$guestWindow" u
    sleep "$seconds"
    # The host goes; the guest plays out what it has, waits its ten quiet
    # seconds, and tells how its game kept pace.
    kill -9 "$host"
  fi
  wait "$guest" 2>/dev/null || true
  kill "$relay" 2>/dev/null || true
  delay=$(sed -n 's/.*input delay \([0-9]*\) passes (round trip \([0-9]*\) ms).*/\1 \2/p' "$run/guest.out")
  pace=$(sed -n 's/.*online: \([0-9]*\) passes in \([0-9.]*\) s (\([0-9.]*\) a second), waited \([0-9.]*\) s.*(\([0-9.e-]*\) %).*/\3 \4 \2 \5/p' "$run/guest.out")
  read -r chosen measured <<<"$delay"
  read -r rate waited played share <<<"$pace"
  perMinute=$(awk -v w="$waited" -v p="$played" 'BEGIN { printf "%.2f", (p > 0) ? w / p * 60 : 0 }')
  printf "%-12s %6s %8s ms %10s %15s %7s%%\n" "${roundtrip}ms/${loss}%" "$chosen" "$measured" "$rate" "$perMinute" "$share"
done
