#!/usr/bin/env bash
# Builds the fuzz targets, seeds each one's corpus from the generated game data
# and runs every target for SECONDS (default 60), JOBS at a time (default 4),
# at the lowest priority. Prints a line per target: runs, coverage, peak
# memory and what it found. Corpora, logs and findings stay in build-fuzz/.
#   fuzz/run-all.sh [SECONDS] [TARGET...]
# JOBS, RSS_LIMIT_MB (2048) and INPUT_TIMEOUT (seconds for one input, 120)
# may be set in the environment. Exits 1 when any target found a fault.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
jobs=${JOBS:-4}
build=$root/build-fuzz
game=$build/game
work=$build/runs

scripts/setup.sh --fuzz
# Configured every time, so that a build folder made before a target was added
# knows it by name.
CXX=clang++ CC=clang cmake -S . -B "$build" -DKEELAR_FUZZ=ON -DKEELAR_TESTS=OFF >/dev/null

all=(dds texture jpeg picture ico x_file mesh input_script stage sound_banks global_settings
     video files command_line)
# Only the targets, their seed writers and the game data they are seeded from:
# the packaging steps are no part of a campaign.
nice -n 19 cmake --build "$build" -j4 --target gamedata fuzz_seeds fuzz_stage_seeds \
  fuzz_sound_banks_seed "${all[@]/#/fuzz_}" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# Seeds larger than this slow every run down more than they add (the game's
# JPEG pictures, its intro and its sound banks among them).
seed_bytes=65536

# Copies the files given into the target's seed folder, the small ones only.
seed() {
  local folder=$work/$1/seeds
  shift
  mkdir -p "$folder"
  local file
  for file in "$@"; do
    if [ -f "$file" ] && [ "$(stat -c %s "$file")" -le $seed_bytes ]; then
      cp "$file" "$folder/"
    fi
  done
}

# Writes one seed from standard input.
seed_text() {
  mkdir -p "$work/$1/seeds"
  cat >"$work/$1/seeds/$2"
}

seed_stages() {
  local stages=("$game"/World/*.map)
  seed stage "${stages[@]}"
  # Each section's words and the edges of each field, the lines hostile stages
  # were found with, and stages that load each other at once.
  "$build"/fuzz/fuzz_stage_seeds "$work/stage/seeds"
  # Pairs: each stage's transition leads to the next stage, as the target
  # reads its input.
  local i
  for ((i = 0; i + 1 < ${#stages[@]}; ++i)); do
    {
      sed 's/stage[0-9]*\.map/next.map/' "${stages[i]}"
      printf '\0'
      cat "${stages[i + 1]}"
    } >"$work/stage/seeds/pair$i"
  done
}

# The name and the file after a kind byte and a line-limit byte.
seed_files() {
  printf '\0\x10World/STAGE1.map\0[Players]\n0 0 0\r\n50 0 0\n' | seed_text files stage
  printf '\x02\x04textures\\SUB\\sea.dds\0DDS |' | seed_text files texture
  printf '\x06\0Audio/Dangling.XWB\0' | seed_text files dangling
  printf '\x01\x08world//./pipe.map\0a long line\nb\n' | seed_text files pipe
  printf '\x03\x20Textures/link/SEA.dds\0no end' | seed_text files link
}

seed_command_lines() {
  local scratch=$work/command_line/tmp/keelar_command_line_fuzz
  printf '%s\0' "$scratch/script.txt" --data "$scratch/game" --dump "$scratch/out/end.json" \
    --shot-at "5:$scratch/out/menu.png" --dump-at 1.5:at.json --step 0.01 --until 10 --seed 42 \
    --no-draw --timedemo | seed_text command_line runner
  printf '%s\0' --data mods/one --version | seed_text command_line game
  printf '%s\0' script.txt --help | seed_text command_line help
}

prepare() {
  rm -rf "$work/$1/seeds"
  mkdir -p "$work/$1/corpus" "$work/$1/artifacts" "$work/$1/seeds"
  case $1 in
    dds) seed dds "$game"/Textures/*.dds ;;
    texture) seed texture "$game"/Textures/*.dds "$made"/picture.* ;;
    jpeg) seed jpeg "$made"/picture.jpg ;;
    picture) seed picture "$build"/icons/hicolor/*/apps/*.png "$made"/picture.{png,bmp,tga} ;;
    ico) seed ico "$game"/Keelar.ico ;;
    x_file | mesh) seed "$1" "$game"/Models/*.x ;;
    input_script) seed input_script bench/tour.txt ;;
    stage) seed_stages ;;
    sound_banks | global_settings)
      "$build"/fuzz/fuzz_sound_banks_seed "$made"/banks "$made"/settings
      cp "$made/$([ "$1" = sound_banks ] && echo banks || echo settings)" "$work/$1/seeds/" ;;
    video) seed video "$made"/video.avi ;;
    files) seed_files ;;
    command_line) seed_command_lines ;;
    *) echo "run-all: no target '$1'" >&2; return 1 ;;
  esac
}

# The device's targets meet Mesa's own allocations, which the leak check is told of.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Runs one target in its own folder, its temporary files there too; libFuzzer
# keeps what it learns in corpus/.
run() {
  local name=$1 dir=$work/$1
  (
    cd "$dir"
    rm -rf tmp && mkdir tmp
    local extra=()
    # The stage target mutates with the level format's words as well as bytes.
    [ "$name" != stage ] || extra=(-dict="$root/fuzz/stage.dict")
    TMPDIR=$dir/tmp nice -n 19 "$build/fuzz/fuzz_$name" corpus seeds "${extra[@]}" \
      -max_total_time="$seconds" \
      -rss_limit_mb="${RSS_LIMIT_MB:-2048}" -timeout="${INPUT_TIMEOUT:-120}" -detect_leaks=1 \
      -print_final_stats=1 -close_fd_mask=3 -artifact_prefix=artifacts/ >log.txt 2>&1 || true
  )
}

# Runs, coverage, peak memory and findings from a finished run's log. A crash,
# leak, time-out or running out of memory is a finding; an input slower than
# ten seconds is only counted, since on a busy machine a run at the lowest
# priority can wait that long for a core.
summarise() {
  local dir=$work/$1 log=$work/$1/log.txt
  local runs cov ft rss found slow
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$dir/artifacts" -type f -name 'slow-unit-*' | wc -l)
  printf '%-13s runs %-10s cov %-6s ft %-7s peak %5s MB  findings %s  slow %s\n' \
    "$1" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${rss:-?}" "$found" "$slow"
  [ "$found" -eq 0 ] && [ -n "$runs" ]
}

# Small pictures and a small video, which the game data lacks.
made=$work/made-seeds
rm -rf "$made"
"$build"/fuzz/fuzz_seeds "$made"
for name in "${targets[@]}"; do
  prepare "$name"
done
running=0
for name in "${targets[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run "$name" &
  running=$((running + 1))
done
wait

status=0
for name in "${targets[@]}"; do
  summarise "$name" || status=1
done
[ $status -eq 0 ] || echo "run-all: findings and logs are in $work/TARGET/" >&2
exit $status
