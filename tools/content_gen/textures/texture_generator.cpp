#include "tools/content_gen/textures/texture_generator.h"

namespace content {

void generateTextures(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace content
