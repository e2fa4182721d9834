"""The spiral mini-game "Gyrelle": the tower (column, platforms, base) on a kinematic body, the
platform template and the two containers of arc pieces it copies from, the ball with its trail
and debris, the camera rig, light and sky, and the HUD that the game flow fills.

The arc pieces, ball, column and base are templates written by template-gen (spiral/...); their
sizes come from content/recipes/spiral.json.
"""

import math

import dialogs
import gyrelle_flow
from scene_kit import *

# ---- tuning --------------------------------------------------------------------------------
# One frame is 1/60 s and the ball's speeds are per frame: a bounce rises about one and a half
# intervals (v^2 / 2a with a = gravity / 60 per frame) in 0.36 s; a fall is capped at 20 units
# a second.
INTERVAL = 2
JUMP_STRENGTH = 0.27
GRAVITY_FORCE = 0.75
MAX_VELOCITY = 0.34
BALL_DROP = 2.6  # the ball starts this far above its rest height
# A drag across a phone screen (about 2.6 inches) turns the tower by about half a turn.
SENSITIVITY = 70
# The level played until the game flow chooses one.
DEFAULT_PLATFORMS = 12
EASY = 2
# Solid runs of 1 to 11 sections (a ring always keeps a gap), bad runs of 1 to 6.
SOLID_RUNS, BAD_RUNS = 11, 6

EYE = (0, 7.0, -9.0)      # the camera above and behind the ball, relative to the rig
LOOK_AT = (0, -1.4, 0)
FIELD_OF_VIEW = 55
BACKDROP_DISTANCE = 100


def piece_name(sections):
    return "platform%02d" % (3 * sections)


def template(path, name, oid=None, **members):
    o = {"template": path, "name": name}
    if oid:
        o["id"] = oid
    o.update(members)
    return o


def platform_generator(gaps, bad, rotators, enabled=True):
    c = {"type": "HelixPlatform", "fields": {"platforms": {"ref": "solidPieces"}, "badPlatforms": {"ref": "badPieces"},
                                             "gapSize": gaps, "badSize": bad, "rotatorSize": rotators}}
    if not enabled:
        c["enabled"] = False
    return c


def pieces(name, oid, folder, runs):
    return obj(name, [], [template("spiral/Pieces/%s/%s" % (folder, piece_name(n)), piece_name(n))
                          for n in range(1, runs + 1)],
               oid=oid, active=False,
               comment="Arc templates the platforms copy; inactive, and outside every platform since a "
                       "platform's reset destroys its children.")


def tower():
    gyrelle = {"type": "Gyrelle", "fields": {
        "ball": {"ref": "ball"}, "controller": {"ref": "tower"}, "cam": {"ref": "rig"},
        "platformTemplate": {"ref": "platformTemplate"}, "cylinder": {"ref": "cylinder"},
        "platformParent": {"ref": "platforms"}, "basePlatform": {"ref": "base"},
        "platforms": [{"ref": "platform1"}],
        "numberOfPlatforms": DEFAULT_PLATFORMS, "platformInterval": INTERVAL, "platformRotateSpeed": 30,
        "platformScore": 1, "platformsStatic": False, "difficulty": EASY,
        **gyrelle_flow.tower_events()}}
    first = obj("Platform 1", [platform_generator(2, 0, 0)], oid="platform1",
                comment="The first platform keeps its own counts: two gaps, no bad section.")
    return obj("Tower", [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}, gyrelle,
                         {"type": "HelixController", "fields": {"sensitivity": SENSITIVITY}}], [
        template("spiral/Cylinder", "Cylinder", "cylinder"),
        obj("Platforms", [], [first], oid="platforms"),
        template("spiral/Base", "Base", "base"),
    ], oid="tower")


def ball(spiral):
    return template("spiral/Ball", "Ball", "ball",
                    transform={"position": [0, spiral.ball_radius + BALL_DROP, -spiral.ring_middle]},
                    overrides={"HelixBall": {"jumpStrength": JUMP_STRENGTH, "gravityForce": GRAVITY_FORCE,
                                             "maxVelocity": MAX_VELOCITY}})


def look_at(eye, target):
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    return [math.degrees(math.atan2(-dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0]


def camera_rig():
    # Looking down the tower the sky is below its horizon and one colour: a gradient card far
    # behind the tower, fixed to the camera, fills the view.
    height = 2 * BACKDROP_DISTANCE * math.tan(math.radians(FIELD_OF_VIEW / 2)) * 1.15
    backdrop = template("spiral/Backdrop", "Backdrop", transform={
        "position": [0, 0, BACKDROP_DISTANCE], "scale": [height * 2.4, height, 1]})
    cam = {"name": "Main Camera", "tag": "MainCamera",
           "transform": {"position": list(EYE), "rotation": look_at(EYE, LOOK_AT)},
           "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox", "fieldOfView": FIELD_OF_VIEW,
                                                         "nearClipPlane": 0.3, "farClipPlane": 150}}],
           "children": [backdrop]}
    return obj("Camera Rig", [{"type": "HelixCam"}], [cam], oid="rig",
               comment="On the tower's axis; follows the ball down, never up.")


def lighting():
    sun = obj("Sun", [{"type": "Light", "fields": {"color": "#FFF1DD", "intensity": 1.15, "shadows": "Soft",
                                                  "shadowStrength": 0.45}}], oid="sun")
    sun["transform"] = {"rotation": [52, 35, 0]}
    look = obj("Look", [{"type": "SceneRenderSettings", "fields": {
        "skybox": "spiral/Materials/Sky.json", "ambientMode": 1, "ambientSkyColor": "#C9C7F2",
        "ambientEquatorColor": "#F2C6D4", "ambientGroundColor": "#6B5A7A", "ambientIntensity": 1,
        "fog": False, "sun": {"ref": "sun"}, "shadowDistance": 30}}])
    return [sun, look]


# Backings dark enough for white text over the light column and every theme's sky.
BADGE = "#2B2440D0"


def score_text(oid):
    return obj("Score", [stretch(), text("0", 110, WHITE, cid=oid + "-text")], oid=oid)


def hud():
    # The game flow activates the parent of the target text in the regular mode and the parent of
    # the endless score in the endless mode; the regular score lies under the first.
    regular = obj("Regular Panel", [stretch()], [
        obj("Score Backing", [rect((0.5, 1), pos=(0, -168), size=(300, 150)), image(BADGE, rounded(64))],
            [score_text("regularScore")]),
        # Room for the longest translations of the caption beside a three-digit target.
        obj("Target Backing", [rect((0.5, 1), pos=(0, -292), size=(440, 76)), image(BADGE, rounded(38))], [
            # Centred: a right-aligned "f" or "ľ" would overhang the box's edge.
            label("Caption", "Target", 36, "#FFFFFFCC", stretch(24, 0, 170, 0)),
        ]),
        obj("Target", [rect((0.5, 1), pos=(130, -292), size=(140, 76)), text("", 46, WHITE, align=3)], oid="target"),
    ], oid="regularPanel", active=False)
    infinite = obj("Infinite Panel", [rect((0.5, 1), pos=(0, -168), size=(300, 150)), image(BADGE, rounded(64))],
                   [score_text("infiniteScore")], oid="infinitePanel", active=False)
    floating = obj("Floating Texts", [rect((0.5, 0.5), pos=(0, 80), size=(400, 120))], [
        obj("Float Template", [stretch(), text("+1", 84, WHITE)], oid="floatTemplate", active=False),
        obj("Float Target", [rect((0.5, 1), pos=(0, -168), size=(10, 10))], oid="floatTarget"),
    ], oid="floatingTexts", comment="Where the game flow spawns the \"+n\" texts that fly up to the score.")
    floating["components"].append(gyrelle_flow.floating_texts())
    return overlay_canvas("HUD", [
        safe_area([
            obj("Level Backing", [rect((0.5, 1), pos=(0, -46), size=(320, 64)), image(BADGE, rounded(32))], [
                # Written by the game flow when the tower has loaded.
                obj("Level", [stretch(), text("", 42, WHITE)], oid="level"),
            ]),
            regular, infinite,
            # A dark disc behind the countdown keeps its white digits readable over the light
            # column and every theme's sky; the game flow shows it while the countdown runs.
            obj("Timer Backing", [rect((0.5, 0.5), pos=(0, 260), size=(250, 250)), image(BADGE, CIRCLE)], [
                obj("Timer", [stretch(), text("", 200, WHITE)], oid="timer"),
            ], oid="timerBacking", active=False),
            floating,
        ]),
        dialogs.popup_dialog(),
    ])


def build(data):
    return {"objects": [
        localization(),
        obj("EventSystem", [{"type": "EventSystem"}]),
        *lighting(),
        camera_rig(),
        tower(),
        obj("Platform Template", [platform_generator(1, 0, 0, enabled=False)], oid="platformTemplate",
            comment="Copied for every platform after the first; its generator stays off until the tower places it."),
        pieces("Solid Pieces", "solidPieces", "Solid", SOLID_RUNS),
        pieces("Bad Pieces", "badPieces", "Bad", BAD_RUNS),
        ball(data.spiral),
        hud(),
        gyrelle_flow.game_flow(data.spiral),
    ]}
