/*
 * Gathers the engine's state into one JSON object for automation and writes it to a file.
 * makeStateDump builds the object, and writeStateDump turns it into text for the atomic file
 * writer.
 */
#include "engine/runtime/state_dump.h"

#include "engine/core/dump.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"


namespace engine {

Json makeStateDump(const Engine& engine) {
    Json scenes = dumpScenes(engine);
    Json log = Json::array();
    for (const LogLine& line : log::problems())
        log.push_back(std::string(line.level == LogLevel::Error ? "error: " : "warning: ") + line.text);
    const PreferenceStore* prefs = engine.service<PreferenceStore>();
    Json dump = Json::object();
    dump["frame"] = engine.time().frameCount();
    dump["scenes"] = scenes["scenes"];
    // An absent service gives an empty value, so the member is still there for readers of the
    // dump.
    dump["prefs"] = prefs ? prefs->rawValues() : Json::object();
    dump["objects"] = scenes["objects"];
    dump["log"] = log;
    const DeviceInfo* device = engine.service<DeviceInfo>();
    dump["opened_addresses"] = device ? Json(device->openedUrls()) : Json::array();
    return dump;
}

bool writeStateDump(const Engine& engine, const std::filesystem::path& file, std::string& error) {
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default would
    // throw.
    std::string text = makeStateDump(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return writeFileAtomically(file, text, error);
}

}  // namespace engine
