#pragma once
// JSON snapshots of object trees, driven by the type registry.

#include "engine/core/record.h"

namespace engine {

class Engine;
class SceneObject;

// One object's entry while it is being written; components add their own members to it.
struct DumpEntry {
    Json& json;
};

// {"name", "path", "active", "activeSelf", "position", "components": {Type: {field: value}},
//  "children": [...]} plus whatever components add.
Json dumpObject(const SceneObject& object);
// Every root of every loaded scene: {"scenes": [names], "objects": [...]}.
Json dumpScenes(const Engine& engine);

}  // namespace engine
