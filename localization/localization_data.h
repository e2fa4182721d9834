#pragma once
// The language file: one JSON object per language at "Localization/<file name>",
//   {"Language": "French", "items": [{"key": "Okay", "value": "D'accord"}, ...]}
// read with the plain-record JSON reader. Keys are the English wording of the texts.

#include "engine/core/record.h"

#include <string>
#include <tuple>
#include <vector>

struct LocalizationItem {
    std::string key;
    std::string value;

    static constexpr auto fields() {
        return std::make_tuple(engine::field("key", &LocalizationItem::key),
                               engine::field("value", &LocalizationItem::value));
    }
};

struct LocalizationData {
    std::string Language;  // the language's name; carried in the file, not used for look-ups
    std::vector<LocalizationItem> items;

    static constexpr auto fields() {
        return std::make_tuple(engine::field("Language", &LocalizationData::Language),
                               engine::field("items", &LocalizationData::items));
    }
};
