#!/usr/bin/env bash
# Configures (once) and builds one build folder: build.sh FOLDER [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
if [ ! -f "$root/$folder/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/$folder" "$@" >/dev/null
fi
cmake --build "$root/$folder" --parallel "$(nproc)"
