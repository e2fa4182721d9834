#!/usr/bin/env python3
"""The module checks themselves: each rule caught in a small tree and graph, clean ones pass."""

import tempfile
import unittest
from pathlib import Path

import check_module_rules as rules


class IncludeRules(unittest.TestCase):
    def scan(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return rules.include_violations(root)

    def test_cases(self):
        cases = [
            ("engine includes a game folder", {"engine/core/a.h": '#include "menu/menu.h"\n'},
             ["engine/core/a.h:1: includes menu/menu.h"]),
            ("angle brackets and spaces", {"engine/ui/b.cpp": 'int x;\n  #  include <localization/x.h>\n'},
             ["engine/ui/b.cpp:2: includes localization/x.h"]),
            ("shredder includes the menu", {"shredder/c.cpp": '#include "menu/popup.h"\n'},
             ["shredder/c.cpp:1: includes menu/popup.h"]),
            ("allowed directions", {"engine/core/d.h": '#include "engine/core/e.h"\n#include <vector>\n',
                                    "shredder/f.cpp": '#include "foundation/app_data.h"\n',
                                    "menu/g.cpp": '#include "shredder/tutorial.h"\n'}, []),
            ("a folder merely named like a module", {"engine/core/h.h": '#include "menu_like/x.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.scan(files), expected)


class LinkRules(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("direct", "engine_core\tengine/core\tmenu\nmenu\tmenu\t\n", 1),
            ("through another library, wrapped",
             "engine_ui\tengine/ui\tengine_core;$<LINK_ONLY:helper>\nengine_core\tengine/core\t\n"
             "helper\ttools\tlocalization::@(abc)\nlocalization\tlocalization\t\n", 1),
            ("shredder to menu", "shredder_game\tshredder\tfoundation\nfoundation\tfoundation\tmenu\nmenu\tmenu\t\n", 1),
            ("one way", "menu\tmenu\tshredder_game\nshredder_game\tshredder\tengine_core\n"
                        "engine_core\tengine/core\tOpenSSL::Crypto\n", 0),
        ]
        for name, text, count in cases:
            with self.subTest(name):
                self.assertEqual(len(rules.link_violations(rules.read_graph(text))), count)

    def test_a_broken_graph_file_is_reported(self):
        with self.assertRaises(ValueError):
            rules.read_graph("only a name\n")


if __name__ == "__main__":
    unittest.main()
