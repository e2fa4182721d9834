#pragma once
// JSON helpers for generated descriptions: short, stable numbers and colour texts.

#include "tools/content_gen/geometry/convex_polyhedron.h"

#include "engine/core/math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace content {

using OrderedJson = nlohmann::ordered_json;

double roundedValue(double v);  // to 1e-5
OrderedJson vec3Json(const Vec3& v);
OrderedJson vec3Json(const engine::Vector3& v);
std::string colorHex(const engine::Color& c);
// Writes `value` with two-space indentation; creates the folder.
bool writeJsonFile(const std::filesystem::path& path, const OrderedJson& value, std::string& error);
// Reads and parses a JSON file; errors name the file.
nlohmann::json readJsonFile(const std::filesystem::path& path);

}  // namespace content
