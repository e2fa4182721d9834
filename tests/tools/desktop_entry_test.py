#!/usr/bin/env python3
"""The installed desktop entry: its title in every listed language from the language files, the
committed entry's other lines kept, and bad data stopped with the file that holds it."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "make_desktop_entry.py")
ENTRY = "[Desktop Entry]\nType=Application\nName=Shredder\nExec=shredder\nIcon=shredder\n"


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def language(file, locale, title):
    return {"file": file, "locale": locale, "name": file}, {"items": [{"key": "Shredder", "value": title}]}


class DesktopEntry(unittest.TestCase):
    def run_tool(self, languages, entry=ENTRY):
        """languages: (list entry, language file or None) pairs; returns exit code, stderr, entry text."""
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "content", "Localization"))
            with open(os.path.join(root, "content", "languages.json"), "w", encoding="utf-8") as f:
                json.dump({"languages": [listed for listed, _ in languages]}, f)
            for listed, table in languages:
                if table is not None:
                    with open(os.path.join(root, "content", "Localization", listed["file"]), "w", encoding="utf-8") as f:
                        json.dump(table, f, ensure_ascii=False)
            with open(os.path.join(root, "in.desktop"), "w", encoding="utf-8") as f:
                f.write(entry)
            out = os.path.join(root, "out", "shredder.desktop")
            run = subprocess.run([sys.executable, "-B", TOOL, os.path.join(root, "in.desktop"),
                                  os.path.join(root, "content"), out], capture_output=True, text=True)
            text = read(out) if run.returncode == 0 else ""
            return run.returncode, run.stderr.replace(root + os.sep, ""), text

    def test_the_title_follows_name_in_list_order_and_english_stays_the_plain_name(self):
        code, error, text = self.run_tool([language("English", "en", "Shredder"),
                                           language("French", "fr", "Broyeur"),
                                           language("Chinese_Traditional", "zh_TW", "粉碎機"),
                                           language("Odd", "la", "back\\slash\nnew line")])
        self.assertEqual(code, 0, error)
        self.assertEqual(text, "[Desktop Entry]\nType=Application\nName=Shredder\nName[fr]=Broyeur\n"
                               "Name[zh_TW]=粉碎機\nName[la]=back\\\\slash\\nnew line\nExec=shredder\nIcon=shredder\n")

    def test_bad_data_stops_the_build_naming_its_file(self):
        english = language("English", "en", "Shredder")
        for name, languages, entry, expected in [
            ("no translation", [english, language("French", "fr", "")], ENTRY,
             'content/Localization/French: no translation of "Shredder"'),
            ("no language file", [english, (language("French", "fr", "x")[0], None)], ENTRY,
             "content/Localization/French"),
            ("no locale", [english, ({"file": "French", "name": "x"}, language("French", "fr", "x")[1])], ENTRY,
             "content/languages.json: $.languages[1].locale"),
            ("a locale twice", [english, language("French", "fr", "a"), language("Breton", "fr", "b")], ENTRY,
             '$.languages[2].locale: "fr" is listed twice'),
            ("a path for a file", [english, language("../French", "fr", "x")], ENTRY, "$.languages[1].file"),
            ("a written translation", [english], ENTRY + "Name[fr]=Broyeur\n", "in.desktop:6: Name[fr]"),
            ("no name", [english], "[Desktop Entry]\nType=Application\n", "in.desktop: no Name line"),
        ]:
            with self.subTest(name):
                code, error, _ = self.run_tool(languages, entry)
                self.assertNotEqual(code, 0)
                self.assertIn(expected, error)

    def test_the_committed_entry_has_the_title_in_every_language_of_the_game(self):
        with tempfile.TemporaryDirectory() as root:
            out = os.path.join(root, "shredder.desktop")
            run = subprocess.run([sys.executable, "-B", TOOL, os.path.join(ROOT, "app", "desktop", "shredder.desktop"),
                                  os.path.join(ROOT, "content"), out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            lines = read(out).splitlines()
        with open(os.path.join(ROOT, "content", "languages.json"), encoding="utf-8") as f:
            locales = [entry["locale"] for entry in json.load(f)["languages"] if entry["locale"] != "en"]
        self.assertEqual([line.split("]")[0][len("Name["):] for line in lines if line.startswith("Name[")], locales)
        self.assertIn("Name=Shredder", lines)


if __name__ == "__main__":
    unittest.main()
