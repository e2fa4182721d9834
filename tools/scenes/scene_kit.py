"""Building blocks of the generated scenes: the look (colours, rounded sprites), UI objects in the
engine's scene format (engine/core/scene_builder.h) and the pieces several scenes share.

Layout: a screen-space canvas with a 1080 x 1920 reference resolution matched half by width and
half by height, so the UI keeps its proportions on phone screens; everything that must stay
clear of notches and rounded corners lies inside the "Safe Area" rectangle.
"""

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


def reset_ids():
    """Ids are local to a file: each scene numbers its generated ids from 1."""
    _ids[0] = 0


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
                      {"type": "Button", "fields": {"targetGraphic": {"ref": image_id}, "onClick": calls}},
                      {"type": "PressFeedback"}],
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


def canvas_scaler():
    # Expand: the whole 1080 x 1920 design shows on every screen shape, and wider or taller
    # screens add room around it (landscape and tablets get width, tall phones height).
    return {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920],
                                               "matchWidthOrHeight": 0.5, "screenMatchMode": 1}}


def canvas(children, plane_distance=5):
    return obj("Canvas", [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 1, "planeDistance": plane_distance}},
        canvas_scaler(),
    ], children)


def overlay_canvas(name, children, sorting_order=0):
    """A screen-overlay canvas: drawn after the scene and the camera canvas's 3D tray items,
    overlay canvases in their sorting order."""
    return obj(name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": sorting_order}},
        canvas_scaler(),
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
