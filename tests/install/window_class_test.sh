#!/usr/bin/env bash
# Starts the game on a virtual X display, in a game folder of its own, and
# reads its window's class: a desktop matches the window to its desktop entry
# by the entry's StartupWMClass. Then the game ends as a closed window ends it.
#   window_class_test.sh KEELAR DESKTOP_ENTRY
set -euo pipefail
. "$(dirname "$0")/../../scripts/virtual_display.sh"
program=$1
entry=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/keelar-window-class.XXXXXX")
virtual_display_pid=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/World"
printf '[Offset]\n0 0\n\n[Players]\n0 0 0\n100 0 0\n' >"$work/World/stage1.map"

start_virtual_display 1024x768
env -C "$work" -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
  "$program" >"$work/out" 2>&1 &
game=$!

# Until its window shows; a game that ends first has failed.
window=
while [ -z "$window" ]; do
  if ! kill -0 "$game" 2>/dev/null; then
    echo "keelar ended before its window showed:" >&2
    cat "$work/out" >&2
    exit 1
  fi
  sleep 0.1
  window=$(xwininfo -root -tree 2>/dev/null |
           awk '/"Keelar v0.6b"/ {print $1; exit}')
done
class=$(xprop -id "$window" WM_CLASS)
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$wanted" ] || [ "$class" != "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ]; then
  echo "the window's $class, the desktop entry's StartupWMClass '$wanted'" >&2
  exit 1
fi
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=
if [ "$status" -ne 0 ]; then
  echo "keelar ended with $status:" >&2
  cat "$work/out" >&2
  exit 1
fi
echo "the window's class is $wanted, as the desktop entry says"
