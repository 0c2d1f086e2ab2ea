#!/usr/bin/env bash
# Configures (once) and builds one build folder: build.sh FOLDER [cmake options...]
# KEELAR_JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
if [ ! -f "$root/$folder/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/$folder" "$@" >/dev/null
fi
cmake --build "$root/$folder" --parallel "${KEELAR_JOBS:-$(nproc)}"
