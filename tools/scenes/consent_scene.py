"""The consent screen: the terms of service to accept before the first play; later starts go
straight on to "Main"."""

from scene_kit import *

TERMS_OF_SERVICE_URL = "https://www.velmora-games.example/terms-of-service"


def build(data):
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

