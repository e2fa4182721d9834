/*
 * Reads template files into object trees, caches them by path and destroys them again. Both load
 * calls go through read, which returns the cached root or builds one, with reading_ tracking
 * nested reads. An entry survives releaseUnused while it is kept, has a live use token or is
 * listed in the reads of another entry.
 */
#include "engine/core/template_library.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_builder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

// The length test leaves a bare ".json" alone; "a/b.json" has 8 characters and is cut to its first
// 3, "a/b".
std::string TemplateLibrary::withoutJson(std::string path) {
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}

TemplateLibrary::~TemplateLibrary() = default;

std::shared_ptr<SceneObject> TemplateLibrary::load(const std::string& path, std::string* error) {
    return read(withoutJson(path), false, error);
}

std::shared_ptr<SceneObject> TemplateLibrary::loadOnUse(const std::string& rawPath, std::shared_ptr<const void>& use,
                                                        std::string* error) {
    const std::string path = withoutJson(rawPath);
    auto root = read(path, true, error);
    if (!root) return root;
    Entry& entry = templates_[path];
    auto token = entry.use.lock();
    // Holders of the same template share one token. The entry has only a weak reference to it, so
    // its lifetime is the signal and its value means nothing.
    if (!token) {
        token = std::make_shared<int>(0);
        entry.use = token;
    }
    use = std::move(token);
    return root;
}

std::shared_ptr<SceneObject> TemplateLibrary::read(const std::string& path, bool onUse, std::string* error) {
    // Whoever asks marks the template: a scene or code keeps it, a template that reads it keeps
    // it while that one stays.
    auto note = [&](Entry& entry) {
        // This can create the outer template's entry before that has a root, which is why lookups
        // also test root.
        if (!reading_.empty()) templates_[reading_.back()].reads.insert(path);
        else if (!onUse) entry.kept = true;
    };
    if (auto it = templates_.find(path); it != templates_.end() && it->second.root) {
        note(it->second);
        return it->second.root;
    }
    auto fail = [&](const std::string& why) -> std::shared_ptr<SceneObject> {
        if (error) *error = why;
        return nullptr;
    };
    if (path.find("..") != std::string::npos) return fail("template path may not leave the content folder: " + path);
    // A template being read has no cached root yet, so if A reads B and B reads A, only this check
    // stops the recursion.
    if (std::find(reading_.begin(), reading_.end(), path) != reading_.end())
        return fail("template " + path + " contains itself");
    std::filesystem::path file = engine_.contentRoot() / (path + ".json");
    std::ifstream in(file);
    if (!in) return fail("template not found: " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    reading_.push_back(path);
    SceneBuilder builder(engine_, file.string());
    auto root = builder.buildTemplate(text.str());
    // Popped before note() runs below, so this template is credited to the one that asked for it
    // and not to itself.
    reading_.pop_back();
    if (!root) {
        // Nested reads may have left an entry without a root for this path; it goes when the build
        // fails.
        if (auto it = templates_.find(path); it != templates_.end() && !it->second.root) templates_.erase(it);
        return fail(builder.error());
    }
    root->templateRoot_ = true;
    Entry& entry = templates_[path];
    entry.root = root;
    note(entry);
    return root;
}

void TemplateLibrary::add(const std::string& path, std::shared_ptr<SceneObject> root) {
    root->templateRoot_ = true;
    Entry& entry = templates_[path];
    entry.root = std::move(root);
    entry.kept = true;
}

bool TemplateLibrary::isLoaded(const std::string& path) const {
    auto it = templates_.find(withoutJson(path));
    return it != templates_.end() && it->second.root;
}

int TemplateLibrary::releaseUnused() {
    int released = 0;
    // A destroyed template drops its references, which may free the ones it read or held.
    for (bool changed = true; changed;) {
        changed = false;
        // Rebuilt on each pass: if unused X reads Y, the first pass frees X but skips Y, and the
        // second frees Y.
        std::set<std::string> readByOthers;
        for (const auto& [path, entry] : templates_) readByOthers.insert(entry.reads.begin(), entry.reads.end());
        for (auto it = templates_.begin(); it != templates_.end();) {
            const Entry& entry = it->second;
            if (entry.kept || !entry.use.expired() || readByOthers.count(it->first)) {
                ++it;
                continue;
            }
            // Copied first because erase destroys the entry, and the tree must outlive it until
            // destroyImmediate has run.
            auto root = entry.root;
            it = templates_.erase(it);
            if (root) engine_.destroyImmediate(root->self());
            ++released;
            changed = true;
        }
    }
    return released;
}

void TemplateLibrary::clear() {
    // Destroyed like scene objects so references between their components are dropped.
    auto templates = std::move(templates_);
    // Emptied before the trees are destroyed; kept flags and use tokens hold nothing back here.
    templates_.clear();
    reading_.clear();
    for (auto& [path, entry] : templates)
        if (entry.root) engine_.destroyImmediate(entry.root->self());
}

}  // namespace engine
