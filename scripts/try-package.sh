#!/usr/bin/env bash
# Installs the game's Debian packages into a fresh minimal Debian root, plays a
# script there headless with keelar-run, then starts keelar on a virtual X
# display, to show that the packages bring everything the game needs; exits 1
# when any of that fails. As root, with Debian's mirror reachable:
#   scripts/try-package.sh FOLDER [SCREENSHOT.png]
# FOLDER holds the packages cpack made (keelar_*.deb and keelar-data_*.deb),
# the build folder say. The base root is made once with debootstrap and kept in
# $KEELAR_CLEAN_ROOT (/var/tmp/keelar-clean-root); each try works on a fresh
# copy of it.
set -euo pipefail
folder=$(realpath "$1")
shot=$(realpath -m "${2:-keelar-menu.png}")
base=${KEELAR_CLEAN_ROOT:-/var/tmp/keelar-clean-root}
seconds=${KEELAR_TRY_SECONDS:-20}
packages=("$folder"/keelar_*.deb "$folder"/keelar-data_*.deb)
for package in "${packages[@]}"; do
  [ -f "$package" ] || { echo "keelar: no $(basename "$package") in $folder" >&2; exit 1; }
done

# The display and the screenshot come from this machine, so the clean root
# holds only the packages and what they depend on.
tools=(debootstrap xvfb x11-apps x11-utils netpbm)
for tool in "${tools[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q 'install ok installed'; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${tools[@]}"
    break
  fi
done
if [ ! -x "$base/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$base"
fi

root=$(mktemp -d /var/tmp/keelar-try.XXXXXX)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  umount "$root/tmp/.X11-unix" "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/"
mount -t proc proc "$root/proc"
mkdir -p "$root/tmp/packages" "$root/home/player"
cp "${packages[@]}" "$root/tmp/packages/"
chroot "$root" apt-get update -qq
chroot "$root" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/packages/*.deb'
echo "== installed: $(chroot "$root" dpkg-query -W -f='${Package} ${Version}\n' keelar keelar-data)"
# A player's session: Debian's PATH, a home, no sound card.
player=(env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/home/player
        SDL_AUDIODRIVER=dummy)

echo "== keelar-run plays a script headless"
printf '%s\n' '7.20 key tap RETURN' '7.50 key down U' '7.50 key down NUMPAD3' \
  '7.60 key up U' '7.60 key up NUMPAD3' >"$root/tmp/play.txt"
chroot "$root" "${player[@]}" /usr/lib/keelar/keelar-run /tmp/play.txt --until 8.5 --no-draw \
  --dump /tmp/end.json
grep -q '"mode": "game"' "$root/tmp/end.json" && echo "it reached the game" ||
  { echo "keelar: keelar-run did not reach the game" >&2; exit 1; }
[ ! -e "$root/home/player/.local/share/keelar" ] && echo "the player's folder is untouched" ||
  { echo "keelar: keelar-run wrote into the player's folder" >&2; exit 1; }

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u 3 number
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

echo "== starting keelar on display :$number for $seconds s"
chroot "$root" "${player[@]}" DISPLAY=":$number" keelar >"$root/tmp/keelar.out" 2>&1 3>&- &
game=$!
sleep "$seconds"
xwd -root -display ":$number" | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
still_running=no
kill -0 "$game" 2>/dev/null && still_running=yes
window=$(xwininfo -display ":$number" -root -tree | awk '/"Keelar v0.6b"/ {print $1; exit}')
class=$( [ -n "$window" ] && xprop -display ":$number" -id "$window" WM_CLASS || true)
wanted=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/"*.desktop)
# SDL turns the signal into the window's quit, so the game ends as it would.
kill "$game" 2>/dev/null || true
for _ in 1 2 3 4 5; do
  kill -0 "$game" 2>/dev/null || break
  sleep 1
done
kill -KILL "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
echo "== keelar still running after $seconds s: $still_running; its output:"
cat "$root/tmp/keelar.out"
echo "== its window's class: ${class:-none}; the desktop entry's StartupWMClass: ${wanted:-none}"
echo "== per-user folder:"
ls -la "$root/home/player/.local/share/keelar/" || true
echo "== screenshot: $shot"
# The menu itself is for the eye, in the screenshot; a game that ended, or
# whose window a desktop would not put under its entry, fails the try.
[ "$still_running" = yes ] || { echo "keelar: keelar ended within $seconds s" >&2; exit 1; }
[ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ] ||
  { echo "keelar: keelar's window is not the desktop entry's $wanted" >&2; exit 1; }
