#pragma once
// Finds where scene and template data (engine/core/scene_builder.h) names what the type
// registry lacks: a component type, a field of a component (in "fields" or a template copy's
// "overrides") or an operation of a connection ({"target", "component", "operation"}).

#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace contentcheck {

enum class DataKind { Scene, Template, Other };

// A scene is {"objects": [...]}; a template is one object with components, children or a
// template of its own; anything else (materials, recipes, tables) names no component.
DataKind kindOf(const engine::Json& data);

// One line per unknown name: "label: $.json.path: what is unknown".
std::vector<std::string> unknownNames(const engine::Json& data, const engine::TypeRegistry& registry,
                                      const std::string& label);

}  // namespace contentcheck
