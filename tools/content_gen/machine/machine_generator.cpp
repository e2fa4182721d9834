#include "tools/content_gen/machine/machine_generator.h"

namespace content {

void generateMachine(const std::filesystem::path&, const std::filesystem::path&) {}

}  // namespace content
