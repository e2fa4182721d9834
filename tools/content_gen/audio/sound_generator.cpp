#include "tools/content_gen/audio/sound_generator.h"

namespace content {

void generateSounds(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace content
