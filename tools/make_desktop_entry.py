#!/usr/bin/env python3
"""Writes the installed desktop entry: the committed entry with its Name translated into every
language of content/languages.json, from the language files. Name is the catalogue key of the
game's title; the build runs this when the entry, the list or a language file changes:

    make_desktop_entry.py app/desktop/shredder.desktop content build/generated/shredder.desktop
"""

import json
import os
import re
import sys

import make_language_table

LOCALE = re.compile(r"^[a-z]{2,3}(_[A-Z]{2})?$")  # a desktop entry's locale: ll or ll_CC
TRANSLATED = ("Name", "GenericName", "Comment")  # the entry's keys of its catalogue texts


class EntryError(Exception):
    pass


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise EntryError("%s: %s" % (path, e))


def escape(value):
    """A value as a desktop entry string: backslash and control characters escaped."""
    return (value.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r"))


def languages(content):
    """(file, locale) of each listed language, the file names checked by the language table's reader."""
    path = os.path.join(content, "languages.json")
    result, seen = [], set()
    for i, language in enumerate(make_language_table.read_languages(path)):
        locale = language.get("locale")
        if not isinstance(locale, str) or not LOCALE.match(locale):
            raise EntryError("%s: $.languages[%d].locale: expected a locale name such as \"fr\" or \"zh_CN\"" % (path, i))
        if locale in seen:
            raise EntryError("%s: $.languages[%d].locale: \"%s\" is listed twice" % (path, i, locale))
        seen.add(locale)
        result.append((language["file"], locale))
    return result


def translations(content, file):
    path = os.path.join(content, "Localization", file)
    items = read_json(path).get("items")
    if not isinstance(items, list):
        raise EntryError("%s: $.items: expected an array" % path)
    table = {}
    for item in items:
        if isinstance(item, dict) and isinstance(item.get("key"), str) and isinstance(item.get("value"), str):
            table[item["key"]] = item["value"]
    return path, table


def translate(entry_text, entry_path, content):
    """The entry with a key[locale] line after each translated key, for every listed language."""
    lines = entry_text.splitlines()
    keys = {}
    for number, line in enumerate(lines, 1):
        name, _, value = line.partition("=")
        if "[" in name and name.split("[")[0] in TRANSLATED:
            raise EntryError("%s:%d: %s: translations are generated, not written" % (entry_path, number, name))
        if name in TRANSLATED:
            keys[name] = value
    if "Name" not in keys:
        raise EntryError("%s: no Name line" % entry_path)
    tables = [(locale,) + translations(content, file) for file, locale in languages(content) if locale != "en"]
    out = []
    for line in lines:
        out.append(line)
        name, _, key = line.partition("=")
        if name not in keys:
            continue
        for locale, path, table in tables:
            value = table.get(key)
            if not value:
                raise EntryError("%s: no translation of \"%s\" (the entry's %s)" % (path, key, name))
            out.append("%s[%s]=%s" % (name, locale, escape(value)))
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: make_desktop_entry.py ENTRY CONTENT_FOLDER OUTPUT")
    entry_path, content, output = argv[1:]
    try:
        with open(entry_path, encoding="utf-8") as f:
            text = translate(f.read(), entry_path, content)
    except (OSError, EntryError) as e:
        sys.exit("make_desktop_entry: %s" % e)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
