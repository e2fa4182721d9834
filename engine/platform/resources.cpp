/*
 * Finds resource files by a path relative to the content root and reads their text; an unresolved
 * path gives an empty optional.
 */
#include "engine/platform/resources.h"

#include "engine/core/log.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::filesystem::path> Resources::resolve(std::string_view path) const {
    std::filesystem::path relative(path);
    // Joining an absolute path would replace the root, and ".." could climb out of it, so both are
    // refused.
    if (path.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    for (const char* extension : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = root_ / relative;
        // Appends rather than replaces: "a.b" is tried as "a.b.json", and before "a.b.txt".
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        log::warning("Cannot read resource " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
