#include "server/bounded_json.h"

#include <string>

namespace server {

std::optional<size_t> jsonNestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return std::nullopt;
            if (depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

BoundedJsonResult readBoundedJson(std::string_view text) {
    if (!jsonNestingDepth(text)) return {std::nullopt, "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded()) return {std::nullopt, "not JSON"};
    return {std::move(value), {}};
}

std::optional<nlohmann::ordered_json> parseBoundedJson(std::string_view text) { return readBoundedJson(text).value; }

}  // namespace server
