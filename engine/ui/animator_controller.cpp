/*
 * Loads animation clips and animator controllers from JSON and registers both loaders with the
 * asset library. A controller is built in a fixed order: parameters, states, default state, then
 * transitions, because the later sections look up names among the states and parameters already
 * read. Names of states become indices on the way, so the finished transitions refer to positions
 * in the states vector. The first failed check abandons the whole controller and returns null, so
 * a half-built one is not handed out.
 */
#include "engine/ui/animator_controller.h"

#include "engine/core/engine.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The path is resolved against the engine's content root. Use out only after a true return: a
// missing file leaves it untouched, and text that does not parse leaves a discarded value in it.
bool readJsonFile(Engine& engine, const std::string& path, Json& out, std::string& error) {
    std::ifstream in(engine.contentRoot() / path);
    if (!in) {
        error = path + ": missing";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns off parse exceptions, so bad text comes back as a discarded value
    // that the next test catches.
    out = Json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return true;
}

// Matching is exact and case-sensitive. An unknown word returns false and leaves type as it was.
bool parseType(const std::string& text, AnimatorParameterType& type) {
    if (text == "trigger") type = AnimatorParameterType::Trigger;
    else if (text == "bool") type = AnimatorParameterType::Bool;
    else if (text == "float") type = AnimatorParameterType::Float;
    else if (text == "int") type = AnimatorParameterType::Int;
    else return false;
    return true;
}

bool parseMode(const std::string& text, ConditionMode& mode) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot}, {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual},
    };
    // The comparison is between a std::string and a C string, so it compares the text and not
    // pointers. No match leaves mode unchanged.
    for (auto& [name, value] : kModes)
        if (text == name) {
            mode = value;
            return true;
        }
    return false;
}

}  // namespace

// A linear search that returns the first match, so of two states with the same name only the
// earlier can be found. The -1 for "not found" is also the value a transition uses for "any
// state", so callers must tell the two apart themselves.
int AnimatorController::findState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the parameters vector, so adding parameters can invalidate it. Null
// means there is no such name.
const AnimatorParameter* AnimatorController::findParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(Engine& engine, const Json& j, const std::string& where,
                                                                 std::string& error) {
    // At least one state is required because defaultState starts at 0 and has to index a real
    // state.
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        error = where + ": $.states: expected a non-empty array of states";
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    // A missing or non-array "parameters" is not an error; the controller simply has none, and any
    // condition then fails the name check further down.
    if (j.contains("parameters") && j["parameters"].is_array()) {
        for (size_t i = 0; i < j["parameters"].size(); ++i) {
            const Json& p = j["parameters"][i];
            AnimatorParameter parameter;
            // The order of the tests matters: the entry must be known to be an object before its
            // members are read. A missing "type" counts as a trigger.
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                !parseType(p.value("type", std::string("trigger")), parameter.type)) {
                error = where + ": $.parameters[" + std::to_string(i) + "]: expected {\"name\", \"type\"}";
                return nullptr;
            }
            parameter.name = p["name"].get<std::string>();
            if (p.contains("default")) {
                const Json& d = p["default"];
                // Defaults of every type are kept as a float: true becomes 1, false 0 and the
                // number 3 becomes 3.0. Any other kind of value, such as a string, gives 0.
                parameter.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.is_number() ? d.get<float>() : 0.0f;
            }
            controller->parameters.push_back(parameter);
        }
    }
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const Json& s = j["states"][i];
        const std::string at = where + ": $.states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = at + ": expected {\"name\", \"clip\"}";
            return nullptr;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        state.speed = s.value("speed", 1.0f);
        // A string is a content path loaded through the assets, an object is a clip written
        // inline. With neither, the clip stays unset and the state is still accepted.
        if (s.contains("clip") && s["clip"].is_string()) {
            std::string why;
            state.clip = engine.assets().load<AnimationClip>(s["clip"].get<std::string>(), &why);
            if (!state.clip) {
                error = at + ".clip: " + why;
                return nullptr;
            }
        } else if (s.contains("clip") && s["clip"].is_object()) {
            auto clip = AnimationClip::fromJson(s["clip"], at + ".clip", error);
            if (!clip) return nullptr;
            // An inline clip without a name takes its state's name, so one written inside the
            // state "Opened" is called "Opened".
            if (clip->name.empty()) clip->name = state.name;
            state.clip = Ref<AnimationClip>(clip);
        }
        controller->states.push_back(std::move(state));
    }
    // This has to follow the loop over the states, since the name is looked up among them. Without
    // the key the default stays 0, the first state listed; a value that is not a string is turned
    // into -1 and rejected like an unknown name.
    if (j.contains("defaultState")) {
        controller->defaultState = j["defaultState"].is_string() ? controller->findState(j["defaultState"].get<std::string>()) : -1;
        if (controller->defaultState < 0) {
            error = where + ": $.defaultState: not the name of a state";
            return nullptr;
        }
    }
    if (j.contains("transitions") && j["transitions"].is_array()) {
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            const Json& t = j["transitions"][i];
            const std::string at = where + ": $.transitions[" + std::to_string(i) + "]";
            AnimatorTransition transition;
            const std::string from = t.is_object() ? t.value("from", std::string("Any")) : "";
            // Both "Any" and an unknown name give -1 here, so the check below looks at the text
            // again: "Any" passes, while a misspelt state name is refused. The target has no such
            // wildcard and must be a real state. An entry that is not an object gets -1 as its
            // target and fails there too, before its other members are read.
            transition.from = from == "Any" ? -1 : controller->findState(from);
            transition.to = t.is_object() && t.contains("to") && t["to"].is_string() ? controller->findState(t["to"].get<std::string>()) : -1;
            if ((transition.from < 0 && from != "Any") || transition.to < 0) {
                error = at + ": \"from\" and \"to\" must name states";
                return nullptr;
            }
            // Without a numeric "exitTime" the flag stays false, and the exitTime field just keeps
            // its default of 1.
            if (t.contains("exitTime") && t["exitTime"].is_number()) {
                transition.hasExitTime = true;
                transition.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("conditions") && t["conditions"].is_array()) {
                for (size_t k = 0; k < t["conditions"].size(); ++k) {
                    const Json& c = t["conditions"][k];
                    AnimatorCondition condition;
                    // A missing "mode" means "if", which lets a trigger or bool condition name
                    // just its parameter.
                    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string() ||
                        !parseMode(c.value("mode", std::string("if")), condition.mode)) {
                        error = at + ".conditions[" + std::to_string(k) + "]: expected {\"parameter\", \"mode\"}";
                        return nullptr;
                    }
                    condition.parameter = c["parameter"].get<std::string>();
                    // Checked while loading, so each condition in a finished controller names one
                    // of its parameters.
                    if (!controller->findParameter(condition.parameter)) {
                        error = at + ".conditions[" + std::to_string(k) + "]: unknown parameter \"" + condition.parameter + "\"";
                        return nullptr;
                    }
                    condition.threshold = c.value("threshold", 0.0f);
                    transition.conditions.push_back(condition);
                }
            }
            controller->transitions.push_back(std::move(transition));
        }
    }
    return controller;
}

void registerAnimationLoaders() {
    AssetLibrary::registerLoader<AnimationClip>([](Engine& engine, const std::string& path, std::string& error) {
        Json j;
        // The empty pointer is spelled out with its type because all returns of a lambda without a
        // declared return type must agree; a bare nullptr would not compile beside the clip
        // returned below.
        if (!readJsonFile(engine, path, j, error)) return std::shared_ptr<AnimationClip>();
        auto clip = AnimationClip::fromJson(j, path, error);
        if (clip && clip->name.empty()) {
            // "ui/PopupOpen.anim.json" is named "PopupOpen".
            std::string stem = std::filesystem::path(path).filename().string();
            // Cuts at the first dot, so a double suffix goes as a whole. A name without a dot is
            // kept complete, since find then returns npos.
            clip->name = stem.substr(0, stem.find('.'));
        }
        return clip;
    });
    AssetLibrary::registerLoader<AnimatorController>([](Engine& engine, const std::string& path, std::string& error) {
        Json j;
        if (!readJsonFile(engine, path, j, error)) return std::shared_ptr<AnimatorController>();
        return AnimatorController::fromJson(engine, j, path, error);
    });
}

}  // namespace engine
