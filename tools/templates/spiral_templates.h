#pragma once
// Templates of the spiral mini-game from the generated pieces (spiral/spiral.json): the solid and
// bad arc pieces with their colliders, debris and meshes, the ball with its trail and debris, the
// column and the base, their materials, and the gradient card behind the tower.

#include <filesystem>

namespace templates {

void writeSpiralTemplates(const std::filesystem::path& contentDir);

}  // namespace templates
