#pragma once
// Shared data of the localization data tests: the language table in dropdown order, the key
// catalogue and the language files of the repository.

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace localization_data {

// File names of the languages, indexes 0 to 85 of the language dropdown, letter for letter.
inline constexpr std::array<std::string_view, 86> kLanguageTable = {
    "English", "Afrikaans", "Albanian", "Amharic", "Arabic", "Armenian", "Azeerbaijani",
    "Belarusian", "Bosnian", "Bulgarian", "Catalan", "Chinese_Simplified", "Chinese_Traditional",
    "Croatian", "Czech", "Danish", "Dutch", "Esperanto", "Estonian", "Finnish", "French",
    "Galician", "Georgian", "German", "Greek", "Gujarati", "Hausa", "Hawaiian", "Hebrew", "Hindi",
    "Hungarian", "Icelandic", "Igbo", "Indonesian", "Irish", "Italian", "Japanese", "Kannada",
    "Kazakh", "Khmer", "Korean", "Kyrgyz", "Lao", "Latvian", "Lithuanian", "Luxembourgish",
    "Macedonian", "Malagasy", "Malay", "Malayalam", "Maltese", "Marathi", "Mongolian",
    "Myanmar_Burmese", "Nepali", "Norwegian", "Pashto", "Persian", "Polish",
    "Portuguese_Portugal_Brazil", "Punjabi", "Romanian", "Russian", "Scots_Gaelic", "Serbian",
    "Shona", "Sinhala_Sinhalese", "Slovak", "Slovenian", "Somali", "Spanish", "Swahili", "Swedish",
    "Tajik", "Tamil", "Telugu", "Thai", "Turkish", "Ukrainian", "Urdu", "Uzbek", "Vietnamese",
    "Welsh", "Yiddish", "Yoruba", "Zulu",
};

std::filesystem::path sourceDir();
std::filesystem::path catalogueFile();      // content/localization_keys.json
std::filesystem::path languageFolder();     // content/Localization

std::string readFile(const std::filesystem::path& path);

// The keys of the catalogue in file order; throws on a catalogue that is not
// {"keys": [{"key": string, "context": string}, ...]}.
std::vector<std::string> loadCatalogueKeys();

// Names of the regular files in content/Localization, sorted.
std::vector<std::string> languageFileNames();

}  // namespace localization_data
