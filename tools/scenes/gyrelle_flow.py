"""The game flow of "Gyrelle": the level table, the colour themes and the four sounds, and the
connections of the tower's events to them. gyrelle_scene.py places these in the scene."""

from scene_kit import *

LEVELS = "Helix/Levels.json"
MATERIALS = "spiral/Materials/%s.json"
# A smash comes after a fall through three platforms: the fourth platform's pitch.
SMASH_PLATFORMS = 4
SOUNDS = [("bounce", "Bounce", "sounds/spiral_bounce.wav", 0.7), ("explodingPlatform", "Exploding Platform",
          "sounds/exploding_platform.wav", 0.9), ("win", "Win", "sounds/win.wav", 1.0),
          ("lose", "Lose", "sounds/lose.wav", 1.0)]


def play(source):
    return call("gameFlow", "HelixAudio", "PlaySource", source)


def tower_events():
    """The tower's event connections (they run before listeners the game flow adds in code)."""
    game = lambda operation: call("gameFlow", "HelixGame", operation)
    return {
        "onLoadHelix": [game("LoadCurrentConfig")],
        "onHitPlatform": [play("bounce")],
        "onHitBadPlatform": [game("LostPlatform"), play("lose")],
        "onSkippedPlatform": [call("gameFlow", "HelixAudio", "PlaySmash")],
        "onSmashedPlatform": [call("gameFlow", "HelixAudio", "PlaySmash", SMASH_PLATFORMS)],
        "onScoreUpdated": [game("UpdateScore")],
        "onWon": [game("Won"), play("win")],
        "onTargetNotReached": [game("LostEnd"), play("lose")],
    }


def floating_texts():
    return {"type": "HelixText", "fields": {"textTemplate": {"ref": "floatTemplate"}, "timer": 1,
                                            "target": {"ref": "floatTarget"}}}


def game_flow(spiral):
    game = {"type": "HelixGame", "fields": {
        "infiniteScoreText": {"ref": "infiniteScore"}, "regularScoreText": {"ref": "regularScore"},
        "targetText": {"ref": "target"}, "levelText": {"ref": "level"}, "timerText": {"ref": "timer"},
        "timerBacking": {"ref": "timerBacking"},
        "platformText": {"ref": "floatingTexts"}, "popup": {"ref": "popup"}, "levels": LEVELS,
        "infiniteDifficultyChangeNumber": 25}}
    themes = {"type": "HelixThemeApplicator", "fields": {
        "themes": spiral.themes,
        "goodMaterial": MATERIALS % "Good", "finalMaterial": MATERIALS % "Final", "badMaterial": MATERIALS % "Bad",
        "ballMaterial": MATERIALS % "Ball", "cylinderMaterial": MATERIALS % "Cylinder",
        "trailMaterial": MATERIALS % "Trail", "skyMaterial": MATERIALS % "Sky"}}
    audio = {"type": "HelixAudio", "fields": {field: {"ref": field + "Source"} for field, _, _, _ in SOUNDS}}
    sources = [obj(name + " Source", [{"type": "AudioSource", "id": field + "Source", "fields": {
        "clip": clip, "volume": volume, "loop": False, "playOnAwake": False}}]) for field, name, clip, volume in SOUNDS]
    # The launch configuration may replace the store and the debug switch.
    ads = {"type": "HelixAdsScript", "fields": {"storeSource": "googleplay", "isDebug": False,
                                                "showMediationTestSuites": False}}
    return obj("Game Flow", [game, themes, audio, ads], sources, oid="gameFlow",
               comment="The theme applies at start, before the first frame draws the shared materials.")
