/*
 * Turns the JSON text of an automation script into ScriptStep values and runs nothing itself.
 * loadScript reads the file and passes its text to parseScript, which hands the array elements to
 * readStep one by one. The first bad step rejects the whole script, so callers get a complete list
 * or none. The error text grows on the way out: readStep names the problem, parseScript adds the
 * position and loadScript the file.
 */
#include "engine/runtime/script.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// The size is tested before the elements are looked at, and `out` keeps its old value when the
// result is false.
bool readPoint(const json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// The upper bound lets callers read the value as an int and lets the runner add 2 to it without
// overflow. A number written 3.0 is refused, since the parser stores it as floating point.
bool isCount(const json& j, int minimum) {
    return j.is_number_integer() && j.get<int64_t>() >= minimum && j.get<int64_t>() <= 100000000;
}

// Scene names become file names: letters, digits, blanks, '_', '-' and '.', never "..".
bool isSceneName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // A plain char can be negative, which std::isalnum does not accept, so the bytes are taken as
    // unsigned char.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

std::string quote(const std::string& text) { return json(text).dump(); }

// Reads one step; the problem when it is malformed.
std::string readStep(const json& j, ScriptStep& step) {
    if (!j.is_object() || j.size() != 1) return "a step is an object with exactly one member";
    const std::string& kind = j.begin().key();
    const json& v = j.begin().value();
    if (kind == "wait_frames") {
        if (!isCount(v, 0)) return "wait_frames: expected a whole number of frames, 0 or more";
        step.kind = ScriptStep::Kind::WaitFrames;
        step.frames = v.get<int>();
        step.label = "wait_frames " + std::to_string(step.frames);
    } else if (kind == "wait_seconds") {
        if (!v.is_number() || v.get<double>() < 0) return "wait_seconds: expected a number of seconds, 0 or more";
        step.kind = ScriptStep::Kind::WaitSeconds;
        step.seconds = v.get<float>();
        // Dumping the JSON value keeps 0.1 as 0.1, where std::to_string would give 0.100000.
        step.label = "wait_seconds " + v.dump();
    } else if (kind == "wait_requests") {
        if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 3600)
            return "wait_requests: expected the longest wait in seconds, more than 0 and at most 3600";
        step.kind = ScriptStep::Kind::WaitRequests;
        step.seconds = v.get<float>();
        step.label = "wait_requests " + v.dump();
    } else if (kind == "touch") {
        if (!v.is_object()) return "touch: expected {\"phase\": ..., \"x\": X, \"y\": Y}";
        auto phase = v.find("phase");
        if (phase == v.end() || !phase->is_string() ||
            !parseScriptedTouchPhase(phase->get<std::string>(), step.phase))
            return "touch.phase: expected began, moved, stationary, ended or canceled";
        auto x = v.find("x"), y = v.find("y");
        if (x == v.end() || y == v.end() || !x->is_number() || !y->is_number())
            return "touch: expected numbers \"x\" and \"y\"";
        step.from = {x->get<float>(), y->get<float>()};
        step.kind = ScriptStep::Kind::Touch;
        step.label = std::string("touch ") + scriptedTouchPhaseName(step.phase);
    } else if (kind == "tap") {
        if (!readPoint(v, step.from)) return "tap: expected [X, Y]";
        step.kind = ScriptStep::Kind::Tap;
        step.label = "tap " + v.dump();
    } else if (kind == "drag") {
        // An end is [X, Y] or the path of an object whose screen point is taken when the drag starts.
        auto readEnd = [&v](const char* key, Vector2& point, std::string& path) {
            if (!v.contains(key)) return false;
            // operator[] on a const object must not be given a missing key, hence the contains
            // test first.
            const json& end = v[key];
            if (end.is_string()) {
                path = end.get<std::string>();
                // An empty path is refused because the runner takes an empty fromObject or
                // toObject to mean that the point is used.
                return !path.empty();
            }
            return readPoint(end, point);
        };
        if (!v.is_object() || !readEnd("from", step.from, step.fromObject) || !readEnd("to", step.to, step.toObject))
            return "drag: expected {\"from\": [X, Y] or PATH, \"to\": [X, Y] or PATH, \"frames\": N}";
        // The minimum of 1 gives a drag at least one Moved touch, and the last of them lands on
        // `to`.
        if (!v.contains("frames") || !isCount(v["frames"], 1)) return "drag.frames: expected a whole number, 1 or more";
        step.frames = v["frames"].get<int>();
        step.kind = ScriptStep::Kind::Drag;
        step.label = "drag " + v["from"].dump() + " to " + v["to"].dump();
    } else if (kind == "tap_object") {
        if (!v.is_string() || v.get<std::string>().empty()) return "tap_object: expected an object path";
        step.kind = ScriptStep::Kind::TapObject;
        step.name = v.get<std::string>();
        step.label = "tap_object " + quote(step.name);
    } else if (kind == "type_text") {
        if (!v.is_string() || v.get<std::string>().empty()) return "type_text: expected the text to type";
        step.kind = ScriptStep::Kind::TypeText;
        step.name = v.get<std::string>();
        step.label = "type_text " + quote(step.name);
    } else if (kind == "load_scene") {
        // The runner builds a path under the scenes folder from this name, so its characters are
        // checked here.
        if (!v.is_string() || !isSceneName(v.get<std::string>())) return "load_scene: expected a scene name";
        step.kind = ScriptStep::Kind::LoadScene;
        step.name = v.get<std::string>();
        step.label = "load_scene " + quote(step.name);
    } else if (kind == "dump") {
        if (!v.is_string() || v.get<std::string>().empty()) return "dump: expected a file name";
        step.kind = ScriptStep::Kind::Dump;
        step.name = v.get<std::string>();
        step.label = "dump " + quote(step.name);
    } else {
        return "unknown step " + quote(kind);
    }
    // An empty text is how parseScript learns that the step was read.
    return {};
}

}  // namespace

std::optional<std::vector<ScriptStep>> parseScript(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so bad text gives a discarded value instead of a
    // throw.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_array()) {
        error = "expected a JSON array of steps";
        return std::nullopt;
    }
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < j.size(); ++i) {
        ScriptStep step;
        std::string problem = readStep(j[i], step);
        if (!problem.empty()) {
            error = "$[" + std::to_string(i) + "]: " + problem;
            return std::nullopt;
        }
        // Labels count from 1 and errors from 0: the third element is "step 3" in a label and
        // "$[2]" in an error.
        step.label = "step " + std::to_string(i + 1) + " (" + step.label + ")";
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<std::vector<ScriptStep>> loadScript(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file leaves the text empty, which parseScript then reports as not valid JSON.
    text << in.rdbuf();
    auto steps = parseScript(text.str(), error);
    if (!steps) error = file.string() + ": " + error;
    return steps;
}

}  // namespace engine
