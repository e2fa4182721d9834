#pragma once
// The shredder machine: housing, two counter-rotating drum families with cutter teeth, their
// visual models and the working-zone volume, from content/recipes/machine.json into machine/.

#include <filesystem>

namespace content {

void generateMachine(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);

}  // namespace content
