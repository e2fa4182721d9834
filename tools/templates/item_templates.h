#pragma once
// Breakable item templates ("Items/<code>") and their tray entries ("TrayItems/<code>") from
// the generated item descriptions.

#include <filesystem>
#include <string>
#include <vector>

namespace templates {

// Writes one template and one tray entry per item of items/index.json; returns the codes.
std::vector<std::string> writeItemTemplates(const std::filesystem::path& contentDir);

}  // namespace templates
