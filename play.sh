#!/usr/bin/env bash
# Sets up, builds and starts Keelar with its default game data.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
cd "$root/build/game"
exec "$root/build/keelar"
