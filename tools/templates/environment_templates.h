#pragma once
// Level environment templates ("Environments/<name>") from content/recipes/environments.json:
// a room with fog and sky, floor with Ground, decorations that slide and spin, light, the
// machine, camera viewpoints and the tray entries of its items with their levels. The levels
// an environment holds come from the level table (content/recipes/levels.json).

#include <filesystem>

namespace templates {

void writeEnvironmentTemplates(const std::filesystem::path& recipe, const std::filesystem::path& levelTable,
                               const std::filesystem::path& contentDir);

}  // namespace templates
