#include "localization_data.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace localization_data {

std::filesystem::path sourceDir() { return SHREDDER_SOURCE_DIR; }
std::filesystem::path catalogueFile() { return sourceDir() / "content" / "localization_keys.json"; }
std::filesystem::path languageFolder() { return sourceDir() / "content" / "Localization"; }
std::filesystem::path builtScenesFolder() { return std::filesystem::path(SHREDDER_CONTENT_DIR) / "scenes"; }

std::string readFile(const std::filesystem::path& path) {
    // Binary mode hands over the bytes unchanged, without line-break translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> loadCatalogueKeys() {
    const nlohmann::json catalogue = nlohmann::json::parse(readFile(catalogueFile()));
    std::vector<std::string> keys;
    // at() throws on a missing member, so only the types are left to check by hand.
    for (const nlohmann::json& entry : catalogue.at("keys")) {
        if (!entry.at("key").is_string() || !entry.at("context").is_string())
            throw std::runtime_error("catalogue entry without string key and context: " + entry.dump());
        keys.push_back(entry["key"].get<std::string>());
    }
    return keys;
}

std::vector<std::string> languageFileNames() {
    std::vector<std::string> names;
    // The iterator's order is unspecified, hence the sort, on which set_difference in the language
    // table test depends.
    for (const auto& entry : std::filesystem::directory_iterator(languageFolder()))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace localization_data
