"""The dialogs of "Main": the settings panel with the language list, the star rating with its
comment form, and the popup the menu fills for offers and notices."""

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


# The store pages the rating dialog opens, per store of the build.
STORE_PAGES = {"googleplayBundleId": "com.velmora.shredder", "amazonAsinId": "B07SHRED42",
               "iosAppId": "1478523690", "appStoreHost": "itunes.apple.com",
               "webPageUrl": "https://velmora.example/shredder"}
STAR = "generated:star?size=128"


def star_button(n):
    """A grey star that lights up gold; pressing it rates with stars 1 to n."""
    image_id = "star%d-image" % n
    return obj("Star %d" % n, [
        rect((0.5, 0.5), pos=((n - 3) * 150, 0), size=(136, 136)),
        image("#D5DBE5", STAR, sliced=False, raycast=True, cid=image_id),
        {"type": "Button", "fields": {"targetGraphic": {"ref": image_id},
                                      "onClick": [call("rateUs", "RateUs", "StarRate")]}},
    ], [obj("Lit", [stretch(), image(GOLD, STAR, sliced=False)], [
        obj("Glint", [rect((0.5, 0.5), pos=(-14, 16), size=(30, 30)), image("#FFE7A6", CIRCLE, sliced=False)]),
    ], oid="starLit%d" % n, active=False)])


def rate_dialog():
    submit = button("Submit", "Submit", rect((0.5, 0), pos=(0, 190), size=(480, 124), pivot=(0.5, 0)), GREEN,
                    [call("rateUs", "RateUs", "SubmitStars")], oid="starSubmit", size=52, radius=62)
    submit["components"][2]["fields"]["interactable"] = False
    stars_page = obj("Stars Page", [rect((0.5, 0.5), pos=(0, 0), size=(900, 900)), {"type": "CanvasGroup"}], [
        obj("Card", [stretch(), image(PAPER, rounded(48), raycast=True)]),
        obj("Accent", [rect((0.5, 1), pos=(0, 70), size=(170, 170), pivot=(0.5, 1)), image(GOLD, CIRCLE, False)], [
            obj("Star", [stretch(30, 32, 30, 28), image(WHITE, STAR, sliced=False)]),
        ]),
        label("Title", "Enjoying the game?", 68, INK, rect((0, 1), (1, 1), (0, -130), (-80, 100), (0.5, 1))),
        label("Text", "How many stars would you give us?", 46, "#4A5870",
              rect((0, 1), (1, 1), (0, -240), (-100, 120), (0.5, 1))),
        obj("Stars", [rect((0.5, 0.5), pos=(0, -20), size=(760, 150))], [star_button(n) for n in range(1, 6)]),
        submit,
        button("Close", "Close", rect((0.5, 0), pos=(0, 50), size=(360, 104), pivot=(0.5, 0)), GREY,
               [call("rateUs", "RateUs", "CloseStars")], size=44, radius=52),
    ], oid="starsPage")
    field = obj("Message", [
        rect((0.5, 1), pos=(0, -270), size=(780, 140), pivot=(0.5, 1)),
        image(WHITE, rounded(32), raycast=True, cid="messageImage"),
        {"type": "InputField", "id": "messageField", "fields": {
            "targetGraphic": {"ref": "messageImage"}, "textComponent": {"ref": "messageText"},
            "placeholder": {"ref": "messagePlaceholder"}, "characterLimit": 300, "caretColor": INK}},
    ], [
        obj("Placeholder", [stretch(36, 0, 36, 0), text("Write your message here", 42, "#98A2B3", 3,
                                                         cid="messagePlaceholder"),
                            localized("Write your message here")]),
        obj("Text", [stretch(36, 0, 36, 0), text("", 42, INK, 3, cid="messageText")]),
    ])
    comment_page = obj("Comment Page", [rect((0.5, 0.5), pos=(0, 0), size=(900, 820)), {"type": "CanvasGroup"}], [
        obj("Card", [stretch(), image(PAPER, rounded(48), raycast=True)]),
        label("Title", "How can we make the game better?", 60, INK,
              rect((0, 1), (1, 1), (0, -60), (-100, 180), (0.5, 1))),
        field,
        button("Send", "Send", rect((0.5, 0), pos=(0, 190), size=(480, 124), pivot=(0.5, 0)), GREEN,
               [call("rateUs", "RateUs", "SubmitComment")], size=52, radius=62),
        button("Close", "Close", rect((0.5, 0), pos=(0, 50), size=(360, 104), pivot=(0.5, 0)), GREY,
               [call("rateUs", "RateUs", "CloseComment")], size=44, radius=52),
    ], active=False)
    fields = {"animator": {"ref": "rateAnimator"}, "stars": [{"ref": "starLit%d" % n} for n in range(1, 6)],
              "starSubmitButton": {"ref": "starSubmit"}, "messageField": {"ref": "messageField"},
              "secondsOfPlay": 60, "RateUsPopUp": {"ref": "rateUs"}, "StarsPopUp": {"ref": "starsPage"}}
    fields.update(STORE_PAGES)
    return obj("Rate Us", [
        stretch(), image("#0D1420A6", raycast=True, enabled=False),
        {"type": "Animator", "id": "rateAnimator", "fields": {"controller": "scenes/ui/RateUs.controller.json"}},
        {"type": "RateUs", "fields": fields},
    ], [stars_page, comment_page], oid="rateUs", active=False)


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
