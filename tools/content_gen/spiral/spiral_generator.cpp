#include "tools/content_gen/spiral/spiral_generator.h"

namespace content {

void generateSpiral(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace content
