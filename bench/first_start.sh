#!/usr/bin/env bash
# Times a new player's first start: from ./play.sh in a fresh clone to the
# game's window on a virtual display, for two commits in turn, on the same
# cores, round after round, so that both see the machine alike. Prints each
# run's seconds, then the medians and how many times the first's is the
# second's.
#   bench/first_start.sh COMMIT OTHER_COMMIT [ROUNDS] [CORES]
# ROUNDS defaults to 2, CORES (as taskset reads them) to 0-5. The packages
# ./play.sh installs are taken to be installed already: what is timed is the
# build and the start.
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
commits=("$1" "$2")
rounds=${3:-2}
cores=${4:-0-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/keelar-first-start.XXXXXX")
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill -- -"$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u 3 display
exec 3>&-

# Seconds from ./play.sh to the window, in a fresh clone of commit.
time_first_start() {
  local clone=$work/clone
  rm -rf "$clone" "$work/home"
  git clone -q --no-local "$root" "$clone"
  git -C "$clone" checkout -q --detach "$1"
  mkdir -p "$work/home"
  local start now
  start=$(date +%s.%N)
  (cd "$clone" && exec setsid env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" \
    DISPLAY=":$display" SDL_AUDIODRIVER=dummy taskset -c "$cores" ./play.sh \
    >"$work/play.out" 2>&1) &
  game=$!
  until xwininfo -display ":$display" -root -tree 2>/dev/null | grep -q '"Keelar'; do
    if ! kill -0 "$game" 2>/dev/null; then
      echo "first_start: ./play.sh of $1 ended without a window:" >&2
      tail -20 "$work/play.out" >&2
      exit 1
    fi
    sleep 0.1
  done
  now=$(date +%s.%N)
  kill -- -"$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  echo "$now - $start" | bc
}

declare -A seconds
for round in $(seq "$rounds"); do
  for commit in "${commits[@]}"; do
    taken=$(time_first_start "$commit")
    echo "round $round: $commit: $taken s"
    seconds[$commit]+="$taken "
  done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END {
  print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first=$(echo "${seconds[${commits[0]}]}" | median)
second=$(echo "${seconds[${commits[1]}]}" | median)
echo "median: ${commits[0]}: $first s, ${commits[1]}: $second s"
awk -v a="$first" -v b="$second" 'BEGIN { printf "ratio: %.2f\n", a / b }'
