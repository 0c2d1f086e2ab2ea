#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, then a sanitizer build.
# KEELAR_JOBS sets how many build and test jobs run at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check-format.sh"
jobs=${KEELAR_JOBS:-$(nproc)}
for folder in build build-sanitize; do
  options=()
  [ "$folder" = build-sanitize ] && options=(-DKEELAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  echo "== $folder"
  "$root/scripts/build.sh" "$folder" "${options[@]}"
  (cd "$root/$folder" && ctest --output-on-failure --parallel "$jobs")
done
