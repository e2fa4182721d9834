#!/usr/bin/env bash
# Installs what is missing, builds, starts a local back end and the game in a window.
# Stopping this script (Ctrl-C, or a signal to its PID) stops the game and the back end too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHREDDER_BUILD_TESTS=OFF \
  -DSHREDDER_BUILD_BENCH=OFF
# Only the game (with the content it reads) and the back end.
cmake --build "$build" -j "$(nproc)" --target shredder shredder-server

data="${SHREDDER_DATA_DIR:-$root/.local-run}"
mkdir -p "$data"
# The game's configuration points at this address; the back end must be the one answering there.
listen="127.0.0.1:8787"
game_config="$data/config.json"
server_config="$data/server-config.json"

# The game and the local back end share platform keys made for this data folder on its first
# run; the dashboard token is made with them. Only this folder holds them (owner-only files).
random_hex() { od -An -tx1 -N"$1" /dev/urandom | tr -d ' \n'; }
if [ ! -f "$server_config" ]; then
  (
    umask 077
    android_key=$(random_hex 8)
    ios_key=$(random_hex 8)
    admin_token=$(random_hex 24)
    cat > "$game_config" <<EOF_GAME
{
  "backend_url": "http://$listen/",
  "remote_settings_url": "http://$listen/settings",
  "android_key": "$android_key",
  "ios_key": "$ios_key",
  "store": "googleplay",
  "debug": false
}
EOF_GAME
    cat > "$server_config" <<EOF_SERVER
{
  "android_key": "$android_key",
  "ios_key": "$ios_key",
  "admin_token": "$admin_token"
}
EOF_SERVER
  )
fi

server_pid=""
game_pid=""
stop_all() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

server_log="$data/server.log"
"$build/server/shredder-server" --listen "$listen" --db "sqlite:$data/server.db" \
  --config "$server_config" > "$server_log" 2>&1 &
server_pid=$!
until grep -q '"event":"listening"' "$server_log" 2>/dev/null; do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    wait "$server_pid" || true
    server_pid=""
    echo "run: the back end did not start on $listen (is the port in use?); its log, $server_log:" >&2
    cat "$server_log" >&2
    exit 1
  fi
  sleep 0.1
done

token=$(sed -n 's/.*"admin_token": *"\([^"]*\)".*/\1/p' "$server_config")
echo "Back end: http://$listen/ (log: $server_log)"
echo "Dashboard: http://$listen/dashboard?token=$token"

# In the background, so that a signal to this script runs its traps at once.
"$build/app/shredder" --data-dir "$data/game" --config "$game_config" "$@" &
game_pid=$!
status=0
wait "$game_pid" || status=$?
game_pid=""
exit "$status"
