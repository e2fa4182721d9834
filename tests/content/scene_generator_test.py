#!/usr/bin/env python3
"""The scene generator's data: the level table read in order over its environments, the scene
wired to what the table names, and bad data stopped with its file and JSON path."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import game_data  # noqa: E402
import main_scene  # noqa: E402

COLOURS = {"walls": "#111111", "floor": "#222222", "accent": "#333333"}


def levels(*prices):
    return [{"price": p, "revolutionsPerMinute": 20 + p / 100} for p in prices]


SPIRAL = {"ring": {"innerRadius": 0.7, "outerRadius": 2.1}, "ball": {"radius": 0.28}}


def sources(levels_table, languages=None):
    return {
        "recipes/spiral.json": SPIRAL,
        "Helix/Themes/Dusk.json": {},
        "Helix/Themes/Dawn.json": {},
        "recipes/levels.json": levels_table,
        "recipes/environments.json": {"environments": [dict(COLOURS, name=n) for n in ("Room", "Yard", "Training")]},
        "languages.json": languages or {"languages": [{"file": "English", "name": "English"},
                                                      {"file": "German", "name": "Deutsch"}]},
    }


GOOD = {"tutorial": {"environment": "Training", "minLevel": 0, "maxLevel": 0},
        "environments": [{"environment": "Room", "levels": levels(0, 100, 200)},
                         {"environment": "Yard", "levels": levels(300)}]}


class GameData(unittest.TestCase):
    def load(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, data in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(data if isinstance(data, str) else json.dumps(data))
            try:
                return game_data.load(root), None
            except game_data.DataError as e:
                return None, str(e).replace(root + os.sep, "")

    def test_levels_are_numbered_in_order_over_their_environments(self):
        data, error = self.load(sources(GOOD))
        self.assertIsNone(error)
        self.assertEqual([(l.index, l.price, l.environment.name) for l in data.levels],
                         [(0, 0, "Room"), (1, 100, "Room"), (2, 200, "Room"), (3, 300, "Yard")])
        self.assertEqual(data.spiral.themes, ["Helix/Themes/Dawn.json", "Helix/Themes/Dusk.json"])
        self.assertEqual(data.languages, ["English", "Deutsch"])
        menu = [o for o in main_scene.build(data)["objects"] if o["name"] == "Menu"][0]["components"][0]["fields"]
        self.assertEqual(menu["environments"], [{"template": "Environments/Room"}, {"template": "Environments/Yard"}])
        self.assertEqual(menu["tutorialEnv"], {"template": "Environments/Training"})
        self.assertEqual(len(menu["levelButtons"]), 4)

    def test_bad_data_names_its_file_and_path(self):
        def with_level(level):
            return dict(GOOD, environments=[{"environment": "Room", "levels": [level]}])
        cases = [
            ("a price that is no integer", sources(with_level({"price": "x", "revolutionsPerMinute": 20})),
             "recipes/levels.json: $.environments[0].levels[0].price: expected an integer"),
            ("a missing speed", sources(with_level({"price": 5})),
             "recipes/levels.json: $.environments[0].levels[0].revolutionsPerMinute: expected a number"),
            ("an environment without a recipe",
             sources(dict(GOOD, environments=[{"environment": "Moon", "levels": levels(0)}])),
             "recipes/levels.json: $.environments[0].environment: no environment \"Moon\""),
            ("no levels", sources(dict(GOOD, environments=[])), "recipes/levels.json: no levels"),
            ("no tutorial", sources({"environments": GOOD["environments"]}),
             "recipes/levels.json: $.tutorial: expected an object"),
            ("a language without a name", sources(GOOD, {"languages": [{"file": "English"}]}),
             "languages.json: $.languages[0].name: expected a string"),
            ("not JSON", dict(sources(GOOD), **{"recipes/levels.json": "{"}), "recipes/levels.json: "),
            ("a ring without its outer radius",
             dict(sources(GOOD), **{"recipes/spiral.json": dict(SPIRAL, ring={"innerRadius": 0.7})}),
             "recipes/spiral.json: $.ring.outerRadius: expected a number"),
            ("no spiral theme", {k: v for k, v in sources(GOOD).items() if not k.startswith("Helix/")},
             "Helix/Themes: no theme files"),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                data, error = self.load(files)
                self.assertIsNone(data)
                self.assertTrue(error.startswith(expected), error)


class LanguageTable(unittest.TestCase):
    def run_tool(self, languages):
        with tempfile.TemporaryDirectory() as root:
            source, header = os.path.join(root, "languages.json"), os.path.join(root, "language_list.h")
            with open(source, "w", encoding="utf-8") as f:
                json.dump({"languages": languages}, f)
            run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_language_table.py"), source, header],
                                 capture_output=True, text=True)
            text = open(header, encoding="utf-8").read() if run.returncode == 0 else ""
            return run.returncode, run.stderr, text

    def test_the_header_lists_the_files_in_order_with_their_font_hints(self):
        code, _, text = self.run_tool([{"file": "English", "name": "English"},
                                       {"file": "Japanese", "name": "日本語", "fontLanguage": "ja"}])
        self.assertEqual(code, 0)
        self.assertIn('std::array<std::string_view, 2> kLanguageTable = {\n    "English",\n    "Japanese",\n};', text)
        self.assertIn('{"Japanese", "ja"},', text)

    def test_file_names_that_are_no_plain_names_are_refused(self):
        for name, languages, expected in [
            ("a path", [{"file": "../secrets", "name": "x"}], "$.languages[0].file"),
            ("a quote", [{"file": 'En"glish', "name": "x"}], "$.languages[0].file"),
            ("twice", [{"file": "English", "name": "a"}, {"file": "English", "name": "b"}], "listed twice"),
            ("a bad hint", [{"file": "Korean", "name": "x", "fontLanguage": "k o"}], "$.languages[0].fontLanguage"),
        ]:
            with self.subTest(name):
                code, error, _ = self.run_tool(languages)
                self.assertNotEqual(code, 0)
                self.assertIn(expected, error)


if __name__ == "__main__":
    unittest.main()
