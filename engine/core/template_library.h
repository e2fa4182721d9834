#pragma once
// Templates: object trees read from content files that never wake; Instantiate copies them.

#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class SceneObject;

class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine) : engine_(engine) {}
    ~TemplateLibrary();
    // Content path with or without ".json"; null (with `error` set) when it cannot be read.
    std::shared_ptr<SceneObject> load(const std::string& path, std::string* error = nullptr);
    // Adds a tree built in code as a template under `path`.
    void add(const std::string& path, std::shared_ptr<SceneObject> root);
    void clear();

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<SceneObject>> templates_;
    std::map<std::string, bool> loading_;
};

}  // namespace engine
