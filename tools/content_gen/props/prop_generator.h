#pragma once
// Room furniture and decorations from content/recipes/props.json into props/: one mesh per prop
// with its origin at the middle of its footprint on the ground, submesh 0 lit and submesh 1 (when
// the prop has any) drawn unlit, for glowing parts such as window panes, screens and lamp shades.
// props/index.json lists every prop with its mesh, its size, the height at which things stand on
// it and whether it glows.

#include <filesystem>

namespace content {

void generateProps(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);

}  // namespace content
