/*
 * Loads template files on demand and keeps one shared, sleeping object tree per path. load() looks
 * in the cache, then reads the file and hands the text to a SceneBuilder; add() registers a tree
 * built elsewhere.
 */
#include "engine/core/template_library.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_builder.h"

#include <fstream>
#include <sstream>

namespace engine {

TemplateLibrary::~TemplateLibrary() = default;

std::shared_ptr<SceneObject> TemplateLibrary::load(const std::string& rawPath, std::string* error) {
    std::string path = rawPath;
    // "a/b.json" and "a/b" become the same key.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<SceneObject> {
        if (error) *error = why;
        return nullptr;
    };
    if (path.find("..") != std::string::npos) return fail("template path may not leave the content folder: " + path);
    // The mark is set while a path is being built, so a template that includes itself fails here
    // instead of recursing forever.
    if (loading_[path]) return fail("template " + path + " contains itself");
    std::filesystem::path file = engine_.contentRoot() / (path + ".json");
    std::ifstream in(file);
    if (!in) return fail("template not found: " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    loading_[path] = true;
    SceneBuilder builder(engine_, file.string());
    auto root = builder.buildTemplate(text.str());
    // Removed on failure too, so a later load can try again.
    loading_.erase(path);
    if (!root) return fail(builder.error());
    root->templateRoot_ = true;
    templates_[path] = root;
    return root;
}

// Replaces an existing entry. Pass the path without ".json", since load() strips it before
// looking.
void TemplateLibrary::add(const std::string& path, std::shared_ptr<SceneObject> root) {
    root->templateRoot_ = true;
    templates_[path] = std::move(root);
}

void TemplateLibrary::clear() {
    // Destroyed like scene objects so references between their components are dropped.
    auto templates = std::move(templates_);
    templates_.clear();
    for (auto& [path, root] : templates) engine_.destroyImmediate(root->self());
}

}  // namespace engine
