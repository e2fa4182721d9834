#pragma once
// Synthesised sounds (16-bit PCM mono WAV) from content/recipes/sounds.json into sounds/.

#include <filesystem>

namespace content {

void generateSounds(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);

}  // namespace content
