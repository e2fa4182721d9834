#!/usr/bin/env bash
# Builds the .deb and proves it on a clean Debian 12: a minimal bookworm made with debootstrap
# installs it with `apt-get install ./shredder_*.deb`, then the desktop entry's command starts the
# installed game as an ordinary user, headless and in a window on an Xvfb outside the system
# (so the window has nothing but what the package brought in, Mesa drawing).
#
#   scripts/check-deb.sh [--chroot DIR] [--keep] [--out DIR]
#
# --chroot DIR  where the system is made (default: a new folder under /tmp); a DIR that already
#               holds a system is used as it is and kept (quicker reruns, but no longer clean)
# --keep        keep a system this run made
# --out DIR     the package, the run logs and the window's screenshots (default build-deb/check-deb)
#
# Needs root (debootstrap, chroot, mounts) and Debian's mirror (DEBIAN_MIRROR, default
# http://deb.debian.org/debian); CI does not run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
build="$root/build-deb"
system=""
keep=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --chroot) system="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --out) out="$2"; shift 2 ;;
    *) echo "check-deb: unknown argument \"$1\" (--chroot DIR, --keep, --out DIR)" >&2; exit 2 ;;
  esac
done
out="${out:-$build/check-deb}"
if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
fail() { echo "check-deb: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

"$root/scripts/setup.sh"
if ! command -v debootstrap > /dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

step "Building the package in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHREDDER_BUILD_TESTS=OFF -DSHREDDER_BUILD_BENCH=OFF
cmake --build "$build" -j "${SHREDDER_JOBS:-$(nproc)}"
rm -f "$build"/shredder_*.deb
(cd "$build" && cpack)
deb=$(ls "$build"/shredder_*.deb)
mkdir -p "$out"
cp "$deb" "$out/"

step "What the package holds"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
# Nothing starts by itself: no maintainer scripts, no service units.
maintainer_scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$' || true)
[ -z "$maintainer_scripts" ] || fail "the package has maintainer scripts: $maintainer_scripts"
if grep -E '/(systemd|init\.d|cron\.d|xdg/autostart)/' <<< "$contents"; then fail "the package starts something by itself"; fi
# No configuration with keys in it: the operator's settings are the server's only keys.
if grep -E 'local-config\.json|config\.json$' <<< "$contents"; then fail "the package ships a configuration file"; fi
for path in ./usr/bin/shredder ./usr/bin/shredder-server ./usr/share/applications/shredder.desktop \
  ./usr/share/icons/hicolor/scalable/apps/shredder.svg ./usr/share/shredder/content/scenes/; do
  grep -qxF "$path" <<< "$contents" || fail "the package lacks $path"
done

made=0
if [ -z "$system" ]; then system=$(mktemp -d /tmp/check-deb.XXXXXX); rmdir "$system"; fi
mounted=()
xvfb_pid=""
cleanup() {
  local i
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R "${mounted[$i]}" 2>/dev/null || umount -lR "${mounted[$i]}" || true; done
  if [ "$made" -eq 1 ] && [ "$keep" -eq 0 ]; then rm -rf --one-file-system "$system"; fi
}
trap cleanup EXIT

if [ ! -f "$system/etc/debian_version" ]; then
  step "Making a minimal Debian 12 in $system"
  made=1
  debootstrap --variant=minbase bookworm "$system" "$mirror"
else
  step "Using the system already in $system"
fi
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount --rbind /dev "$system/dev" && mounted+=("$system/dev")
cp /etc/resolv.conf "$system/etc/resolv.conf"
# No service starts inside the system, whatever a package asks.
printf '#!/bin/sh\nexit 101\n' > "$system/usr/sbin/policy-rc.d"
chmod +x "$system/usr/sbin/policy-rc.d"
inside() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# The player: an ordinary user with nothing in their home folder.
player() { chroot --userspec=player:player "$system" env -i PATH=/usr/bin:/bin HOME=/home/player LANG=C.UTF-8 "$@"; }

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$system/tmp/"
inside apt-get update
inside sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")"
inside id player > /dev/null 2>&1 || inside useradd --create-home player
rm -rf "$system/home/player/.local"

# The desktop entry's command, its field codes (%f, %U, ...) left out.
desktop="$system/usr/share/applications/shredder.desktop"
read -r -a command <<< "$(sed -n 's/^Exec=//p' "$desktop" | sed 's/%[a-zA-Z]//g')"
[ ${#command[@]} -gt 0 ] || fail "the desktop entry has no Exec line"
step "The desktop entry's command: ${command[*]}"

step "Headless, without a data folder given"
player sh -c 'cd / && exec "$@"' sh "${command[@]}" --headless --frames 120 --dump /tmp/headless-dump.json \
  > "$out/headless.log" 2>&1 || { cat "$out/headless.log"; fail "the installed game did not run headless"; }
data="$system/home/player/.local/share/Velmora/Shredder"
[ -f "$data/prefs.sqlite" ] || fail "no preference store in the XDG data folder ($data)"
grep -q '"Consent"' "$system/tmp/headless-dump.json" || fail "the installed game did not reach its first scene"
cp "$system/tmp/headless-dump.json" "$out/"

step "The server starts nothing without the operator's settings"
if inside timeout 20 shredder-server --listen 127.0.0.1:0 --db sqlite:/tmp/never.db > "$out/server.log" 2>&1; then
  fail "shredder-server served without a configuration"
fi
grep -q '"bad_config"' "$out/server.log" || { cat "$out/server.log"; fail "shredder-server did not say why it stopped"; }

step "In a window: the system's X server, nothing installed beside the package"
# Xvfb runs outside the system, so the game's window has only what the package brought in.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
until [ -S "/tmp/.X11-unix/X$display" ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$out/xvfb.log"; fail "Xvfb did not start"; }
  sleep 0.1
done
mkdir -p "$system/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$system/tmp/.X11-unix" && mounted+=("$system/tmp/.X11-unix")
for size in 720x1280 1280x720 1536x2048; do
  player sh -c 'cd / && exec "$@"' sh env DISPLAY=":$display" "${command[@]}" --window "$size" --frames 180 \
    --screenshot "/tmp/window-$size.png" > "$out/window-$size.log" 2>&1 \
    || { cat "$out/window-$size.log"; fail "the installed game did not run at $size"; }
  # Without its GL libraries the game ends with exit code 4 (caught above); the log names the GL it drew with.
  grep -q 'Window: gl:' "$out/window-$size.log" || { cat "$out/window-$size.log"; fail "no GL window at $size"; }
  cp "$system/tmp/window-$size.png" "$out/"
done
# Past the consent screen into the first level: the installed game finds what play reads.
cat > "$system/tmp/first-play.json" <<'EOF_SCRIPT'
[{"wait_frames": 10}, {"tap_object": "Canvas/Safe Area/Card/Accept"}, {"wait_seconds": 3}]
EOF_SCRIPT
player sh -c 'cd / && exec "$@"' sh env DISPLAY=":$display" "${command[@]}" --window 720x1280 \
  --script /tmp/first-play.json --screenshot /tmp/first-play.png --dump /tmp/first-play-dump.json \
  > "$out/first-play.log" 2>&1 || { cat "$out/first-play.log"; fail "the installed game did not start its first level"; }
cp "$system/tmp/first-play.png" "$system/tmp/first-play-dump.json" "$out/"
if grep -q '"error: ' "$out/first-play-dump.json"; then
  grep -o '"error: [^"]*"' "$out/first-play-dump.json"
  fail "the first level logged errors"
fi

step "desktop-file-validate"
inside apt-get install -y --no-install-recommends desktop-file-utils
inside desktop-file-validate /usr/share/applications/shredder.desktop || fail "desktop-file-validate"
step "Passed: $out holds the package, the logs and the screenshots"
