#pragma once
// Copying object trees: Instantiate and template copies in scene files.

#include "engine/core/reflection.h"

#include <memory>

namespace engine {

// Copies `original` and its descendants (names, tags, layers, active flags, local placement,
// components with their registered fields). References into the copied tree are remapped to
// the copies. The copy is detached: not in a scene and not awake.
std::shared_ptr<SceneObject> cloneTree(Engine& engine, const SceneObject& original, CloneContext& clone);

}  // namespace engine
