#!/usr/bin/env python3
"""Helpers of screenshots.sh.

  steps.py seed DATA_DIR DEVICE_ID UNLOCKED COINS   consent and tutorial done, progress stored
  steps.py menu DUMP                                dump the menu's state
  steps.py probe MENU LEVEL DUMP                    open a level from the menu and dump its state
  steps.py play MENU LEVEL DUMP WAIT CAMERA_TAPS    open the level, throw the open tray item of DUMP
                                                    nearest the machine into its machine, change the viewpoint
                                                    CAMERA_TAPS times, then wait WAIT seconds
"""
import base64
import hashlib
import json
import sqlite3
import subprocess
import sys


def progress_key(device_id):
    # The game's own device key for progress records (ASCII identifiers).
    tail = device_id[-4:][::-1]
    return tail + hashlib.md5(device_id.encode()).hexdigest()[:8] + base64.b64encode(tail.encode()).decode()[:4]


def seed(data_dir, device_id, unlocked, coins):
    record = json.dumps({"unlockedLevelIndex": int(unlocked), "coins": int(coins)}, separators=(",", ":"))
    key = progress_key(device_id).encode()
    if len(key) != 16:
        sys.exit("steps.py: the device identifier must be ASCII and at least four characters")
    stored = subprocess.run(["openssl", "enc", "-aes-128-ecb", "-K", key.hex(), "-base64", "-A"],
                            input=record.encode(), capture_output=True, check=True).stdout.decode()
    with sqlite3.connect(f"{data_dir}/prefs.sqlite") as db:
        db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)",
                       [("userAgreedGDPR", 1), ("TutorialDone", 1), ("Progress", stored)])


LEVELS = "Canvas/Safe Area/Menu Screen/Scroll View Levels"


def level_steps(menu_dump, level):
    """Opens the level from the menu; a tile below the visible list is scrolled up first."""
    tile = f"{LEVELS}/Content/Level {int(level)}"
    steps = [{"wait_frames": 10}]
    objects = {o["path"]: o for o in walk(json.load(open(menu_dump))["objects"])}
    view, found = objects.get(LEVELS, {}).get("screen_rect"), objects.get(tile, {}).get("screen_rect")
    if view and found:
        x, y, w, h = view
        centre = found[1] + found[3] / 2
        if centre < y + found[3] / 2:
            start = [x + w / 2, y + h * 0.2]
            steps += [{"drag": {"from": start, "to": [start[0], start[1] + (y + h / 2 - centre)], "frames": 40}},
                      {"wait_seconds": 2}]
    return steps + [{"tap_object": tile}, {"wait_seconds": 2}]


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def play_steps(menu_dump, level, dump_file, wait, camera_taps):
    objects = list(walk(json.load(open(dump_file))["objects"]))
    active = [o for o in objects if o.get("active")]
    hotspot = next((o for o in active if o["name"] == "Hotspot" and "Shredder Machine" in o["path"]), None)
    tray = "Canvas/Safe Area/Scroll View/Content/"
    items = [o for o in active if o["path"].startswith(tray) and o["path"].count("/") == tray.count("/")]
    open_items = [o for o in items if not any(c["name"] == "Lock" and c.get("active") for c in o["children"])]
    if not hotspot or not open_items:
        sys.exit(f"steps.py: no machine hotspot or no open tray item in {dump_file}")
    # The open item most nearly in line with the machine: the throw goes up the screen, not across.
    item = min(open_items, key=lambda o: abs(o["position"][0] - hotspot["position"][0]))["path"]
    steps = level_steps(menu_dump, level) + [{"drag": {"from": item, "to": hotspot["path"], "frames": 5}}]
    # Each change of viewpoint finishes its move before the next press.
    for _ in range(int(camera_taps)):
        steps += [{"tap_object": "Canvas/Safe Area/Play Screen/Camera Button"}, {"wait_seconds": 1.2}]
    return steps + [{"wait_seconds": float(wait)}]


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    command, args = sys.argv[1], sys.argv[2:]
    if command == "seed":
        seed(*args)
    elif command == "menu":
        print(json.dumps([{"wait_frames": 10}, {"dump": args[0]}]))
    elif command == "probe":
        print(json.dumps(level_steps(args[0], args[1]) + [{"dump": args[2]}]))
    elif command == "play":
        print(json.dumps(play_steps(*args)))
    else:
        sys.exit(__doc__)
