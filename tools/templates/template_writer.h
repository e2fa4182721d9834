#pragma once
// Small builders for the engine's JSON template format (engine/core/scene_builder.h).

#include "engine/render/mesh_data.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace templates {

using Json = nlohmann::ordered_json;

Json component(const std::string& type, Json fields = Json::object());
Json object(const std::string& name, Json components = Json::array(), Json children = Json::array());
Json transform(const Json& position, const Json& rotation = nullptr, const Json& scale = nullptr);
Json refTo(const std::string& id);
Json templateRef(const std::string& path);
// A gradient evenly spread over the given "#rrggbb" colours.
Json gradient(const std::vector<std::string>& colors);

// Writes a two-sided unit quad in the XY plane (front facing -Z) whose vertex colours run from
// `bottom` to `top`: a sky backdrop for an unlit vertex-colour material.
void writeGradientQuad(const std::filesystem::path& file, const engine::Color& bottom, const engine::Color& top);

// Writes `points` as a ".mesh" file (vertices only) for a convex mesh collider.
void writeHullMesh(const Json& points, const std::filesystem::path& file);
// Convex mesh colliders from a list of {"points": [...]} hulls: hull i is written to the content
// path `stem` + "_i.mesh".
Json hullColliders(const Json& hulls, const std::string& stem, const std::filesystem::path& contentDir);
void writeJson(const Json& value, const std::filesystem::path& file);
Json readJson(const std::filesystem::path& file);

}  // namespace templates
