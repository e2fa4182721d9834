#pragma once
// Builds object trees from scene and template JSON. Nothing wakes while building; the caller
// attaches the roots. Errors name the file and the JSON path.
//
// Object:  {"id": "local id", "name": "...", "tag": "...", "layer": "name", "active": true,
//           "dontDestroyOnLoad": false,
//           "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z]},
//           "components": [{"type": "Name", "id": "local id", "enabled": true, "fields": {...}}],
//           "children": [ ... ]}
// or a copy of a template: {"template": "path", "name": ..., "transform": ..., "active": ...,
//           "id": ..., "overrides": {"ComponentType": {"field": value}}}
// Scene file: {"objects": [ ... ]}; template file: one object.

#include "engine/core/reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string fileLabel);

    bool buildScene(const std::string& text, std::vector<std::shared_ptr<SceneObject>>& roots);
    std::shared_ptr<SceneObject> buildTemplate(const std::string& text);
    // "file: $.json.path: what went wrong"
    std::string error() const { return context_.file() + ": " + context_.errors().firstError; }

private:
    std::shared_ptr<SceneObject> buildObject(const Json& j, const std::string& path, SceneObject* parent);
    std::shared_ptr<SceneObject> buildTemplateCopy(const Json& j, const std::string& path);
    void readTransform(const Json& j, Transform& t, const std::string& path);
    void readComponentFields(Component& c, const Json& fields, const std::string& path);
    bool finish();

    Engine& engine_;
    LoadContext context_;
    std::vector<std::shared_ptr<SceneObject>> survivors_;
};

// A new detached object with its transform, not in any scene (used by builders and copies).
std::shared_ptr<SceneObject> makeDetachedObject(Engine& engine, std::string name);

}  // namespace engine
