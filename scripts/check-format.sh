#!/usr/bin/env bash
# Fails when a source file does not follow .clang-format.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[ -z "$files" ] && exit 0
if ! echo "$files" | xargs clang-format --dry-run --Werror; then
  echo "keelar: run 'clang-format -i' on the files above" >&2
  exit 1
fi
