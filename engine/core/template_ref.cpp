/*
 * Links template references to the engine's library: one function reads a template on use and logs
 * any failure, the other checks a path without opening the file, so a bad reference is reported
 * when the field is read.
 */
#include "engine/core/template_ref.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"

#include <filesystem>

namespace engine::detail {

std::shared_ptr<SceneObject> loadTemplateOnUse(Engine& engine, const std::string& path,
                                               std::shared_ptr<const void>& use) {
    std::string why;
    auto root = engine.templates().loadOnUse(path, use, &why);
    if (!root) log::error("template " + path + ": " + why);
    return root;
}

std::string checkTemplatePath(Engine& engine, const std::string& rawPath) {
    const std::string path = TemplateLibrary::withoutJson(rawPath);
    if (path.find("..") != std::string::npos) return "template path may not leave the content folder: " + path;
    // With an error_code, is_regular_file reports failure instead of throwing, and such a failure
    // ends as "not found".
    std::error_code ec;
    const auto file = engine.contentRoot() / (path + ".json");
    if (!std::filesystem::is_regular_file(file, ec)) return "template not found: " + file.string();
    return {};
}

}  // namespace engine::detail
