#!/usr/bin/env bash
# Installs the Debian packages a build needs, but only when one is missing:
#   setup.sh          all that ./test.sh builds: the game, its tools, tests and package
#   setup.sh --play   only what building and playing the game needs (./play.sh)
#   setup.sh --fuzz   all, and the fuzz build's clang and its fuzzing runtime
set -euo pipefail

# Building the game and its data, and playing it.
game_packages=(
  cmake g++ pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libfontconfig-dev fonts-liberation
  libjpeg62-turbo-dev zlib1g-dev libstb-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libfaudio-dev
  libenet-dev libxxhash-dev
  libtomlplusplus-dev
)
# The tools, tests and benchmarks, the manual pages and the Debian package.
development_packages=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
  desktop-file-utils appstream appstream-compose dpkg-dev help2man lintian
  xvfb x11-utils openbox xdotool imagemagick
)
packages=("${game_packages[@]}")
case "${1:-}" in
  --play) ;;
  --fuzz) packages+=("${development_packages[@]}" clang libclang-rt-14-dev) ;;
  *) packages+=("${development_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "keelar: missing packages; install them as root with: $command" >&2
  exit 1
fi
echo "keelar: installing ${missing[*]}"
"${run[@]}" apt-get update -qq
# Another install may hold the package lock for a while; wait for it.
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}"
