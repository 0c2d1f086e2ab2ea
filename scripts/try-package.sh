#!/usr/bin/env bash
# Installs a Debian package of the game into a fresh minimal Debian root and
# starts keelar there on a virtual X display, to show that the package brings
# everything the game needs. As root, with Debian's mirror reachable:
#   scripts/try-package.sh build/keelar_VERSION_amd64.deb [SCREENSHOT.png]
# The base root is made once with debootstrap and kept in $KEELAR_CLEAN_ROOT
# (/var/tmp/keelar-clean-root); each try works on a fresh copy of it.
set -euo pipefail
package=$(realpath "$1")
shot=$(realpath -m "${2:-keelar-menu.png}")
base=${KEELAR_CLEAN_ROOT:-/var/tmp/keelar-clean-root}
seconds=${KEELAR_TRY_SECONDS:-20}

# The display and the screenshot come from this machine, so the clean root
# holds only the package and what it depends on.
tools=(debootstrap xvfb x11-apps netpbm)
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
cp "$package" "$root/tmp/keelar.deb"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/keelar.deb
echo "== installed: $(chroot "$root" dpkg-query -W -f='${Package} ${Version}' keelar)"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u 3 number
mkdir -p "$root/tmp/.X11-unix" "$root/home/player"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

echo "== starting keelar on display :$number for $seconds s"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/home/player DISPLAY=":$number" \
  SDL_AUDIODRIVER=dummy keelar >"$root/tmp/keelar.out" 2>&1 3>&- &
game=$!
sleep "$seconds"
xwd -root -display ":$number" | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
still_running=no
kill -0 "$game" 2>/dev/null && still_running=yes
# SDL turns the signal into the window's quit; a message box would ignore it.
kill "$game" 2>/dev/null || true
for _ in 1 2 3 4 5; do
  kill -0 "$game" 2>/dev/null || break
  sleep 1
done
pkill -KILL -P "$game" 2>/dev/null || true
kill -KILL "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
echo "== keelar still running after $seconds s: $still_running; its output:"
cat "$root/tmp/keelar.out"
echo "== per-user folder:"
ls -la "$root/home/player/.local/share/keelar/"
echo "== screenshot: $shot"
