#pragma once
// An animation clip: value curves over time for properties of objects below the animator, and
// events that call bindable operations. Loaded from "<name>.anim.json" (or written inline in
// a controller):
//
//   {"name": "PopupOpen", "length": 0.25, "loop": false,
//    "curves": [{"path": "Panel", "component": "Transform", "property": "localScale",
//                "keys": [[0, [0.5, 0.5, 1]], [0.25, [1, 1, 1]]]},
//               {"path": "", "component": "Image", "property": "enabled", "keys": [[0, true]]},
//               {"path": "Panel", "component": "GameObject", "property": "active", "keys": [[0, true]]},
//               {"path": "", "component": "CanvasGroup", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}],
//    "events": [{"time": 0.25, "operation": "OnOpened", "argument": 1}]}
//
// `path` names an object below the animator's ("a/b"; "" is the animator's own object).
// Properties: GameObject "active"; any component's "enabled"; Transform "localPosition",
// "localScale", "localEulerAngles" (".x", ".y", ".z" for one coordinate); graphics' "color"
// and "color.a"; any registered field of the component by name (numbers and vectors blend
// linearly, everything else switches at its key). `length` defaults to the last key's time.

#include "engine/core/asset.h"
#include "engine/core/record.h"

#include <string>
#include <vector>

namespace engine {

struct AnimationKey {
    float time = 0;
    Json value;
    std::vector<float> numbers;  // the value as numbers when it is a number, bool or number array
};

struct AnimationCurve {
    std::string path;
    std::string component;
    std::string property;
    bool stepped = false;  // booleans, texts and objects switch instead of blending
    std::vector<AnimationKey> keys;

    // The value at `time`: blended numbers, or the last key at or before it.
    Json evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string operation;
    Json argument;  // null: none
};

class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    // Reads the JSON form; `where` names the source for error messages.
    static std::shared_ptr<AnimationClip> fromJson(const Json& json, const std::string& where, std::string& error);
};

}  // namespace engine
