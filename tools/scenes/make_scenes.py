#!/usr/bin/env python3
"""Writes the generated scenes into the build's content folder; the build runs it whenever one
of this folder's files or one of the data sources (game_data.py) changes:

    make_scenes.py --content content --shipped scenes --out build/content/scenes

Each scene is a module with build(data) -> scene, listed in SCENES; see scenes/README.md.
"""

import argparse
import json
import os
import sys

import consent_scene
import crash_scene
import game_data
import gyrelle_scene
import main_scene
import scene_kit

# Scene name -> builder. The scene "<name>" is written to <out>/<name>.json.
SCENES = {
    "Consent": consent_scene.build,
    "Main": main_scene.build,
    "CrashScene": crash_scene.build,
    "Gyrelle": gyrelle_scene.build,
}


def write(path, scene):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", required=True, help="the repository's content folder (the data sources)")
    parser.add_argument("--shipped", required=True, help="the folder of scene files kept in the repository")
    parser.add_argument("--out", required=True, help="the build's scene folder")
    args = parser.parse_args()
    try:
        data = game_data.load(args.content)
    except game_data.DataError as e:
        sys.exit("make_scenes: %s" % e)
    clashes = [name for name in SCENES if os.path.exists(os.path.join(args.shipped, name + ".json"))]
    if clashes:
        sys.exit("make_scenes: %s generated, but also kept in %s" % (", ".join(clashes), args.shipped))
    os.makedirs(args.out, exist_ok=True)
    for name, build in SCENES.items():
        scene_kit.reset_ids()
        write(os.path.join(args.out, name + ".json"), build(data))
    print("make_scenes: %s; %d levels over %d environments, %d languages"
          % (", ".join(SCENES), len(data.levels), len(data.environments), len(data.languages)))


if __name__ == "__main__":
    main()
