#!/usr/bin/env python3
"""Checks that the modules depend on each other one way only.

The same rules are read two ways: from the #include lines of the source folders, and from the
link graph of the build's targets (written at configure time, one target per line:
name TAB folder TAB link items separated by ";").

    check_module_rules.py includes SOURCE_ROOT
    check_module_rules.py links SOURCE_ROOT LINK_GRAPH

Each prints one line per broken rule and exits with 1 when there is any.
"""

import re
import sys
from pathlib import Path

GAME_FOLDERS = ("game", "foundation", "shredder", "menu", "spiral", "localization", "backend")

# (folder, folders it must never depend on)
RULES = (
    ("engine", GAME_FOLDERS),
    ("shredder", ("menu",)),
)

SOURCE_SUFFIXES = {".h", ".hpp", ".inl", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def inside(path, folder):
    """True when the slash-separated path lies in the folder (or is the folder)."""
    return path == folder or path.startswith(folder + "/")


def forbidden_for(folder):
    """The folders that code in `folder` must not depend on."""
    banned = set()
    for owner, targets in RULES:
        if inside(folder, owner):
            banned.update(targets)
    return banned


def include_violations(root):
    root = Path(root)
    problems = []
    for owner, _ in RULES:
        base = root / owner
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            banned = forbidden_for(relative)
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                if included.split("/", 1)[0] in banned:
                    problems.append(f"{relative}:{number}: includes {included}")
    return problems


def read_graph(text):
    """{target: (folder, [linked names])} from the configure-time graph file."""
    graph = {}
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            continue
        parts = line.split("\t")
        if len(parts) != 3:
            raise ValueError(f"line {number}: expected name, folder and links separated by tabs")
        name, folder, links = parts
        # Items may be wrapped in generator expressions ($<LINK_ONLY:x>) or carry a directory
        # marker (x::@(id)); every word that names a target counts.
        words = re.findall(r"[A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*", links)
        graph[name] = (folder, words)
    for name, (folder, words) in graph.items():
        graph[name] = (folder, [w for w in words if w in graph and w != name])
    return graph


def link_violations(graph):
    problems = []
    for name in sorted(graph):
        folder, _ = graph[name]
        banned = forbidden_for(folder)
        if not banned:
            continue
        # Breadth first, remembering the way each target was reached.
        way = {name: [name]}
        queue = [name]
        while queue:
            current = queue.pop(0)
            for linked in graph[current][1]:
                if linked in way:
                    continue
                way[linked] = way[current] + [linked]
                queue.append(linked)
        for reached, path in sorted(way.items()):
            target_folder = graph[reached][0]
            if reached != name and any(inside(target_folder, b) for b in banned):
                problems.append(f"{name} ({folder}) links {reached} ({target_folder}): {' -> '.join(path)}")
    return problems


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "includes":
        problems = include_violations(arguments[1])
    elif len(arguments) == 3 and arguments[0] == "links":
        text = Path(arguments[2]).read_text(encoding="utf-8")
        problems = link_violations(read_graph(text))
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} module rule(s) broken; see {Path(__file__).name} for the rules", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
