/*
 * Builds a JSON snapshot of a running engine, with its frame count, scenes, objects, preferences
 * and logged problems, and saves it through a temporary file that is renamed over the target.
 */
#include "engine/platform/automation/state_dump.h"

#include "engine/core/dump.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

#include <fstream>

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
    // Without a preference store the key is still there, holding an empty object.
    dump["prefs"] = prefs ? prefs->rawValues() : Json::object();
    dump["objects"] = scenes["objects"];
    dump["log"] = log;
    return dump;
}

bool writeStateDump(const Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // Invalid UTF-8 in a string is replaced, where the default handler would throw.
        out << makeStateDump(engine).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        if (!out.flush()) {
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    // The inner block has closed the stream by now, so the complete file is what gets renamed.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
