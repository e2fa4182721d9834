#pragma once
// Reading the generated content folder in tests.

#include "engine/render/mesh_data.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace content_test {

std::filesystem::path contentDir();
nlohmann::json readJson(const std::string& relative);  // fails the test (throws) when missing
engine::MeshData readMesh(const std::string& relative);
engine::Vector3 vec(const nlohmann::json& j);

}  // namespace content_test
