"""The facts the scenes are built from, read from their single sources:

- content/recipes/levels.json: the level table (price and drum speed of each level, the
  environment that holds it) and the tutorial's environment;
- content/recipes/environments.json: each environment's colours;
- content/languages.json: the selectable languages in list order, each named in itself;
- content/recipes/spiral.json: the spiral tower's ring and ball sizes;
- content/Helix/Themes/: the spiral game's colour themes, one file each.

Bad data stops the generator with a message naming the file and the entry.
"""

import json
import os


class DataError(Exception):
    pass


class Level:
    def __init__(self, index, price, speed, environment):
        self.index = index
        self.price = price
        self.speed = speed  # drum revolutions per minute
        self.environment = environment


class Environment:
    def __init__(self, name, recipe):
        self.name = name
        self.template = "Environments/" + name
        self.walls = recipe["walls"]
        self.floor = recipe["floor"]
        self.accent = recipe["accent"]


class Spiral:
    def __init__(self, inner_radius, outer_radius, ball_radius, themes):
        self.ring_middle = (inner_radius + outer_radius) / 2.0  # where the ball bounces
        self.ball_radius = ball_radius
        self.themes = themes  # content paths of the theme files, name order


class GameData:
    def __init__(self, levels, environments, tutorial, languages, spiral):
        self.levels = levels              # [Level], index order
        self.environments = environments  # [Environment] holding levels, level order
        self.tutorial = tutorial          # Environment of the tutorial
        self.languages = languages        # names shown in the language list, list order
        self.spiral = spiral              # Spiral


def _read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise DataError("%s: %s" % (path, e))


_KINDS = {str: "a string", int: "an integer", list: "an array", dict: "an object", (int, float): "a number"}


def _member(data, key, kind, where):
    value = data.get(key) if isinstance(data, dict) else None
    if not isinstance(value, kind) or isinstance(value, bool):
        raise DataError("%s.%s: expected %s" % (where, key, _KINDS[kind]))
    return value


THEMES_FOLDER = "Helix/Themes"


def _themes(content_dir):
    folder = os.path.join(content_dir, THEMES_FOLDER)
    names = sorted(f for f in os.listdir(folder) if f.endswith(".json")) if os.path.isdir(folder) else []
    if not names:
        raise DataError("%s: no theme files" % folder)
    return ["%s/%s" % (THEMES_FOLDER, name) for name in names]


def load(content_dir):
    """Reads the sources under `content_dir` (the repository's content folder)."""
    levels_file = os.path.join(content_dir, "recipes", "levels.json")
    environments_file = os.path.join(content_dir, "recipes", "environments.json")
    languages_file = os.path.join(content_dir, "languages.json")
    spiral_file = os.path.join(content_dir, "recipes", "spiral.json")

    recipes = {}
    for i, env in enumerate(_member(_read(environments_file), "environments", list, environments_file + ": $")):
        recipes[_member(env, "name", str, "%s: $.environments[%d]" % (environments_file, i))] = env

    def environment(group, where):
        name = _member(group, "environment", str, where)
        if name not in recipes:
            raise DataError("%s.environment: no environment \"%s\" in %s" % (where, name, environments_file))
        return Environment(name, recipes[name])

    table = _read(levels_file)
    levels, environments = [], []
    for k, group in enumerate(_member(table, "environments", list, levels_file + ": $")):
        where = "%s: $.environments[%d]" % (levels_file, k)
        env = environment(group, where)
        environments.append(env)
        for j, level in enumerate(_member(group, "levels", list, where)):
            at = "%s.levels[%d]" % (where, j)
            levels.append(Level(len(levels), _member(level, "price", int, at),
                                _member(level, "revolutionsPerMinute", (int, float), at), env))
    if not levels:
        raise DataError("%s: no levels" % levels_file)
    tutorial = environment(_member(table, "tutorial", dict, levels_file + ": $"), levels_file + ": $.tutorial")

    languages = []
    for i, language in enumerate(_member(_read(languages_file), "languages", list, languages_file + ": $")):
        languages.append(_member(language, "name", str, "%s: $.languages[%d]" % (languages_file, i)))

    spiral = _read(spiral_file)
    ring = _member(spiral, "ring", dict, spiral_file + ": $")
    ball = _member(spiral, "ball", dict, spiral_file + ": $")
    spiral = Spiral(_member(ring, "innerRadius", (int, float), spiral_file + ": $.ring"),
                    _member(ring, "outerRadius", (int, float), spiral_file + ": $.ring"),
                    _member(ball, "radius", (int, float), spiral_file + ": $.ball"),
                    _themes(content_dir))
    return GameData(levels, environments, tutorial, languages, spiral)
