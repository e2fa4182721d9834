"""The scene "Main": the menu with the level grid, the play screen, the tray, the dialogs and the
tutorial hand, wired to the menu, the progress holder and the sound manager."""

from scene_kit import *
import dialogs
import level_tiles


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
        "clickSound": "sounds/tray_click.wav", "coinSound": "sounds/coin.wav",
        "cheerSound": "sounds/win.wav", "maxCount": 4, "disabledMarker": {"ref": "soundOff"}}}], [
        source("Shredder Source", "shredderSource", "sounds/machine_loop.wav", loop=True, volume=1),
        source("Sounds Source", "soundsSource"),
        source("Hit Source", "hitSource", volume=0.6),
    ], oid="sound")


def top_bar():
    return obj("Top Bar", [rect((0, 1), (1, 1), (0, -30), (0, 110), (0.5, 1))], [
        obj("Coins", [rect((0.5, 0.5), pos=(0, 0), size=(300, 100), rid="coinsCounter"), image("#1B2638B3", rounded(50), raycast=False)], [
            coin_icon(rect((0, 0.5), pos=(22, 0), size=(64, 64), pivot=(0, 0.5))),
            obj("Value", [stretch(100, 0, 24, 0), text("0", 56, WHITE, 3), number()], oid="coinsValue"),
        ]),
    ])


def coin_reward():
    """The "+N" label of a paid reward; the reward show copies it for each payout. A dark pill like
    the counter's keeps it readable over any room."""
    return obj("Coin Reward", [rect((0.5, 0.5), pos=(0, 0), size=(210, 84)), image("#1B2638D9", rounded(42), raycast=False)], [
        coin_icon(rect((0, 0.5), pos=(12, 0), size=(60, 60), pivot=(0, 0.5))),
        obj("Value", [stretch(80, 0, 16, 0), text("+0", 56, "#FFD35C", 3), number()]),
    ], oid="coinReward", active=False)


def confetti_piece():
    """One piece of the celebration's confetti, where the burst starts (just below the coin counter)."""
    return obj("Confetti Piece", [rect((0.5, 1), pos=(0, -260), size=(22, 34)), image(WHITE, rounded(6), raycast=False)],
               oid="confettiPiece", active=False)


def spiral_button():
    """The spiral game's entry: its name over the next level out of the table's size, or the endless
    mode's high score (the loader shows one of the two rows)."""
    def value(name, oid, rect_, align):
        return obj(name, [rect_, text("", 36, WHITE, align), number()], oid=oid)

    # Each part as wide as its text, in a centred row, so the gaps stay even for any number; the
    # sizes given hold the widest texts until the first layout.
    fit = {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}
    level_row = obj("Level Progress", [stretch(116, 12, 24, 74), {"type": "HorizontalLayoutGroup", "fields": {
        "spacing": 4, "childAlignment": 4}}], [
        obj("Caption", [rect(size=(142, 48)), text("Level ", 34, "#FFFFFFCC"), localized("Level "), fit]),
        obj("Value", [rect(size=(60, 48)), text("", 36, WHITE), number(), fit], oid="spiralLevelValue"),
        obj("Slash", [rect(size=(18, 48)), text("/", 34, "#FFFFFFCC"), fit]),
        obj("Total", [rect(size=(84, 48)), text("", 36, WHITE), number(), fit], oid="spiralTotalValue"),
    ], oid="spiralLevelRow")
    score_row = obj("Endless Progress", [stretch(116, 12, 24, 74)], [
        label("Caption", "High score", 34, "#FFFFFFCC", stretch(0, 0, 110, 0), align=5),
        value("Value", "spiralScoreValue", rect((1, 0.5), pos=(-52, 0), size=(104, 48)), 3),
    ], oid="spiralScoreRow", active=False)
    return button("Spiral Button", None, rect((0.5, 0.5), pos=(200, 0), size=(460, 150)), PURPLE,
                  [call("spiralLoader", "HelixLoader", "LoadGyrelle")], oid="spiralButton", radius=60, children=[
                      obj("Swirl", [rect((0, 0.5), pos=(30, 0), size=(74, 74), pivot=(0, 0.5)),
                                    image("#FFFFFF55", CIRCLE, False)], [
                          obj("Inner", [stretch(16, 16, 16, 16), image(PURPLE, CIRCLE, False)]),
                          obj("Ball", [rect((0.5, 1), pos=(0, 8), size=(24, 24), pivot=(0.5, 1)),
                                       image(GOLD, CIRCLE, False)]),
                      ]),
                      label("Label", "Spindrel", 50, WHITE, stretch(116, 62, 24, 10)),
                      level_row, score_row,
                  ])


def spiral_loader():
    return obj("Spiral Loader", [{"type": "HelixLoader", "fields": {
        "levels": "Helix/Levels.json", "levelObjects": [{"ref": "spiralLevelRow"}],
        "infiniteObjects": [{"ref": "spiralScoreRow"}], "levelValue": {"ref": "spiralLevelValue"},
        "totalLevelValue": {"ref": "spiralTotalValue"}, "scoreValue": {"ref": "spiralScoreValue"}}}],
        oid="spiralLoader")


def menu_screen(data):
    tiles = [level_tiles.level_tile(level, "menu") for level in data.levels]
    content_height = level_tiles.grid_height(len(data.levels))
    grid = obj("Scroll View Levels", [
        stretch(0, 210, 0, 330),
        image("#00000000", raycast=True),
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": {"ref": "levelsContent"}, "horizontal": False, "vertical": True,
                                          "movementType": 1, "elasticity": 0.1, "inertia": True,
                                          "decelerationRate": 0.135}},
    ], [obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, content_height), (0.5, 1), rid="levelsContent"),
                        level_tiles.grid_layout()], tiles)])
    bottom = obj("Bottom Bar", [rect((0, 0), (1, 0), (0, 100), (0, 200), (0.5, 0.5)),
                                {"type": "PhysicalSizeUI", "fields": {"dimension": 3, "frameDelay": 1}}], [
        button("Settings Button", "Settings", rect((0.5, 0.5), pos=(-250, 0), size=(360, 130)), "#3A4C6B",
               [call("menu", "Menu", "ToggleSettings")], size=48, radius=60),
        spiral_button(),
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


def build(data):
    menu = {"type": "Menu", "fields": {
        "storeSource": "googleplay", "isDebug": False, "dropDown": {"ref": "languageDropdown"},
        "settings": {"ref": "settings"}, "popup": {"ref": "popup"}, "rateUs": {"ref": "rateUs"},
        "tutorial": {"ref": "tutorial"}, "celebration": {"ref": "confetti"},
        "menuItems": [{"ref": "menuBackground"}, {"ref": "menuScreen"}],
        "gameItems": [{"ref": "playScreen"}, {"ref": "tray"}],
        "tutorialEnv": {"template": data.tutorial.template},
        "environments": [{"template": env.template} for env in data.environments],
        "levelButtons": [{"ref": level_tiles.tile_id(level)} for level in data.levels]}}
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
        # The tray throws along this canvas's plane: at 3.25 m from the camera a flick up the screen
        # arcs into the hopper from the environments' steep viewpoints.
        canvas([
            obj("Menu Background", [stretch(), image(INK, raycast=True)], backdrop_circles("#2A3D59"),
                oid="menuBackground"),
            safe_area([
                menu_screen(data),
                play_screen(),
                tray,
            ]),
        ], plane_distance=3.25),
        # Drawn after the camera's pass: the coin counter and the dialogs cover the tray's 3D
        # models and a dragged item.
        overlay_canvas("Front Canvas", [
            safe_area([top_bar()]),
            coin_reward(),
            dialogs.settings_panel(data.languages),
            dialogs.rate_dialog(),
            dialogs.popup_dialog(),
        ], sorting_order=1),
        overlay_canvas("Hand Canvas", [tutorial, confetti_piece()], sorting_order=2),
        obj("Confetti", [{"type": "ConfettiBurst", "id": "confetti", "fields": {
            "pieceTemplate": {"ref": "confettiPiece"}, "count": 48,
            "colors": [GOLD, "#FF5C7A", "#4FC3F7", "#7CDB6B", "#FFFFFF", PURPLE]}}]),
        obj("Coin Reward Show", [{"type": "CoinRewardShow", "fields": {
            "labelTemplate": {"ref": "coinReward"}, "counter": {"ref": "coinsCounter"}}}]),
        obj("Menu", [menu], oid="menu",
            comment="Last: it wakes after the progress holder and the tray (inside the canvas) have published "
                    "themselves, since on a first run its enable step opens the tutorial level at once."),
        spiral_loader(),
    ]}
