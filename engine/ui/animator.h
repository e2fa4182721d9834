#pragma once
// Plays an animator controller on its object: one state at a time, its clip applied every
// frame after lateUpdate (UiSystem::layout), transitions taken as their conditions hold
// (triggers are consumed by the transition that uses them), animation events calling the
// bindable operations of the components on the animator's object. Each time the object
// becomes active the animator starts over in the default state with the parameters' defaults.
// State changes are immediate (no cross-fades).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/animator_controller.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    Animator();

    Ref<AnimatorController> controller;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    // Jumps to a state (from its start).
    void Play(const std::string& stateName);

    std::string currentStateName() const;
    bool isInState(const std::string& name) const { return currentStateName() == name; }
    // Seconds played in the current state over its clip's length.
    float normalizedTime() const;
    // Length in seconds of the controller's clip of that name; 0 (and a warning) when absent.
    float clipLength(const std::string& clipName) const;
    std::vector<Ref<AnimationClip>> clips() const;

    // Advances by dt seconds and applies the pose (called by the UI system each frame).
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    float* parameter(const std::string& name, AnimatorParameterType type);
    const float* parameter(const std::string& name, AnimatorParameterType type) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(int state);
    void apply(const AnimationClip& clip, float time);
    void fireEvents(const AnimationClip& clip, float from, float to);
    void reset();

    std::map<std::string, float> values_;
    int state_ = -1;
    float time_ = 0;
    bool entered_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
