/*
 * Lets shapes assembled in code go through the same reader as recipe files, then turns the
 * resulting solids into collider lists or a merged mesh.
 */
#include "tools/content_gen/output/model_writer.h"

#include "tools/content_gen/geometry/part_recipe.h"
#include "tools/content_gen/output/polyhedron_mesh.h"

namespace content {

PartModel partsFromJson(const nlohmann::json& colors, const nlohmann::json& parts, const std::string& label) {
    nlohmann::json recipe;
    recipe["colors"] = colors;
    recipe["parts"] = parts;
    return readPartModel(recipe, label);
}

// Pass the same origin here as to submeshMesh, or colliders and mesh shift apart.
OrderedJson hullColliders(const PartModel& model, const Vec3& origin) {
    OrderedJson list = OrderedJson::array();
    for (const auto& part : model.parts) {
        OrderedJson points = OrderedJson::array();
        for (const auto& p : part.solid.vertices()) points.push_back(vec3Json(p - origin));
        list.push_back({{"type", "hull"}, {"points", std::move(points)}});
    }
    return list;
}

engine::MeshData submeshMesh(const std::vector<const PartModel*>& models, const Vec3& origin) {
    engine::MeshData mesh;
    // The position in the list becomes the submesh index, so callers must keep it in step with
    // their material names.
    for (size_t i = 0; i < models.size(); ++i)
        mesh.append(modelMesh(*models[i], origin), engine::Matrix4x4::identity(), i);
    return mesh;
}

}  // namespace content
