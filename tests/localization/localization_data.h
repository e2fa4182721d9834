#pragma once
// Shared data of the localization data tests: the language table in dropdown order (generated
// from content/languages.json), the key catalogue and the language files of the repository.

#include "localization/language_list.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace localization_data {

std::filesystem::path sourceDir();
std::filesystem::path catalogueFile();      // content/localization_keys.json
std::filesystem::path languageFolder();     // content/Localization
// The build's scenes: the shipped ones copied from scenes/ and the generated ones.
std::filesystem::path builtScenesFolder();

std::string readFile(const std::filesystem::path& path);

// The keys of the catalogue in file order; throws on a catalogue that is not
// {"keys": [{"key": string, "context": string}, ...]}.
std::vector<std::string> loadCatalogueKeys();

// Names of the regular files in content/Localization, sorted.
std::vector<std::string> languageFileNames();

}  // namespace localization_data
