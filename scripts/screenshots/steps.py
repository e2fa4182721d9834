#!/usr/bin/env python3
"""Helpers of screenshots.sh.

  steps.py seed DATA_DIR DEVICE_ID UNLOCKED COINS   consent and tutorial done, progress stored
  steps.py menu DUMP                                dump the menu's state
  steps.py probe MENU LEVEL DUMP                    open a level from the menu and dump its state
  steps.py play MENU LEVEL DUMP CONTENT WAIT CAMERA_TAPS
                                                    open the level, flick the open tray item of DUMP
                                                    nearest the machine into its machine, change the viewpoint
                                                    CAMERA_TAPS times, then wait WAIT seconds; CONTENT is the
                                                    game's content folder (the viewpoints' rotations)
"""
import base64
import hashlib
import json
import math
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


def camera_screen_point(objects, content, size, world):
    """The screen point of WORLD through the main camera, which rests on one of the environment's
    viewpoints: its rotation comes from the environment's content file (pitch, then yaw)."""
    camera = next(o for o in objects if o.get("active") and "Camera" in o.get("components", {})
                  and o["name"] == "Main Camera")
    position = camera["position"]
    views = [o for o in objects if o.get("active") and "/Camera Angles/" in o["path"]]
    view = min(views, key=lambda o: math.dist(o["position"], position))
    if math.dist(view["position"], position) > 1e-3:
        sys.exit(f"steps.py: the camera at {position} is on no viewpoint")
    environment = view["path"].split("/")[0].removesuffix("(Clone)")
    found = [o for o in walk(json.load(open(f"{content}/Environments/{environment}.json"))["children"])
             if o.get("name") == view["name"]]
    pitch, yaw = (math.radians(a) for a in found[0]["transform"]["rotation"][:2])
    forward = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    right = (math.cos(yaw), 0.0, -math.sin(yaw))
    up = (math.sin(yaw) * math.sin(pitch), math.cos(pitch), math.cos(yaw) * math.sin(pitch))
    d = [w - c for w, c in zip(world, position)]
    x, y, z = (sum(a * b for a, b in zip(d, axis)) for axis in (right, up, forward))
    width, height = size
    f = 1 / math.tan(math.radians(camera["components"]["Camera"]["fieldOfView"]) / 2)
    return [width / 2 * (1 + f * height / width * x / z), height / 2 * (1 + f * y / z)]


def play_steps(menu_dump, level, dump_file, content, wait, camera_taps):
    dump = json.load(open(dump_file))
    objects = list(walk(dump["objects"]))
    active = [o for o in objects if o.get("active")]
    hotspot = next((o for o in active if o["name"] == "Hotspot" and "Shredder Machine" in o["path"]), None)
    tray = "Canvas/Safe Area/Scroll View/Content/"
    items = [o for o in active if o["path"].startswith(tray) and o["path"].count("/") == tray.count("/")]
    open_items = [o for o in items if not any(c["name"] == "Lock" and c.get("active") for c in o["children"])
                  and o.get("screen_rect")]
    canvas = next((o for o in active if o["path"] == "Canvas"), None)
    if not hotspot or not open_items or not canvas or not canvas.get("screen_rect"):
        sys.exit(f"steps.py: no machine hotspot, open tray item or canvas in {dump_file}")
    size = canvas["screen_rect"][2:]
    to = camera_screen_point(objects, content, size, hotspot["position"])

    def centre(o):
        x, y, w, h = o["screen_rect"]
        return [x + w / 2, y + h / 2]

    # The open item most nearly in line with the machine: the flick goes up the screen, not across.
    on_screen = [p for p in map(centre, open_items) if 0 < p[0] < size[0]]
    if not on_screen:
        sys.exit(f"steps.py: no open tray item on the screen in {dump_file}")
    start = min(on_screen, key=lambda p: abs(p[0] - to[0]))
    # Out of the tray to a point below the machine in three frames, then a flick straight up to
    # it in three more, a tenth of the screen's height a frame, released there.
    below = [to[0], to[1] - 0.3 * size[1]]

    def touch(phase, at):
        return {"touch": {"phase": phase, "x": round(at[0], 2), "y": round(at[1], 2)}}

    steps = level_steps(menu_dump, level) + [touch("began", start)]
    steps += [touch("moved", [a + (b - a) * i / 3 for a, b in zip(start, below)]) for i in (1, 2, 3)]
    steps += [touch("moved", [a + (b - a) * i / 3 for a, b in zip(below, to)]) for i in (1, 2, 3)]
    steps.append(touch("ended", to))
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
