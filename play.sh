#!/usr/bin/env bash
# Sets up, builds and starts Keelar with its default game data: only the game
# and what it needs, in a build folder of its own (build-play/), which leaves
# the tests' build alone. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --play
"$root/scripts/build.sh" build-play -DKEELAR_GAME_ONLY=ON -DCMAKE_BUILD_TYPE=Release
cd "$root/build-play/game"
exec "$root/build-play/keelar" "$@"
