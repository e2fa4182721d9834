#pragma once
// An animation state machine, loaded from "<name>.controller.json":
//
//   {"parameters": [{"name": "Open", "type": "trigger"}, {"name": "Locked", "type": "bool", "default": false}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": "ui/popup_closed.anim.json"},
//               {"name": "Opened", "clip": {"name": "PopupOpen", "length": 0.25, "curves": [...]}, "speed": 1}],
//    "transitions": [{"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open"}]},
//                    {"from": "Any", "to": "Closed", "conditions": [{"parameter": "Close"}]},
//                    {"from": "Intro", "to": "Idle", "exitTime": 1}]}
//
// Parameter types: "trigger", "bool", "float", "int". Conditions: a trigger is set; a bool
// "if" (true, the default) or "ifNot"; numbers "greater", "less", "equals", "notEqual" with
// "threshold". A transition with "exitTime" (normalised) waits until the state has played
// that far. "from": "Any" applies in every state. Clips are content paths or written inline.

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/ui/animation_clip.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // may be unset: the state holds the pose as it is
    float speed = 1;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(const std::string& name) const;
    const AnimatorParameter* findParameter(const std::string& name) const;

    // Reads the JSON form; clips given by path are loaded through the engine's assets.
    static std::shared_ptr<AnimatorController> fromJson(Engine& engine, const Json& json, const std::string& where,
                                                        std::string& error);
};

// Registers the loaders of clips ("*.anim.json") and controllers ("*.controller.json").
void registerAnimationLoaders();

}  // namespace engine
