/*
 * Parses clip JSON into curves and events sorted by time, and samples a curve at a given moment.
 * Parsing stores each key's value both as JSON and, where possible, as plain floats, so that
 * sampling can blend without reading JSON again. Sampling depends on the sort order that parsing
 * sets up.
 */
#include "engine/ui/animation_clip.h"

#include <algorithm>

namespace engine {

namespace {

// Accepts a number or a non-empty array of numbers; booleans are refused. After a false result
// `out` may hold the elements read before the bad one, so callers must go by the return value.
bool toNumbers(const Json& v, std::vector<float>& out) {
    out.clear();
    if (v.is_number()) {
        out.push_back(v.get<float>());
        return true;
    }
    if (v.is_array() && !v.empty()) {
        for (const auto& e : v) {
            if (!e.is_number()) return false;
            out.push_back(e.get<float>());
        }
        return true;
    }
    return false;
}

}  // namespace

// Times outside the keys hold the first or last value, and a curve without keys gives null. Keys
// [0, 0] and [0.25, 1] at time 0.1 give t = 0.4 and the value 0.4.
Json AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return nullptr;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than `time`. The returns above ensure that it exists and
    // has a key before it, so both dereferences are valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // Vectors of different lengths can't be blended element by element, so the earlier key's value
    // holds until the next key.
    if (stepped || a.numbers.empty() || a.numbers.size() != b.numbers.size()) return a.value;
    const float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    // The earlier key decides whether the result is a plain number or an array, since 5 and [5]
    // both hold one float.
    if (a.value.is_number()) return a.numbers[0] + (b.numbers[0] - a.numbers[0]) * t;
    Json out = Json::array();
    for (size_t i = 0; i < a.numbers.size(); ++i) out.push_back(a.numbers[i] + (b.numbers[i] - a.numbers[i]) * t);
    return out;
}

// Stops at the first malformed curve, key or event, returning null with `error` naming its
// position. On success `error` is left as it was.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& where, std::string& error) {
    if (!j.is_object()) {
        error = where + ": expected a clip object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    clip->loop = j.value("loop", false);
    float lastKey = 0;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) {
            error = where + ": $.curves: expected an array";
            return nullptr;
        }
        for (size_t i = 0; i < j["curves"].size(); ++i) {
            const Json& c = j["curves"][i];
            const std::string at = where + ": $.curves[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys") ||
                !c["keys"].is_array()) {
                error = at + ": expected {\"path\", \"component\", \"property\", \"keys\"}";
                return nullptr;
            }
            AnimationCurve curve;
            curve.path = c.value("path", std::string());
            curve.component = c.value("component", std::string("GameObject"));
            curve.property = c["property"].get<std::string>();
            for (size_t k = 0; k < c["keys"].size(); ++k) {
                const Json& key = c["keys"][k];
                if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
                    error = at + ".keys[" + std::to_string(k) + "]: expected [time, value]";
                    return nullptr;
                }
                AnimationKey parsed;
                parsed.time = key[0].get<float>();
                parsed.value = key[1];
                // One key that isn't numeric makes the whole curve switch instead of blend.
                if (!toNumbers(parsed.value, parsed.numbers)) curve.stepped = true;
                if (parsed.value.is_boolean()) curve.stepped = true;
                lastKey = std::max(lastKey, parsed.time);
                curve.keys.push_back(std::move(parsed));
            }
            // Stable, so keys sharing a time keep their file order and form a jump: with 5 and
            // then 9 both at time 1, the curve blends toward 5 and continues from 9.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
            clip->curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events") && j["events"].is_array()) {
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const Json& e = j["events"][i];
            if (!e.is_object() || !e.contains("operation") || !e["operation"].is_string()) {
                error = where + ": $.events[" + std::to_string(i) + "]: expected {\"time\", \"operation\"}";
                return nullptr;
            }
            AnimationEvent event;
            event.time = e.value("time", 0.0f);
            event.operation = e["operation"].get<std::string>();
            if (e.contains("argument")) event.argument = e["argument"];
            // Events count toward the default length too, so an event after the last key is still
            // reached.
            lastKey = std::max(lastKey, event.time);
            clip->events.push_back(std::move(event));
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // An explicit length wins even when it is shorter than the last key or event.
    clip->length = j.contains("length") && j["length"].is_number() ? j["length"].get<float>() : lastKey;
    return clip;
}

}  // namespace engine
