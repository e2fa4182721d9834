/*
 * Runs a state machine whose states play clips on the objects below the animator. Setters only
 * store parameter values; advance() moves the clock, takes the transitions those values allow,
 * then writes the current clip's pose and fires the events passed on the way. Enabling resets
 * parameters and state before registering with the UI system, and the next advance() enters the
 * default state. The clock, current state and parameter values are the state that these steps
 * share.
 */
#include "engine/ui/animator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Integers are tested before general numbers because is_number() is true for them as well. Null,
// arrays and objects become an empty Value.
Value valueOf(const Json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<int>());
    if (j.is_number()) return Value(j.get<float>());
    if (j.is_string()) return Value(j.get<std::string>());
    return {};
}

// Numbers count as true above 0.5, so a blended 0 to 1 curve switches just past its midpoint.
bool truthy(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number()) return j.get<float>() > 0.5f;
    return false;
}

float number(const Json& j, float fallback = 0) { return j.is_number() ? j.get<float>() : fallback; }

// A two-element array keeps the current z. Anything shorter or not an array leaves v unchanged,
// and an element that isn't a number reads as 0.
bool readVector(const Json& j, Vector3& v) {
    if (!j.is_array() || j.size() < 2) return false;
    v = {number(j[0]), number(j[1]), j.size() > 2 ? number(j[2]) : v.z};
    return true;
}

// "localScale.x" sets one coordinate of a vector property.
void setCoordinate(Vector3& v, const std::string& suffix, const Json& value) {
    float n = number(value);
    if (suffix == "x") v.x = n;
    else if (suffix == "y") v.y = n;
    else if (suffix == "z") v.z = n;
}

}  // namespace

// Turns off all three update flags; the clock moves through advance() instead.
Animator::Animator() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

// A state of -1 together with entered_ = false makes the next advance() start at the default
// state. As onEnable calls this, parameter values set while the animator was disabled return to
// their defaults.
void Animator::reset() {
    values_.clear();
    if (controller)
        for (const auto& p : controller->parameters) values_[p.name] = p.defaultValue;
    state_ = -1;
    time_ = 0;
    entered_ = false;
}

void Animator::onEnable() {
    reset();
    if (auto* ui = UiSystem::of(engine())) ui->addAnimator(*this);
}

void Animator::onDisable() {
    if (auto* ui = UiSystem::of(engine())) ui->removeAnimator(*this);
}

// All setters and getters pass through here. An unknown name and a wrong type are treated alike:
// null, with one warning per name for the animator's lifetime, since reset() keeps warned_. The
// pointer refers into values_ and is meant for immediate use.
float* Animator::parameter(const std::string& name, AnimatorParameterType type) {
    const AnimatorParameter* p = controller ? controller->findParameter(name) : nullptr;
    if (!p || p->type != type) {
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.push_back(name);
            log::warning(format("Animator on \"{0}\": no parameter \"{1}\" of that type", object() ? object()->path() : "", name));
        }
        return nullptr;
    }
    // Fills in a declared parameter that values_ lacks, for instance when the controller was
    // assigned after the last reset().
    if (!values_.contains(name)) values_[name] = p->defaultValue;
    return &values_[name];
}

// Even a const read may store a default in values_ or a name in warned_, which is why constness is
// cast away.
const float* Animator::parameter(const std::string& name, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->parameter(name, type);
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or
// reset() clears it.
void Animator::SetTrigger(const std::string& name) {
    if (float* v = parameter(name, AnimatorParameterType::Trigger)) *v = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (float* v = parameter(name, AnimatorParameterType::Trigger)) *v = 0;
}
void Animator::setBool(const std::string& name, bool value) {
    if (float* v = parameter(name, AnimatorParameterType::Bool)) *v = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const float* v = parameter(name, AnimatorParameterType::Bool);
    return v && *v != 0;
}
void Animator::setFloat(const std::string& name, float value) {
    if (float* v = parameter(name, AnimatorParameterType::Float)) *v = value;
}
float Animator::getFloat(const std::string& name) const {
    const float* v = parameter(name, AnimatorParameterType::Float);
    return v ? *v : 0;
}
void Animator::setInteger(const std::string& name, int value) {
    if (float* v = parameter(name, AnimatorParameterType::Int)) *v = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    const float* v = parameter(name, AnimatorParameterType::Int);
    return v ? static_cast<int>(*v) : 0;
}

// Jumps to the state without checking transitions, and restarts it if it is already current.
// Setting entered_ keeps the next advance() from replacing it with the default state.
void Animator::Play(const std::string& stateName) {
    int state = controller ? controller->findState(stateName) : -1;
    if (state < 0) {
        log::warning(format("Animator on \"{0}\": no state \"{1}\"", object() ? object()->path() : "", stateName));
        return;
    }
    enter(state);
    entered_ = true;
}

std::string Animator::currentStateName() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return {};
    return controller->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (!controller || state_ < 0) return 0;
    const auto& clip = controller->states[static_cast<size_t>(state_)].clip;
    if (!clip || clip->length <= 0) return 1;
    return time_ / clip->length;
}

// Lists each clip once, in the order of the states, even when several states share it.
std::vector<Ref<AnimationClip>> Animator::clips() const {
    std::vector<Ref<AnimationClip>> out;
    if (!controller) return out;
    for (const auto& s : controller->states)
        if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

float Animator::clipLength(const std::string& clipName) const {
    for (const auto& clip : clips())
        if (clip->name == clipName) return clip->length;
    log::warning(format("Animator on \"{0}\": no clip \"{1}\"", object() ? object()->path() : "", clipName));
    return 0;
}

// All conditions must hold, and a transition without any passes once its exit time is reached. A
// parameter missing from values_ reads as 0, so IfNot holds for it.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        auto it = values_.find(c.parameter);
        const float v = it == values_.end() ? 0 : it->second;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Only switches the state and rewinds the clock. The pose and events are left to advance().
void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
}

// One step in three parts: move the clock, follow transitions, then pose the final state and fire
// its events. `from` marks the time already handled, so events in (from, now] are due.
void Animator::advance(float dt) {
    if (!controller || controller->states.empty() || !isActiveAndEnabled()) return;
    float from = time_;
    if (!entered_) {
        enter(controller->defaultState);
        entered_ = true;
        from = -1;  // events at time 0 of the first state fire
    } else {
        // Both speeds scale the step: 0.1 seconds at animator speed 2 and state speed 0.5 moves
        // the clock by 0.1.
        time_ += dt * speed * controller->states[static_cast<size_t>(state_)].speed;
    }
    // Take at most a few transitions in one frame, so that a cycle cannot hang the frame.
    for (int hops = 0; hops < 8; ++hops) {
        // Each hop looks again from the newly entered state, so a chain of transitions whose
        // conditions already hold completes within one call.
        const AnimatorTransition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const auto& t : controller->transitions) {
                // Transitions from the current state first, then those from any state.
                if ((pass == 0 && t.from != state_) || (pass == 1 && t.from != -1)) continue;
                // Without this, an unconditional any-state transition would keep re-entering its
                // own target and hold the clock at 0.
                if (t.from == -1 && t.to == state_ && t.conditions.empty()) continue;
                if (conditionsHold(t)) {
                    taken = &t;
                    break;
                }
            }
        if (!taken) break;
        // The state being left reaches the pose and the events of the time it got to.
        const AnimationClip* leaving = controller->states[static_cast<size_t>(state_)].clip.get();
        if (leaving) {
            // A looping clip at 1.3 with length 1 is left at the 0.3 pose; one that doesn't loop
            // is left at its final pose.
            const float end = leaving->loop && leaving->length > 0 ? std::fmod(time_, leaving->length) : std::min(time_, leaving->length);
            apply(*leaving, end);
            fireEvents(*leaving, from, end);
        }
        // Clears only the triggers this transition tested. Doing so before the next hop keeps one
        // trigger from driving two transitions, while other triggers stay set.
        for (const auto& c : taken->conditions)
            if (auto* p = controller->findParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger)
                values_[c.parameter] = 0;
        enter(taken->to);
        // The new state starts at time 0, and -1 makes its events at exactly 0 due.
        from = -1;
    }
    const auto& clip = controller->states[static_cast<size_t>(state_)].clip;
    if (!clip) return;
    float at = time_;
    if (clip->loop && clip->length > 0) {
        // Wrapping splits the event range in two. With length 1, moving from 0.9 to 1.2 fires
        // (0.9, 1] and then, with the clock at 0.2, everything up to 0.2.
        if (at >= clip->length) {
            fireEvents(*clip, from, clip->length);
            time_ = std::fmod(time_, clip->length);
            at = time_;
            from = -1;
        }
    } else {
        // Past the end the last pose is held. The clock itself runs on, so the next range starts
        // at or beyond the length and no event repeats.
        at = std::min(at, clip->length);
    }
    // The pose comes first so that operations called by events see the objects as they are at that
    // time.
    apply(*clip, at);
    fireEvents(*clip, from, at);
}

// Targets are looked up by path on every call, so objects may appear or vanish between frames; a
// curve without a target is skipped.
void Animator::apply(const AnimationClip& clip, float time) {
    if (!object()) return;
    for (const auto& curve : clip.curves) {
        Transform* target = curve.path.empty() ? &transform() : transform().find(curve.path);
        if (!target) continue;
        SceneObject& o = target->gameObject();
        const Json value = curve.evaluate(time);
        const std::string& property = curve.property;
        if (curve.component == "GameObject") {
            // Calls setActive only on a change, since the curve is applied again on each step.
            if (property == "active" && o.activeSelf() != truthy(value)) o.setActive(truthy(value));
            continue;
        }
        if (curve.component == "Transform") {
            const auto dot = property.find('.');
            const std::string base = property.substr(0, dot), suffix = dot == std::string::npos ? "" : property.substr(dot + 1);
            Vector3 v = base == "localPosition" ? target->localPosition()
                        : base == "localScale"  ? target->localScale()
                                                : target->localEulerAngles();
            // A whole-vector value that can't be read leaves v at the current value, which is then
            // written back unchanged.
            if (suffix.empty()) readVector(value, v);
            else setCoordinate(v, suffix, value);
            if (base == "localPosition") target->setLocalPosition(v);
            else if (base == "localScale") target->setLocalScale(v);
            else if (base == "localEulerAngles") target->setLocalEulerAngles(v);
            continue;
        }
        Ref<Component> component = o.getComponent(curve.component);
        if (!component) continue;
        if (property == "enabled") {
            if (component->enabled() != truthy(value)) component->setEnabled(truthy(value));
            continue;
        }
        // Handles alpha alone before the field lookup, leaving the other colour channels as they
        // are. A value that isn't a number keeps the current alpha.
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && property == "color.a") {
            graphic->color.a = number(value, graphic->color.a);
            continue;
        }
        // Any registered field, through its scene-file reader.
        const TypeInfo* info = component->typeInfo();
        const FieldInfo* field = nullptr;
        // Searches from the component's own type up through its bases, so the most derived field
        // of that name wins.
        for (const TypeInfo* t = info; t && !field; t = t->base) field = t->findField(property);
        if (!field) continue;
        LoadContext context(engine(), "animation " + clip.name);
        field->read(*component, value, context, curve.component + "." + property);
    }
}

void Animator::fireEvents(const AnimationClip& clip, float from, float to) {
    if (!object()) return;
    for (const auto& event : clip.events) {
        if (!(event.time > from && event.time <= to)) continue;
        // Every component on the animator's object that binds the operation gets the call.
        auto components = gameObject().components();
        for (const auto& c : components) {
            // Checked before each call because an earlier operation in this loop may have
            // destroyed the component.
            if (c->isDestroyed()) continue;
            // The nearest type that binds the operation answers, and the break keeps a base type's
            // binding of the same name from running too.
            for (const TypeInfo* t = c->typeInfo(); t; t = t->base)
                if (const OperationInfo* op = t->findOperation(event.operation)) {
                    op->call(*c, valueOf(event.argument));
                    break;
                }
        }
    }
}

}  // namespace engine
