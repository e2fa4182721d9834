"""The level tiles of the menu's grid: a picture of the level's room and machine, its number,
drum speed and price, the lock cover and the unlock halo, wired to the menu."""

from scene_kit import *

# The machine's colour in the picture: the level's entry of the renderer's level palette (the
# "_ShredderColor" index the menu gives the machine's materials).
LEVEL_PALETTE = ["#F2544D", "#FC9E33", "#FAD640", "#8CD14D", "#38B885", "#33BDD1",
                 "#458CEB", "#7366E6", "#B36BE0", "#ED6BB3", "#99735A", "#9EADBD"]

TILE_W, TILE_H = 300, 380
PICTURE_H = 238  # inside a 12-unit frame at the top of the tile
COLUMNS = 3
STEP_X, STEP_Y = 340, 420
GRID_TOP = 40


def level_picture(level):
    """A flat drawing of the level's room and machine, the number's pill over the foot of it."""
    env = level.environment
    colour = LEVEL_PALETTE[level.index % len(LEVEL_PALETTE)]

    def at(name, x, y, w, h, color, sprite=None, sliced=True, children=None):
        # x from the picture's centre, y from its bottom, of the element's lower centre.
        return obj(name, [rect((0.5, 0), pos=(x, y), size=(w, h), pivot=(0.5, 0)), image(color, sprite, sliced)],
                   children)

    return [
        obj("Floor", [rect((0, 0), (1, 0), (0, 0), (0, 124), (0.5, 0)), image(env.floor, rounded(24, 64))]),
        at("Skirting", 0, 118, 276, 8, "#00000022"),
        at("Window", -84, 150, 64, 58, "#FFFFFF66", rounded(8, 32)),
        at("Machine", 0, 70, 138, 118, colour, rounded(16, 64), children=[
            obj("Stripe", [rect((0, 0), (1, 0), (0, 16), (-28, 10), (0.5, 0)), image("#F2C230")]),
        ]),
        at("Slot", 0, 150, 108, 34, "#2E3035", rounded(8, 24)),
        at("Drum Left", -24, 152, 34, 34, "#8D939B", CIRCLE, False),
        at("Drum Right", 24, 152, 34, 34, "#8D939B", CIRCLE, False),
        at("Hopper", 0, 182, 164, 16, "#2E3035", rounded(6, 16)),
        at("Item", 30, 198, 34, 34, env.accent, rounded(9, 36)),
        at("Chip A", -22, 212, 12, 12, env.accent, rounded(4, 16)),
        at("Chip B", 62, 222, 9, 9, env.accent, rounded(3, 12)),
    ], env.walls


def tile_id(level):
    return "level%d" % level.index


def grid_layout():
    """As many columns as the screen's width holds (three on a portrait phone), rows growing
    the scroll content."""
    return {"type": "GridLayoutGroup", "fields": {
        "padding": {"left": 20, "right": 20, "top": GRID_TOP, "bottom": GRID_TOP},
        "cellSize": [TILE_W, TILE_H], "spacing": [STEP_X - TILE_W, STEP_Y - TILE_H], "fitHeight": True}}


def grid_height(count):
    rows = (count + COLUMNS - 1) // COLUMNS
    return GRID_TOP * 2 + (rows - 1) * STEP_Y + TILE_H


def level_tile(level, menu_id):
    i = level.index
    tid = tile_id(level)
    column, row = i % COLUMNS, i // COLUMNS
    x = (column - (COLUMNS - 1) / 2.0) * STEP_X
    y = -GRID_TOP - row * STEP_Y
    picture_children, walls = level_picture(level)
    ids = {k: "%s-%s" % (tid, k) for k in ("image", "cover", "mask", "lock", "price", "halo", "picture", "number",
                                            "coins", "rpm")}
    picture_area = obj("Picture Area", [rect((0, 1), (1, 1), (0, -12), (-24, PICTURE_H), (0.5, 1))], [
        obj("Picture", [stretch(), image(walls, rounded(24, 64), cid=ids["picture"])], picture_children),
        # Clear, so the picture shows whole; the number sits on a compact pill at its foot.
        obj("Cover", [stretch(rid=ids["cover"])], [
            obj("Glow", [stretch(), image("#F4B93A5C", rounded(24, 64), cid=ids["mask"], enabled=False)]),
            obj("Badge", [rect((0.5, 0), pos=(0, 12), size=(116, 80), pivot=(0.5, 0)),
                          image("#141C2BD9", rounded(40, 80))], [
                obj("Number", [stretch(), text(str(i + 1), 60, WHITE, cid=ids["number"]), number()]),
            ]),
            # Hangs from its top edge: a refused press on the tile makes it hop and swing.
            obj("Lock", [rect((0.5, 1), pos=(0, -16), size=(70, 100), pivot=(0.5, 1)), {"type": "PressFeedback"}],
                [lock_icon(stretch())], oid=ids["lock"]),
        ]),
    ])
    speed_row = obj("Speed", [rect((0, 0), (1, 0), (0, 64), (-40, 50), (0.5, 0))], [
        obj("Caption", [stretch(0, 0, 120, 0), text("Speed", 34, GREY, 3), localized("Speed")]),
        obj("Value", [rect((1, 0), (1, 1), (0, 0), (120, 0), (1, 0.5)),
                      text("%g" % level.speed, 38, INK, 5, cid=ids["rpm"]), number()]),
    ])
    price_row = obj("Price", [rect((0, 0), (1, 0), (0, 12), (-40, 50), (0.5, 0))], [
        coin_icon(rect((0, 0.5), pos=(0, 0), size=(44, 44), pivot=(0, 0.5))),
        obj("Coins", [stretch(56, 0, 0, 0), text(str(level.price), 40, INK, 3, cid=ids["coins"]), number()]),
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
        {"type": "PressFeedback", "fields": {"onRefused": [call(ids["lock"], "PressFeedback", "Bounce")]}},
        {"type": "LevelButton", "id": tid, "fields": {
            "sprite": rounded(24, 64), "coinsRequired": level.price, "levelIndex": i,
            "revolutionsPerMinute": level.speed, "button": {"ref": tid + "-button"},
            "lockRect": {"ref": ids["cover"]}, "lockMask": {"ref": ids["mask"]}, "lockButton": {"ref": ids["lock"]},
            "price": {"ref": ids["price"]}, "halo": {"ref": ids["halo"]}, "image": {"ref": ids["picture"]},
            "levelText": {"ref": ids["number"]}, "coinsText": {"ref": ids["coins"]},
            "revolutionsPerMinuteText": {"ref": ids["rpm"]}}},
    ], [picture_area, speed_row, price_row, halo])
    tile["components"][2]["id"] = tid + "-button"
    return tile
