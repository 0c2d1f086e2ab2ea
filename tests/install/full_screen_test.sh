#!/usr/bin/env bash
# Plays the game on a virtual 1280x1024 X screen under a window manager, at
# 800x600 in full screen, and looks at what the screen shows (with import and
# ImageMagick's measures): the picture
# scaled with its shape kept and black bars above and below it. Alt+Enter
# makes it a window of 800x600 in the middle of the screen, which shows the
# picture whole; a window resized to another shape shows it with bars at its
# sides; and Alt+Enter fills the screen again.
# With --no-window-manager only full screen is looked at, on a bare X server,
# where the game's window must cover the screen by itself.
#   full_screen_test.sh [--no-window-manager] KEELAR GAME_FOLDER [SHOTS_FOLDER]
# With a third argument the screenshots are kept there, to be looked at.
set -euo pipefail
bare=
if [ "${1:-}" = --no-window-manager ]; then
  bare=1
  shift
fi
. "$(dirname "$0")/../../scripts/virtual_display.sh"
. "$(dirname "$0")/../../bench/game_folder.sh"
program=$(realpath "$1")
data=$2
shots=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/keelar-full-screen.XXXXXX")
virtual_display_pid=
wm=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The shipped pictures, without the intro, which would only make it wait.
link_game_folder "$(realpath "$data")" "$work/game"
mkdir -p "$work/config/keelar"
printf '[display]\nresolution = "800x600"\nfullscreen = true\n' \
  >"$work/config/keelar/settings.toml"

start_virtual_display 1280x1024
if [ -z "$bare" ]; then
  openbox --sm-disable >"$work/wm.out" 2>&1 &
  wm=$!
fi

fail() {
  echo "$1" >&2
  [ -f "$work/out" ] && cat "$work/out" >&2
  exit 1
}

# Waits for the test command to succeed: each look is an event, the bound of
# a minute is only there so that a fault fails rather than hangs.
await() {
  local what=$1 giveUp=$((SECONDS + 60))
  shift
  while [ "$SECONDS" -lt "$giveUp" ]; do
    if "$@"; then
      return 0
    fi
    if [ -n "$game" ] && ! kill -0 "$game" 2>/dev/null; then
      fail "keelar ended while waiting for $what"
    fi
    sleep 0.05
  done
  fail "never: $what${window:+ (the window at $(geometry))}"
}

managed() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
[ -n "$bare" ] || await "the window manager" managed

env -C "$work/game" -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$program" >"$work/out" 2>&1 &
game=$!

# The menu's window, then the game's own, which the game opens in the mode
# chosen once both players are ready.
window=
shown() {
  window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
await "the menu's window" shown "Keelar v0.6b"
xdotool windowactivate --sync "$window" 2>/dev/null || true
# Start, then both players ready, until the game is there: keys pressed while
# the menu still loads are not heard, and Enter means nothing on the start
# screen.
started() {
  xdotool key Return keydown u keydown KP_3 sleep 0.1 keyup u keyup KP_3 2>/dev/null
  shown "Keelar"
}
await "the game's window" started

# The window's client area: "X Y WIDTH HEIGHT" on the screen.
geometry() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
sized() {
  [ "$(geometry)" = "$1" ]
}
# WIDTH HEIGHT, wherever the window is.
sized_as() {
  local g
  read -ra g <<<"$(geometry)"
  [ "${g[2]} ${g[3]}" = "$1 $2" ]
}
# In the middle of the screen, but for the window manager's frame.
centred() {
  local g
  read -ra g <<<"$(geometry)"
  local dx=$((g[0] + g[2] / 2 - 640)) dy=$((g[1] + g[3] / 2 - 512))
  [ "${g[2]} ${g[3]}" = "$1 $2" ] && [ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 24 ]
}

# The brightest channel in a part of the last shot, and the mean of all its
# channels, 0 to 255: a bar is black throughout, a picture is not dark.
brightest() {
  convert "$work/shot.png" -crop "$1" +repage -format '%[fx:int(255*maxima)]' info: 2>/dev/null
}
mean() {
  convert "$work/shot.png" -crop "$1" +repage -format '%[fx:int(255*mean)]' info: 2>/dev/null
}

# Shoots the screen, or the window, until the picture has bars where told and
# the game's picture in between.
pictured() {
  local source=$1 bars=$2 picture=$3
  import -window "$source" "$work/shot.png" 2>/dev/null || return 1
  for bar in $bars; do
    [ "$(brightest "$bar")" -eq 0 ] || return 1
  done
  [ "$(mean "$picture")" -gt 20 ]
}
keep() {
  [ -n "$shots" ] && cp "$work/shot.png" "$shots/$1.png"
  return 0
}

# Full screen: 800x600 scaled to 1280x960, bars of 32 rows above and below.
await "a full screen of 1280x1024" sized "0 0 1280 1024"
await "the picture between bars above and below" pictured root \
  "1280x32+0+0 1280x32+0+992" "1280x8+0+36 1280x8+0+980"
keep full-screen
if [ -n "$bare" ]; then
  kill -TERM "$game"
  wait "$game"
  game=
  echo "full screen covers a screen without a window manager, the picture's shape kept"
  exit 0
fi

xdotool key --window "$window" alt+Return
await "an 800x600 window in the middle of the screen" centred 800 600
await "the picture in the window, whole" pictured "$window" "" "800x8+0+0 800x8+0+592"
keep windowed

# Wider than the picture's shape: bars at the sides.
xdotool windowsize "$window" 1000 600
await "the window resized to 1000x600" sized_as 1000 600
await "the picture between bars at the sides" pictured "$window" \
  "100x600+0+0 100x600+900+0" "8x600+104+0 8x600+888+0"
keep resized

xdotool key --window "$window" alt+Return
await "the full screen again" sized "0 0 1280 1024"

kill -TERM "$game"
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "keelar ended with $status"
echo "full screen and window keep the picture's shape, Alt+Enter switches them"
