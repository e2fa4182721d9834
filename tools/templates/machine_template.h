#pragma once
// The shredder machine template ("Machine/Shredder") from the generated machine description.

#include <filesystem>

namespace templates {

void writeMachineTemplate(const std::filesystem::path& contentDir);

}  // namespace templates
