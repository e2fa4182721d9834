#pragma once
// The spiral tower's pieces: arc templates of 1 to 11 sections (solid and bad) with their
// colliders, debris chunks and meshes, the ball and its debris, the central cylinder and the base
// platform, from content/recipes/spiral.json into spiral/.

#include <filesystem>

namespace content {

void generateSpiral(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);

}  // namespace content
