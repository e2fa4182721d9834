#!/usr/bin/env python3
"""Writes the consent scene, "Main" and "CrashScene" into scenes/.

The scenes are plain scene files (engine/core/scene_builder.h); this script is how they are
authored: the level table, the 3 x 7 grid of level tiles with their pictures, the menu, the
play screen, the settings panel, the dialogs and the wiring of every control. Run it from the
repository root after changing it and commit the scene files it writes:

    python3 menu/scenes/make_scenes.py

Layout: a screen-space canvas with a 1080 x 1920 reference resolution matched half by width and
half by height, so the UI keeps its proportions on phone screens; everything that must stay
clear of notches and rounded corners lies inside the "Safe Area" rectangle.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "scenes")

# ---- level table ---------------------------------------------------------------------------
# Items pay about 15 coins (5 to 30); a player who keeps throwing shreds some 10 to 18 items a
# minute (150 to 270 coins), more with the faster drums of later levels, so each price below
# costs a few minutes of play, from about two minutes for level 2 to seven or more for level 20.
# Level 1 is free and always open.
LEVEL_COUNT = 20


def level_price(i):
    if i == 0:
        return 0
    return int(round((300 + 50 * i + 1.2 * i * i) / 10.0)) * 10


def level_speed(i):
    # Drum speed in revolutions per minute, rising with the level.
    return 20 + 2.5 * i


ENVIRONMENTS = ["Environments/Environment%d" % k for k in range(1, 6)]
TUTORIAL_ENVIRONMENT = "Environments/Tutorial"

# Colours of the level pictures, per environment (walls, floor, accent), from the environment
# recipes; the machine takes the level's palette colour (the "_ShredderColor" index).
PICTURE_COLOURS = [
    ("#E7D3B8", "#8A6A52", "#E07A3F"),
    ("#F4F1EA", "#B9C4C9", "#3C8D7F"),
    ("#FCE9C8", "#6C8FC7", "#F25C7A"),
    ("#CBD2DC", "#4B5361", "#F2B134"),
    ("#A8896B", "#6F5A45", "#5E7F3A"),
]
LEVEL_PALETTE = ["#F2544D", "#FC9E33", "#FAD640", "#8CD14D", "#38B885", "#33BDD1",
                 "#458CEB", "#7366E6", "#B36BE0", "#ED6BB3", "#99735A", "#9EADBD"]

# The language list in the order of the language table, each language named in itself.
LANGUAGES = [
    "English", "Afrikaans", "Shqip", "አማርኛ", "العربية", "Հայերեն", "Azərbaycan", "Беларуская",
    "Bosanski", "Български", "Català", "简体中文", "繁體中文", "Hrvatski", "Čeština", "Dansk",
    "Nederlands", "Esperanto", "Eesti", "Suomi", "Français", "Galego", "ქართული", "Deutsch",
    "Ελληνικά", "ગુજરાતી", "Hausa", "ʻŌlelo Hawaiʻi", "עברית", "हिन्दी", "Magyar", "Íslenska",
    "Igbo", "Bahasa Indonesia", "Gaeilge", "Italiano", "日本語", "ಕನ್ನಡ", "Қазақ тілі", "ខ្មែរ",
    "한국어", "Кыргызча", "ລາວ", "Latviešu", "Lietuvių", "Lëtzebuergesch", "Македонски",
    "Malagasy", "Bahasa Melayu", "മലയാളം", "Malti", "मराठी", "Монгол", "မြန်မာ", "नेपाली",
    "Norsk", "پښتو", "فارسی", "Polski", "Português", "ਪੰਜਾਬੀ", "Română", "Русский", "Gàidhlig",
    "Српски", "chiShona", "සිංහල", "Slovenčina", "Slovenščina", "Soomaali", "Español",
    "Kiswahili", "Svenska", "Тоҷикӣ", "தமிழ்", "తెలుగు", "ไทย", "Türkçe", "Українська", "اردو",
    "Oʻzbekcha", "Tiếng Việt", "Cymraeg", "ייִדיש", "Yorùbá", "isiZulu",
]
assert len(LANGUAGES) == 86

TERMS_OF_SERVICE_URL = "https://www.velmora-games.example/terms-of-service"

# ---- look ----------------------------------------------------------------------------------
INK = "#22324A"
NIGHT = "#1B2638"
PAPER = "#F7F3EC"
WHITE = "#FFFFFF"
GOLD = "#F4B93A"
GOLD_DARK = "#C98A17"
GREEN = "#3DAA5C"
BLUE = "#3F7FC1"
GREY = "#8A94A6"
PURPLE = "#7B5BD6"
CORAL = "#E8624A"


def rounded(radius, size=128):
    return "generated:rounded?radius=%d&size=%d" % (radius, size)


CIRCLE = rounded(64, 128)


# ---- building blocks -----------------------------------------------------------------------
def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), rid=None):
    if anchor_max is None:
        anchor_max = anchor_min
    c = {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}
    if rid:
        c["id"] = rid
    return c


def stretch(left=0, bottom=0, right=0, top=0, rid=None):
    """A rectangle filling its parent less the given insets."""
    return rect((0, 0), (1, 1), ((left - right) / 2.0, (bottom - top) / 2.0), (-(left + right), -(bottom + top)),
                rid=rid)


def image(color, sprite=None, sliced=True, raycast=False, cid=None, enabled=True):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
        f["type"] = 1 if sliced else 0
    c = {"type": "Image", "fields": f}
    if cid:
        c["id"] = cid
    if not enabled:
        c["enabled"] = False
    return c


def text(value, size, color=INK, align=4, overflow=0, cid=None, spacing=1):
    c = {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                                     "horizontalOverflow": overflow, "lineSpacing": spacing,
                                     "raycastTarget": False}}
    if cid:
        c["id"] = cid
    return c


def localized(key, extra="", cid=None):
    c = {"type": "LocalizedText", "fields": {"key": key}}
    if extra:
        c["fields"]["extraText"] = extra
    if cid:
        c["id"] = cid
    return c


def number():
    return {"type": "LocalizedNumber"}


def obj(name, components, children=None, oid=None, active=True, comment=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if comment:
        o["comment"] = comment
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


_ids = [0]


def fresh_id(name):
    _ids[0] += 1
    return "%s-%d" % (name.replace(" ", ""), _ids[0])


def call(target, component, operation, argument=None):
    c = {"target": {"ref": target}, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def label(name, key, size, color=WHITE, placement=None, align=4, oid=None, spacing=1):
    return obj(name, [placement or stretch(), text(key, size, color, align, spacing=spacing), localized(key)], oid=oid)


def button(name, key, placement, color, calls, oid=None, label_color=WHITE, size=50, label_id=None, children=None,
           radius=40, active=True):
    """A rounded button with a localized label; `calls` are its onClick connections."""
    image_id = oid + "-image" if oid else fresh_id(name)
    kids = [label("Label", key, size, label_color, stretch(16, 0, 16, 0), oid=label_id)] if key else []
    kids += children or []
    return obj(name, [placement, image(color, rounded(radius), raycast=True, cid=image_id),
                      {"type": "Button", "fields": {"targetGraphic": {"ref": image_id}, "onClick": calls}}],
               kids, oid=oid, active=active)


def coin_icon(placement):
    return obj("Coin", [placement, image(GOLD_DARK, CIRCLE, sliced=False)], [
        obj("Face", [stretch(7, 7, 7, 7), image(GOLD, CIRCLE, sliced=False)]),
        obj("Shine", [rect((0.5, 0.5), pos=(-6, 7), size=(16, 16)), image("#FFE7A6", CIRCLE, sliced=False)]),
    ])


def lock_icon(placement, color=WHITE):
    return obj("Lock Icon", [placement], [
        obj("Shackle", [rect((0.5, 1), pos=(0, 0), size=(44, 54), pivot=(0.5, 1)),
                        {"type": "Image", "fields": {"color": color, "raycastTarget": False, "sprite": rounded(22, 44),
                                                     "type": 1, "fillCenter": False, "pixelsPerUnitMultiplier": 2.4}}]),
        obj("Body", [rect((0.5, 0), pos=(0, 0), size=(64, 52), pivot=(0.5, 0)), image(color, rounded(12, 48))], [
            obj("Keyhole", [rect((0.5, 0.5), pos=(0, 4), size=(14, 22)), image(NIGHT, rounded(7, 28))]),
        ]),
    ])


# ---- level tiles ---------------------------------------------------------------------------
TILE_W, TILE_H = 300, 380
PICTURE_H = 238  # inside a 12-unit frame at the top of the tile
COLUMNS = 3
STEP_X, STEP_Y = 340, 420
GRID_TOP = 40


def level_picture(i):
    """A flat drawing of the level's room and machine. The top 120 units stay clear of the
    tile's cover once the level is open, so the machine's hopper and the item above it sit there."""
    walls, floor, accent = PICTURE_COLOURS[i // 4]
    colour = LEVEL_PALETTE[i % len(LEVEL_PALETTE)]

    def at(name, x, y, w, h, color, sprite=None, sliced=True, children=None):
        # x from the picture's centre, y from its bottom, of the element's lower centre.
        return obj(name, [rect((0.5, 0), pos=(x, y), size=(w, h), pivot=(0.5, 0)), image(color, sprite, sliced)],
                   children)

    return [
        obj("Floor", [rect((0, 0), (1, 0), (0, 0), (0, 124), (0.5, 0)), image(floor, rounded(24, 64))]),
        at("Skirting", 0, 118, 276, 8, "#00000022"),
        at("Window", -84, 150, 64, 58, "#FFFFFF66", rounded(8, 32)),
        at("Machine", 0, 70, 138, 118, colour, rounded(16, 64), children=[
            obj("Stripe", [rect((0, 0), (1, 0), (0, 16), (-28, 10), (0.5, 0)), image("#F2C230")]),
        ]),
        at("Slot", 0, 150, 108, 34, "#2E3035", rounded(8, 24)),
        at("Drum Left", -24, 152, 34, 34, "#8D939B", CIRCLE, False),
        at("Drum Right", 24, 152, 34, 34, "#8D939B", CIRCLE, False),
        at("Hopper", 0, 182, 164, 16, "#2E3035", rounded(6, 16)),
        at("Item", 30, 198, 34, 34, accent, rounded(9, 36)),
        at("Chip A", -22, 212, 12, 12, accent, rounded(4, 16)),
        at("Chip B", 62, 222, 9, 9, accent, rounded(3, 12)),
    ], walls


def level_tile(i, menu_id):
    tid = "level%d" % i
    column, row = i % COLUMNS, i // COLUMNS
    x = (column - (COLUMNS - 1) / 2.0) * STEP_X
    y = -GRID_TOP - row * STEP_Y
    picture_children, walls = level_picture(i)
    ids = {k: "%s-%s" % (tid, k) for k in ("image", "cover", "mask", "lock", "price", "halo", "picture", "number",
                                            "coins", "rpm")}
    picture_area = obj("Picture Area", [rect((0, 1), (1, 1), (0, -12), (-24, PICTURE_H), (0.5, 1))], [
        obj("Picture", [stretch(), image(walls, rounded(24, 64), cid=ids["picture"])], picture_children),
        obj("Cover", [stretch(rid=ids["cover"]), image("#141C2BB8", rounded(24, 64))], [
            obj("Glow", [stretch(), image("#F4B93A5C", rounded(24, 64), cid=ids["mask"], enabled=False)]),
            obj("Number", [rect((0, 0), (1, 0), (0, 10), (0, 96), (0.5, 0)),
                           text(str(i + 1), 84, WHITE, cid=ids["number"]), number()]),
            obj("Lock", [rect((0.5, 1), pos=(0, -16), size=(70, 100), pivot=(0.5, 1))],
                [lock_icon(stretch())], oid=ids["lock"]),
        ]),
    ])
    speed_row = obj("Speed", [rect((0, 0), (1, 0), (0, 64), (-40, 50), (0.5, 0))], [
        obj("Caption", [stretch(0, 0, 120, 0), text("Speed", 34, GREY, 3), localized("Speed")]),
        obj("Value", [rect((1, 0), (1, 1), (0, 0), (120, 0), (1, 0.5)),
                      text("%g" % level_speed(i), 38, INK, 5, cid=ids["rpm"]), number()]),
    ])
    price_row = obj("Price", [rect((0, 0), (1, 0), (0, 12), (-40, 50), (0.5, 0))], [
        coin_icon(rect((0, 0.5), pos=(0, 0), size=(44, 44), pivot=(0, 0.5))),
        obj("Coins", [stretch(56, 0, 0, 0), text(str(level_price(i)), 40, INK, 3, cid=ids["coins"]), number()]),
    ], oid=ids["price"])
    halo = obj("Halo", [stretch(-8, -8, -8, -8)], [
        obj("Ring", [stretch(), {"type": "Image", "fields": {
            "color": GOLD, "raycastTarget": False, "sprite": rounded(44, 96), "type": 1, "fillCenter": False,
            "pixelsPerUnitMultiplier": 3.2}}]),
        button("Unlock", "Unlock", rect((0.5, 1), pos=(0, -48), size=(220, 92), pivot=(0.5, 1)), GOLD,
               [call(menu_id, "Menu", "ActivateLevel", -1)], oid=tid + "-unlock", label_color=NIGHT, size=44,
               radius=46),
    ], oid=ids["halo"])
    tile = obj("Level %d" % (i + 1), [
        rect((0.5, 1), pos=(x, y), size=(TILE_W, TILE_H), pivot=(0.5, 1)),
        image(WHITE, rounded(32), raycast=True, cid=ids["image"]),
        {"type": "Button", "fields": {"targetGraphic": {"ref": ids["image"]}, "disabledColor": "#C3CCDA",
                                      "onClick": [call(menu_id, "Menu", "LoadShredder", -1)]}},
        {"type": "LevelButton", "id": tid, "fields": {
            "sprite": rounded(24, 64), "coinsRequired": level_price(i), "levelIndex": i,
            "revolutionsPerMinute": level_speed(i), "button": {"ref": tid + "-button"},
            "lockRect": {"ref": ids["cover"]}, "lockMask": {"ref": ids["mask"]}, "lockButton": {"ref": ids["lock"]},
            "price": {"ref": ids["price"]}, "halo": {"ref": ids["halo"]}, "image": {"ref": ids["picture"]},
            "levelText": {"ref": ids["number"]}, "coinsText": {"ref": ids["coins"]},
            "revolutionsPerMinuteText": {"ref": ids["rpm"]}}},
    ], [picture_area, speed_row, price_row, halo])
    tile["components"][2]["id"] = tid + "-button"
    return tile


# ---- shared pieces -------------------------------------------------------------------------
def camera(color):
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -10], "rotation": [15, 0, 0]},
            "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": color,
                                                          "fieldOfView": 60, "nearClipPlane": 0.3,
                                                          "farClipPlane": 200}}]}


def localization(dropdown=None):
    fields = {"dropdown": {"ref": dropdown}} if dropdown else {}
    return obj("Localization", [{"type": "LocalizationManager", "fields": fields}],
               comment="First, so that every label finds the language manager when it wakes; the first manager "
                       "survives scene changes and later copies go at the end of their first frame.")


def canvas(children):
    return obj("Canvas", [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 1, "planeDistance": 5}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 0.5}},
    ], children)


def overlay_canvas(name, children):
    """A screen-overlay canvas: drawn after the scene and the camera canvas's 3D tray items."""
    return obj(name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 0.5}},
    ], children)


def safe_area(children):
    return obj("Safe Area", [stretch(), {"type": "SafeAreaHandler"}], children)


def backdrop_circles(color):
    """Soft decorative discs behind the menu's content."""
    return [
        obj("Disc A", [rect((0, 1), pos=(-120, 120), size=(620, 620)), image(color, CIRCLE, sliced=False)]),
        obj("Disc B", [rect((1, 0.55), pos=(160, 0), size=(520, 520)), image(color, CIRCLE, sliced=False)]),
        obj("Disc C", [rect((0, 0), pos=(60, 160), size=(360, 360)), image(color, CIRCLE, sliced=False)]),
    ]


def write(name, scene):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- consent scene -------------------------------------------------------------------------
def consent_scene():
    card = obj("Card", [rect((0.5, 0.5), pos=(0, 0), size=(900, 1060)), image(PAPER, rounded(48), raycast=True)], [
        obj("Badge", [rect((0.5, 1), pos=(0, -70), size=(200, 200), pivot=(0.5, 1)), image(GOLD, CIRCLE, False)], [
            obj("Document", [rect((0.5, 0.5), pos=(0, 0), size=(96, 120)), image(WHITE, rounded(12, 48))], [
                obj("Line 1", [rect((0.5, 1), pos=(0, -28), size=(60, 10), pivot=(0.5, 1)), image("#C9CED8")]),
                obj("Line 2", [rect((0.5, 1), pos=(0, -50), size=(60, 10), pivot=(0.5, 1)), image("#C9CED8")]),
                obj("Line 3", [rect((0.5, 1), pos=(-10, -72), size=(40, 10), pivot=(0.5, 1)), image("#C9CED8")]),
            ]),
        ]),
        label("Title", "Before you play", 76, INK, rect((0, 1), (1, 1), (0, -300), (-80, 110), (0.5, 1))),
        label("Text", "Please read and accept our Terms of Service to start playing.", 48, "#4A5870",
              rect((0, 1), (1, 1), (0, -430), (-120, 260), (0.5, 1))),
        button("Accept", "Accept", rect((0.5, 0), pos=(0, 200), size=(640, 130), pivot=(0.5, 0)), GREEN,
               [call("consent", "GDPRCompliance", "acceptClicked")], size=56, radius=60),
        button("Terms", "Terms of Service", rect((0.5, 0), pos=(0, 60), size=(640, 110), pivot=(0.5, 0)), "#E6E1D8",
               [call("consent", "GDPRCompliance", "termsAndServiceClicked")], label_color=BLUE, size=46, radius=55),
    ])
    return {"objects": [
        localization(),
        camera(INK),
        obj("EventSystem", [{"type": "EventSystem"}]),
        obj("Consent", [{"type": "GDPRCompliance", "fields": {"termsOfServiceUrl": TERMS_OF_SERVICE_URL}}], oid="consent",
            comment="Forwards to \"Main\" when the player has accepted before; the terms address is a setting of "
                    "the build."),
        canvas([
            obj("Background", [stretch(), image(INK, raycast=True)], backdrop_circles("#2A3D59")),
            safe_area([
                label("Game Title", "Shredder", 120, WHITE, rect((0, 1), (1, 1), (0, -110), (0, 160), (0.5, 1))),
                card,
            ]),
        ]),
    ]}


# ---- crash scene ---------------------------------------------------------------------------
def crash_scene():
    return {"objects": [
        localization(),
        camera(NIGHT),
        canvas([
            obj("Background", [stretch(), image(NIGHT)], backdrop_circles("#222F45")),
            safe_area([
                obj("Sign", [rect((0.5, 0.5), pos=(0, 260), size=(220, 220)), image(CORAL, CIRCLE, False)], [
                    obj("Bar", [rect((0.5, 0.5), pos=(0, 20), size=(34, 100)), image(WHITE, rounded(16, 32))]),
                    obj("Dot", [rect((0.5, 0.5), pos=(0, -58), size=(36, 36)), image(WHITE, CIRCLE, False)]),
                ]),
                label("Message", "This version of the game is no longer available.\nPlease update to the latest version.",
                      52, WHITE, rect((0.5, 0.5), pos=(0, -60), size=(900, 300))),
            ]),
        ]),
    ], }


# ---- main scene ----------------------------------------------------------------------------
def sound_manager():
    def clips(kind):
        return {"clips": ["sounds/break_%s_%d.wav" % (kind, n) for n in range(1, 5)]}

    def source(name, sid, clip=None, loop=False, volume=1.0):
        f = {"volume": volume, "loop": loop, "playOnAwake": False}
        if clip:
            f["clip"] = clip
        return obj(name, [{"type": "AudioSource", "id": sid, "fields": f}])

    return obj("Sound", [{"type": "AudioManager", "fields": {
        "shredderSource": {"ref": "shredderSource"}, "soundsSource": {"ref": "soundsSource"},
        "hitSource": {"ref": "hitSource"},
        "sounds": [clips("plastic"), clips("metal"), clips("glass"), clips("wood")],
        "clickSound": "sounds/tray_click.wav", "maxCount": 4, "disabledMarker": {"ref": "soundOff"}}}], [
        source("Shredder Source", "shredderSource", "sounds/machine_loop.wav", loop=True, volume=1),
        source("Sounds Source", "soundsSource"),
        source("Hit Source", "hitSource", volume=0.6),
    ], oid="sound")


def top_bar():
    return obj("Top Bar", [rect((0, 1), (1, 1), (0, -30), (0, 110), (0.5, 1))], [
        obj("Coins", [rect((0.5, 0.5), pos=(0, 0), size=(300, 100)), image("#1B2638B3", rounded(50), raycast=False)], [
            coin_icon(rect((0, 0.5), pos=(22, 0), size=(64, 64), pivot=(0, 0.5))),
            obj("Value", [stretch(100, 0, 24, 0), text("0", 56, WHITE, 3), number()], oid="coinsValue"),
        ]),
    ])


def menu_screen():
    tiles = [level_tile(i, "menu") for i in range(LEVEL_COUNT)]
    rows = (LEVEL_COUNT + COLUMNS - 1) // COLUMNS
    content_height = GRID_TOP * 2 + (rows - 1) * STEP_Y + TILE_H
    grid = obj("Scroll View Levels", [
        stretch(0, 210, 0, 330),
        image("#00000000", raycast=True),
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": {"ref": "levelsContent"}, "horizontal": False, "vertical": True,
                                          "movementType": 1, "elasticity": 0.1, "inertia": True,
                                          "decelerationRate": 0.135}},
    ], [obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, content_height), (0.5, 1), rid="levelsContent")], tiles)])
    bottom = obj("Bottom Bar", [rect((0, 0), (1, 0), (0, 100), (0, 200), (0.5, 0.5)),
                                {"type": "PhysicalSizeUI", "fields": {"dimension": 3, "frameDelay": 1}}], [
        button("Settings Button", "Settings", rect((0.5, 0.5), pos=(-250, 0), size=(360, 130)), "#3A4C6B",
               [call("menu", "Menu", "ToggleSettings")], size=48, radius=60),
        button("Spiral Button", "Spindrel", rect((0.5, 0.5), pos=(200, 0), size=(460, 130)), PURPLE, [],
               oid="spiralButton", size=54, radius=60, children=[
                   obj("Swirl", [rect((0, 0.5), pos=(34, 0), size=(70, 70), pivot=(0, 0.5)),
                                 image("#FFFFFF55", CIRCLE, False)], [
                       obj("Inner", [stretch(16, 16, 16, 16), image(PURPLE, CIRCLE, False)]),
                       obj("Ball", [rect((0.5, 1), pos=(0, 8), size=(24, 24), pivot=(0.5, 1)),
                                    image(GOLD, CIRCLE, False)]),
                   ])]),
    ])
    title = obj("Title", [rect((0, 1), (1, 1), (0, -165), (0, 150), (0.5, 1))], [
        label("Shadow", "Shredder", 124, "#0000004D", rect((0, 0), (1, 1), (4, -6), (0, 0))),
        label("Text", "Shredder", 124, WHITE, stretch()),
    ])
    return obj("Menu Screen", [stretch()], [title, grid, bottom], oid="menuScreen")


def play_screen():
    return obj("Play Screen", [stretch()], [
        button("Back Button", "Back", rect((0, 1), pos=(30, -30), size=(230, 110), pivot=(0, 1)), "#1B2638D9",
               [call("menu", "Menu", "DestroyEnvironment")], oid="backButton", size=46, radius=55),
        button("Camera Button", "Change view", rect((1, 1), pos=(-30, -30), size=(300, 110), pivot=(1, 1)),
               "#1B2638D9", [call("menu", "Menu", "CycleCamera")], oid="camButton", size=42, radius=55),
    ], oid="playScreen", active=False)


def settings_panel():
    dropdown = obj("Language List", [
        rect((0.5, 1), pos=(0, -330), size=(760, 110), pivot=(0.5, 1)),
        image(WHITE, rounded(40), raycast=True, cid="dropdownImage"),
        {"type": "Dropdown", "id": "languageDropdown", "fields": {
            "captionText": {"ref": "dropdownCaption"}, "targetGraphic": {"ref": "dropdownImage"},
            "options": [{"text": name} for name in LANGUAGES], "itemHeight": 96, "listHeight": 960,
            "itemFontSize": 44, "listSprite": rounded(32), "selectedItemColor": "#FFE7A6",
            "itemTextColor": INK}},
    ], [
        obj("Caption", [stretch(40, 0, 100, 0), text("English", 48, INK, 3, cid="dropdownCaption")]),
        obj("Arrow", [rect((1, 0.5), pos=(-40, 0), size=(34, 34), pivot=(1, 0.5)), image(GOLD_DARK, CIRCLE, False)]),
    ])
    sound = button("Sound Button", "Sound on", rect((0.5, 1), pos=(0, -480), size=(760, 110), pivot=(0.5, 1)), GREEN,
                   [call("sound", "AudioManager", "ToggleSound")], size=48, radius=55, children=[
                       obj("Sound Off", [stretch(), image(GREY, rounded(55))],
                           [label("Label", "Sound off", 48, WHITE, stretch(16, 0, 16, 0))], oid="soundOff",
                           active=False)])
    language_toggle = obj("Language Toggle", [
        rect((0.5, 1), pos=(0, -630), size=(760, 110), pivot=(0.5, 1)),
        image("#3A4C6B", rounded(55), raycast=True, cid="toggleImage"),
        {"type": "Button", "fields": {"targetGraphic": {"ref": "toggleImage"},
                                      "onClick": [call("menu", "Menu", "ToggleChangeLange")]}},
    ], [obj("Label", [stretch(16, 0, 16, 0), text("English  /  العربية", 48, WHITE)])])
    card = obj("Card", [rect((0.5, 0.5), pos=(0, 0), size=(900, 1000)), image(PAPER, rounded(48), raycast=True)], [
        label("Title", "Settings", 72, INK, rect((0, 1), (1, 1), (0, -50), (-80, 100), (0.5, 1))),
        label("Language Caption", "Language", 42, GREY, rect((0.5, 1), pos=(0, -200), size=(760, 110), pivot=(0.5, 1)),
              align=7),
        dropdown, sound, language_toggle,
        button("Close", "Close", rect((0.5, 0), pos=(0, 60), size=(420, 110), pivot=(0.5, 0)), CORAL,
               [call("menu", "Menu", "ToggleSettingsClose")], size=48, radius=55),
    ])
    return obj("Settings", [stretch(), image("#0D1420A6", raycast=True)], [card], oid="settings", active=False)


def rate_dialog():
    stars = [obj("Star %d" % n, [rect((0.5, 0.5), pos=((n - 3) * 130, 0), size=(104, 104)),
                                 image(GOLD, CIRCLE, False)]) for n in range(1, 6)]
    card = obj("Stars Page", [rect((0.5, 0.5), pos=(0, 0), size=(880, 720)), image(PAPER, rounded(48), raycast=True)], [
        label("Title", "Enjoying the game?", 68, INK, rect((0, 1), (1, 1), (0, -60), (-80, 100), (0.5, 1))),
        label("Text", "How many stars would you give us?", 46, "#4A5870",
              rect((0, 1), (1, 1), (0, -180), (-100, 120), (0.5, 1))),
        obj("Stars", [rect((0.5, 0.5), pos=(0, -10), size=(700, 120))], stars),
        button("Close", "Close", rect((0.5, 0), pos=(0, 50), size=(400, 110), pivot=(0.5, 0)), GREY,
               [call("rateUs", "RateUs", "CloseStars")], size=46, radius=55),
    ])
    return obj("Rate Us", [stretch(), image("#0D1420A6", raycast=True, enabled=False),
                           {"type": "RateUs", "fields": {"secondsOfPlay": 60}}], [card], oid="rateUs", active=False)


def popup_dialog():
    row = obj("Buttons", [rect((0, 0), (1, 0), (0, 50), (0, 130), (0.5, 0)),
                          {"type": "HorizontalLayoutGroup", "fields": {
                              "padding": {"left": 20, "right": 20, "top": 0, "bottom": 0}, "spacing": 24,
                              "childAlignment": 4, "childControlWidth": True, "childControlHeight": True,
                              "childForceExpandWidth": True, "childForceExpandHeight": True}}], [
        button("Cancel", "Not now", rect(size=(200, 130)), GREY, [], oid="popupCancel", size=46, radius=60,
               label_id="popupCancelLabel"),
        button("Watch", "Watch video", rect(size=(200, 130)), BLUE, [], oid="popupAd", size=44, radius=60),
        button("Ok", "Okay", rect(size=(200, 130)), GREEN, [], oid="popupOk", size=48, radius=60,
               label_id="popupOkLabel"),
    ])
    panel = obj("Panel", [rect((0.5, 0.5), pos=(0, 0), size=(900, 760)), {"type": "CanvasGroup"}], [
        obj("Card", [stretch(), image(PAPER, rounded(48), raycast=True)]),
        obj("Accent", [rect((0.5, 1), pos=(0, 60), size=(150, 150), pivot=(0.5, 1)), image(GOLD, CIRCLE, False)], [
            coin_icon(stretch(28, 28, 28, 28)),
        ]),
        obj("Title", [rect((0, 1), (1, 1), (0, -120), (-80, 110), (0.5, 1)), text("", 64, INK), localized("")],
            oid="popupTitle"),
        obj("Message", [stretch(60, 210, 60, 240), text("", 46, "#4A5870"), localized("")], oid="popupMessage"),
        row,
    ], active=False)
    return obj("Popup", [
        stretch(), image("#0D1420", raycast=True, enabled=False),
        {"type": "Animator", "id": "popupAnimator", "fields": {"controller": "scenes/ui/Popup.controller.json"}},
        {"type": "Popup", "fields": {
            "animator": {"ref": "popupAnimator"}, "titleText": {"ref": "popupTitle"},
            "messageText": {"ref": "popupMessage"}, "okText": {"ref": "popupOkLabel"},
            "cancelText": {"ref": "popupCancelLabel"}, "okButton": {"ref": "popupOk"},
            "cancelButton": {"ref": "popupCancel"}, "adButton": {"ref": "popupAd"}}},
    ], [panel], oid="popup")


def main_scene():
    menu = {"type": "Menu", "fields": {
        "storeSource": "googleplay", "isDebug": False, "dropDown": {"ref": "languageDropdown"},
        "settings": {"ref": "settings"}, "popup": {"ref": "popup"}, "rateUs": {"ref": "rateUs"},
        "tutorial": {"ref": "tutorial"},
        "menuItems": [{"ref": "menuBackground"}, {"ref": "menuScreen"}],
        "gameItems": [{"ref": "playScreen"}, {"ref": "tray"}],
        "tutorialEnv": {"template": TUTORIAL_ENVIRONMENT},
        "environments": [{"template": path} for path in ENVIRONMENTS],
        "levelButtons": [{"ref": "level%d" % i} for i in range(LEVEL_COUNT)]}}
    # Active in the file so the tray publishes itself before the menu's enable step; it waits
    # below the screen until a level slides it in, and leaves with the other game items.
    tray = {"template": "UI/Tray", "name": "Scroll View", "id": "tray"}
    tutorial = {"template": "UI/TutorialHand", "name": "Tutorial Hand", "id": "tutorial",
                "overrides": {"Tutorial": {"camButton": {"ref": "camButton"}, "backButton": {"ref": "backButton"}}}}
    return {"objects": [
        localization("languageDropdown"),
        camera("#9CC3E6"),
        obj("EventSystem", [{"type": "EventSystem"}]),
        obj("Tweens", [{"type": "Lerper"}]),
        obj("AppData", [{"type": "AppData", "fields": {"coinsText": {"ref": "coinsValue"}}}],
            comment="The progress holder wakes before the menu: the menu's enable step reads the progress."),
        obj("Api", [{"type": "ShredderApiClient"}]),
        sound_manager(),
        canvas([
            obj("Menu Background", [stretch(), image(INK, raycast=True)], backdrop_circles("#2A3D59"),
                oid="menuBackground"),
            safe_area([
                menu_screen(),
                play_screen(),
                tray,
                top_bar(),
            ]),
            settings_panel(),
            rate_dialog(),
            popup_dialog(),
        ]),
        overlay_canvas("Hand Canvas", [tutorial]),
        obj("Menu", [menu], oid="menu",
            comment="Last: it wakes after the progress holder and the tray (inside the canvas) have published "
                    "themselves, since on a first run its enable step opens the tutorial level at once."),
        obj("Spiral Loader", [], comment="The spiral mini-game's loader and the spiral button's action go here."),
    ]}


if __name__ == "__main__":
    write("Consent", consent_scene())
    write("Main", main_scene())
    write("CrashScene", crash_scene())
    for i in range(LEVEL_COUNT):
        print("level %2d: %5d coins, %5.1f rpm" % (i + 1, level_price(i), level_speed(i)))
