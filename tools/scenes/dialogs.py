"""The dialogs of "Main": the settings panel with the language list, the star rating and the
popup the menu fills for offers and notices."""

from scene_kit import *


def settings_panel(languages):
    dropdown = obj("Language List", [
        rect((0.5, 1), pos=(0, -330), size=(760, 110), pivot=(0.5, 1)),
        image(WHITE, rounded(40), raycast=True, cid="dropdownImage"),
        {"type": "Dropdown", "id": "languageDropdown", "fields": {
            "captionText": {"ref": "dropdownCaption"}, "targetGraphic": {"ref": "dropdownImage"},
            "options": [{"text": name} for name in languages], "itemHeight": 96, "listHeight": 960,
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
    ], [label("Label", "English / العربية", 48, WHITE, stretch(16, 0, 16, 0))])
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
