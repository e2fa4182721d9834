#pragma once
// Shared pieces of the machine and spiral writers: building parts from JSON entries made in
// code, collider lists and meshes with one submesh per material group.

#include "tools/content_gen/geometry/part.h"
#include "tools/content_gen/output/json_values.h"

#include "engine/render/mesh_data.h"

#include <string>
#include <vector>

namespace content {

// Reads `parts` (recipe part entries) with the given palette JSON ({"name": "#rrggbb"}).
PartModel partsFromJson(const nlohmann::json& colors, const nlohmann::json& parts, const std::string& label);

// One convex-hull collider per part, points relative to `origin`: [{"type": "hull", "points": [...]}].
OrderedJson hullColliders(const PartModel& model, const Vec3& origin = Vec3(0));

// Meshes of several models merged, model i in submesh i.
engine::MeshData submeshMesh(const std::vector<const PartModel*>& models, const Vec3& origin = Vec3(0));

}  // namespace content
