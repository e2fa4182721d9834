#pragma once
// Templates: object trees read from content files that never wake; Instantiate copies them.
//
// A template read by a scene or by code through load() stays for the engine's life. One read on
// use through a template reference (loadOnUse) stays while a use handed out for it is held or a
// kept template read it; releaseUnused() frees the others, with the templates only they read.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine) : engine_(engine) {}
    ~TemplateLibrary();
    // The name a template is kept under: its content path without ".json".
    static std::string withoutJson(std::string path);
    // Content path with or without ".json"; null (with `error` set) when it cannot be read.
    std::shared_ptr<SceneObject> load(const std::string& path, std::string* error = nullptr);
    // As load, for a reference read on use: `use` is set to a token that keeps the template
    // through releaseUnused() while it (or a copy) is held.
    std::shared_ptr<SceneObject> loadOnUse(const std::string& path, std::shared_ptr<const void>& use,
                                           std::string* error = nullptr);
    // Adds a tree built in code as a template under `path`.
    void add(const std::string& path, std::shared_ptr<SceneObject> root);
    // Destroys the templates nothing keeps (see above); how many.
    int releaseUnused();
    // Asks the engine for releaseUnused() at the end of this frame, after its destructions, and
    // for its assets' releaseUnused() after that.
    void releaseUnusedAtFrameEnd() { releaseRequested_ = true; }
    bool takeReleaseRequest() { return std::exchange(releaseRequested_, false); }
    bool isLoaded(const std::string& path) const;
    size_t size() const { return templates_.size(); }
    void clear();

private:
    struct Entry {
        std::shared_ptr<SceneObject> root;
        // Read by a scene or by code: never released.
        bool kept = false;
        std::weak_ptr<const void> use;
        // Templates read while this one was read.
        std::set<std::string> reads;
    };
    std::shared_ptr<SceneObject> read(const std::string& path, bool onUse, std::string* error);

    Engine& engine_;
    std::map<std::string, Entry> templates_;
    // Paths being read, outermost first.
    std::vector<std::string> reading_;
    bool releaseRequested_ = false;
};

}  // namespace engine
