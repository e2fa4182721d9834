#pragma once
// Small generated textures (PNG) from content/recipes/textures.json into textures/.

#include <filesystem>

namespace content {

void generateTextures(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);

}  // namespace content
