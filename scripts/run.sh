#!/usr/bin/env bash
# Installs what is missing, builds, starts a local back end and the game in a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHREDDER_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

data="${SHREDDER_DATA_DIR:-$root/.local-run}"
mkdir -p "$data"
config="$data/config.json"
if [ ! -f "$config" ]; then
  cp "$root/content/local-config.json" "$config"
fi

server_pid=""
if [ -x "$build/server/shredder-server" ]; then
  "$build/server/shredder-server" --listen 127.0.0.1:8787 --db "sqlite:$data/server.db" \
    --config "$config" > "$data/server.log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi

"$build/app/shredder" --data-dir "$data/game" --config "$config" "$@"
