/*
 * Checks a language file in two passes once its JSON shape is established. The first walks the
 * items in file order, records each key as seen and hands the value of a catalogue key met for the
 * first time to checkValue; the second goes through the catalogue and reports the keys that were
 * not seen. Faults in single items are collected and the walk goes on, while unreadable JSON, a
 * non-object or items that are no array end the check at once.
 */
#include "language_file_check.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <unordered_set>

namespace localization_data {
namespace {

const std::regex& placeholderPattern() {
    // Static because sregex_iterator keeps a pointer to the regex, which has to outlive the
    // iteration.
    static const std::regex pattern(R"(\{[0-9]+\})");
    return pattern;
}

// A multiset ignores order but counts repeats: "{1} of {0}" matches "{0} of {1}", while "{0}" does
// not match "{0} {0}".
std::multiset<std::string> placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholderPattern());
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

bool hasDigitOutsidePlaceholders(const std::string& text) {
    // Placeholders go first, so "Points : {0}" has no digit left. Bytes of non-ASCII characters in
    // UTF-8 are 0x80 or above and cannot match 0 to 9.
    const std::string stripped = std::regex_replace(text, placeholderPattern(), "");
    return std::any_of(stripped.begin(), stripped.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWithBlank(const std::string& s) { return !s.empty() && s.front() == ' '; }
bool endsWithBlank(const std::string& s) { return !s.empty() && s.back() == ' '; }

// JSON quoting turns a line break into \n, which keeps each problem on one line.
std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

void checkValue(const std::string& key, const std::string& value, bool english,
                std::vector<std::string>& problems) {
    const std::string where = "key " + quoted(key) + ": ";
    if (english) {
        if (value != key) problems.push_back(where + "English value is not the key: " + quoted(value));
        return;
    }
    // The checks are independent, so one value can give several problems: an empty value for
    // "Level " is both empty and without its trailing blank.
    if (value.empty()) problems.push_back(where + "empty value");
    if (placeholders(value) != placeholders(key))
        problems.push_back(where + "placeholders differ from the key's: " + quoted(value));
    if (std::count(value.begin(), value.end(), '\n') != std::count(key.begin(), key.end(), '\n'))
        problems.push_back(where + "line breaks differ from the key's: " + quoted(value));
    if (startsWithBlank(value) != startsWithBlank(key))
        problems.push_back(where + "leading blank differs from the key's: " + quoted(value));
    if (endsWithBlank(value) != endsWithBlank(key))
        problems.push_back(where + "trailing blank differs from the key's: " + quoted(value));
    if (hasDigitOutsidePlaceholders(value))
        problems.push_back(where + "digits in the value: " + quoted(value));
}

}  // namespace

std::vector<std::string> checkLanguageFile(std::string_view text,
                                           const std::vector<std::string>& catalogue,
                                           bool english) {
    std::vector<std::string> problems;
    nlohmann::json file;
    try {
        file = nlohmann::json::parse(text);  // rejects malformed JSON and invalid UTF-8
    } catch (const nlohmann::json::parse_error& e) {
        return {std::string("not valid JSON: ") + e.what()};
    }
    if (!file.is_object()) return {"the file is not a JSON object"};
    if (!file.contains("Language") || !file["Language"].is_string() ||
        file["Language"].get<std::string>().empty())
        problems.push_back("\"Language\" is not a non-empty string");
    if (!file.contains("items") || !file["items"].is_array()) {
        problems.push_back("\"items\" is not an array");
        return problems;
    }

    const std::unordered_set<std::string> known(catalogue.begin(), catalogue.end());
    std::unordered_set<std::string> seen;
    const nlohmann::json& items = file["items"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const nlohmann::json& item = items[i];
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("value") || !item["value"].is_string()) {
            problems.push_back("items[" + std::to_string(i) + "] is not {\"key\": string, \"value\": string}");
            if (item.is_object() && item.contains("key") && item["key"].is_string())
                seen.insert(item["key"].get<std::string>());  // reported once, not again as missing
            continue;
        }
        const std::string key = item["key"].get<std::string>();
        // A key already seen is reported as repeated and its value is not checked, even when the
        // key is unknown to the catalogue as well.
        if (!seen.insert(key).second) {
            problems.push_back("key " + quoted(key) + ": repeated");
            continue;
        }
        if (!known.count(key)) {
            problems.push_back("key " + quoted(key) + ": not in the catalogue");
            continue;
        }
        checkValue(key, item["value"].get<std::string>(), english, problems);
    }
    for (const std::string& key : catalogue)
        if (!seen.count(key)) problems.push_back("key " + quoted(key) + ": missing");
    return problems;
}

}  // namespace localization_data
