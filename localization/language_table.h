#pragma once
// The selectable languages in the order of the language dropdown: index i of the dropdown loads
// the file named kLanguageTable[i]. The names are file names, letter for letter.

#include <array>
#include <optional>
#include <string_view>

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

// The file name at a dropdown index; nothing outside 0 to 85.
inline std::optional<std::string_view> languageAtDropdownIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageTable.size())) return std::nullopt;
    return kLanguageTable[static_cast<size_t>(index)];
}

// The label's font-chain hint (BCP 47) for a language whose characters are drawn differently by
// language: Han characters have Simplified Chinese, Traditional Chinese, Japanese and Korean
// forms. Empty for the rest, where the chain picks faces by script alone.
inline std::string_view fontLanguageOf(std::string_view fileName) {
    if (fileName == "Chinese_Simplified") return "zh-Hans";
    if (fileName == "Chinese_Traditional") return "zh-Hant";
    if (fileName == "Japanese") return "ja";
    if (fileName == "Korean") return "ko";
    return {};
}
