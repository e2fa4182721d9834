#pragma once
// A loaded scene: a name and its root objects.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

}  // namespace engine
