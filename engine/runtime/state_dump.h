#pragma once
// The automation state dump: {"frame", "scenes", "prefs", "objects", "log", "opened_addresses"}. "objects" is the
// registry-driven tree of engine/core's dumpScenes, with whatever components add ("text",
// "screen_rect"); "prefs" holds every key of the engine's PreferenceStore with its raw value;
// "log" the warning and error lines so far ("warning: ...", "error: ...").

#include "engine/core/record.h"

#include <filesystem>
#include <string>

namespace engine {

class Engine;

Json makeStateDump(const Engine& engine);
// Writes the dump (pretty-printed) through a temporary file; false with `error` when it fails.
bool writeStateDump(const Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace engine
