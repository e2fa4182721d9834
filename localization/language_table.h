#pragma once
// The selectable languages in the order of the language dropdown: index i of the dropdown loads
// the file named kLanguageTable[i]. The table is generated from content/languages.json.

#include "localization/language_list.h"

#include <optional>
#include <string_view>

// The file name at a dropdown index; nothing outside the table.
inline std::optional<std::string_view> languageAtDropdownIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageTable.size())) return std::nullopt;
    return kLanguageTable[static_cast<size_t>(index)];
}

// The label's font-chain hint (BCP 47) for a language whose characters are drawn differently by
// language: Han characters have Simplified Chinese, Traditional Chinese, Japanese and Korean
// forms. Empty for the rest, where the chain picks faces by script alone.
inline std::string_view fontLanguageOf(std::string_view fileName) {
    for (const LanguageFontHint& hint : kLanguageFontHints)
        if (hint.file == fileName) return hint.bcp47;
    return {};
}
