#pragma once
// Checks one language file's text against the key catalogue. Returns one line per problem
// (empty when the file is sound):
// - valid UTF-8 JSON of the LocalizationData shape: {"Language": string, "items": [{"key":
//   string, "value": string}, ...]};
// - no repeated key, every catalogue key present, no key outside the catalogue;
// - each value keeps its key's "{n}" placeholders and "\n" line breaks, starts and ends with a
//   blank exactly when its key does, is not empty, and holds no ASCII digit outside the
//   placeholders (numbers are inserted and converted at run time);
// - in the English file every value is its key (the digit rule does not apply there).

#include <string>
#include <string_view>
#include <vector>

namespace localization_data {

std::vector<std::string> checkLanguageFile(std::string_view text,
                                           const std::vector<std::string>& catalogue,
                                           bool english);

}  // namespace localization_data
