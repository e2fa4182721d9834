#!/usr/bin/env bash
# Takes the screenshots of a first play at phone portrait, landscape and tablet sizes under
# xvfb-run: consent, menu, the five environments mid-break, the close-up, a coin reward in
# flight, the level-affordable moment and a popup over play. Every run has its own seeded data
# folder, a fixed seed, clock and frame time, so the pictures repeat.
#   scripts/screenshots.sh [--build DIR] [--out DIR] [--only NAME] [--size WxH]
# Throws are flicks to the machine's hotspot through its screen point, found in a headless probe
# of the same level, so they follow changes of the rooms and viewpoints.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
out="$root/screenshots"
only=""
sizes="720x1280 1280x720 1536x2048"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --size) sizes="$2"; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--out DIR] [--only NAME] [--size WxH]" >&2; exit 2 ;;
  esac
done
game="$build/app/shredder"
[ -x "$game" ] || { echo "screenshots.sh: no game at $game (build the shredder target)" >&2; exit 1; }
steps="$root/scripts/screenshots/steps.py"
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

device=shots-device-0001
common=(--device-id "$device" --seed 3 --utc-now 2026-06-01T10:00:00Z)
export ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0

# probe SCRIPT: a headless run of SCRIPT at the size of the picture, on a copy of its data folder.
probe() {
  rm -rf "$dir/probe-data"
  cp -r "$dir/data" "$dir/probe-data"
  "$game" --headless --window "$size" --data-dir "$dir/probe-data" "${common[@]}" --script "$1" \
    > "$dir/probe.log" 2>&1 || { cat "$dir/probe.log" >&2; return 1; }
}

# run NAME SIZE UNLOCKED COINS [LEVEL WAIT CAMERA_TAPS]: one picture, NAME_SIZE.png.
# UNLOCKED -1 leaves the data folder empty (the consent screen); without LEVEL the run waits in
# the first screen.
run() {
  local name=$1 size=$2 unlocked=$3 coins=$4 level=${5:-} wait=${6:-} taps=${7:-0}
  [ -z "$only" ] || [ "$only" = "$name" ] || return 0
  local dir="$work/${name}_$size"
  mkdir -p "$dir/data"
  [ "$unlocked" -ge 0 ] && python3 "$steps" seed "$dir/data" "$device" "$unlocked" "$coins"
  if [ -n "$level" ]; then
    # The probes play on copies: the real run starts from the same seeded folder.
    python3 "$steps" menu "$dir/menu.json" > "$dir/menu-script.json"
    probe "$dir/menu-script.json"
    python3 "$steps" probe "$dir/menu.json" "$level" "$dir/probe.json" > "$dir/probe-script.json"
    probe "$dir/probe-script.json"
    python3 "$steps" play "$dir/menu.json" "$level" "$dir/probe.json" "$build/content" "$wait" "$taps" > "$dir/script.json"
  else
    echo '[{"wait_frames": 30}]' > "$dir/script.json"
  fi
  xvfb-run -a -s "-screen 0 2048x2048x24" "$game" --window "$size" --frame-time 1/60 --data-dir "$dir/data" \
    "${common[@]}" --script "$dir/script.json" --screenshot "$out/${name}_$size.png" > "$dir/run.log" 2>&1 \
    || { echo "screenshots.sh: $name at $size failed:" >&2; cat "$dir/run.log" >&2; return 1; }
  echo "$out/${name}_$size.png"
}

# Progress: every level open (no level offers) with coins to spare; the reward moments start one
# payout short of level 2.
all=19
rich=5000
for size in $sizes; do
  run consent "$size" -1 0
  run menu "$size" 4 1234
  for env in 1 2 3 4 5; do
    run "environment${env}" "$size" "$all" "$rich" $(( (env - 1) * 4 + 1 )) 3.0
  done
  run close-up "$size" "$all" "$rich" 1 2.4 2
  # The coin is in flight for some 0.7 s; a windowed run at 1536x2048 pays it some 0.6 s earlier
  # than at the phone sizes (5.0-5.7 s after the flick against 5.5-6.2 s and 5.8-6.5 s).
  reward=6.0
  [ "$size" = 1536x2048 ] && reward=5.4
  run coin-reward "$size" 0 0 1 "$reward"
  run level-affordable "$size" 0 349 1 6.3
  run popup "$size" 0 349 1 8.0
done
