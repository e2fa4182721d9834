"""The crash scene: shown instead of the game when the back end reports this version as
retired."""

from scene_kit import *


def build(data):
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

