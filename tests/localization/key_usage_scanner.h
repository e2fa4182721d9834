#pragma once
// Finds the localization keys that game code and scene data use, so that a test can hold them
// against the key catalogue. The scan is deliberately simple:
// - C++ source: string literals (plain, prefixed, adjacent literals joined, escapes decoded;
//   comments skipped) that make up a whole argument of a call to GetLocalizedValue or LookUp
//   (argument 1), of LookUpAtStart (argument 2), of ShowPopup / SimplePopup (arguments 1 to 4:
//   the texts) or of NoticeBeforeBrokenPopup (arguments 1 and 2). Arguments built at run time
//   are not keys of their own and are skipped, as is the empty text (an absent cancel button).
// - Scene and template JSON: the "key" field of every "LocalizedText" component
//   ({"type": "LocalizedText", "fields": {"key": ...}}) and of every "LocalizedText" entry of
//   template overrides ({"overrides": {"LocalizedText": {"key": ...}}}); empty keys are skipped.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace localization_data {

struct KeyUse {
    std::string key;
    std::string where;  // "file:line" for code, "file: json path" for scenes
};

std::vector<KeyUse> keysInSource(std::string_view source, const std::string& fileLabel);
std::vector<KeyUse> keysInSceneJson(const nlohmann::json& scene, const std::string& fileLabel);

}  // namespace localization_data
