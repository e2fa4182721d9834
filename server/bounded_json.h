#pragma once
// JSON from outside the service (request bodies, stored settings, the configuration file) read
// with a nesting limit. The depth is measured by one pass over the text before the parser runs,
// so nothing recurses on how deep the input nests.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace server {

inline constexpr size_t kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text` (strings skipped), or nothing as soon as
// it passes `limit`. Malformed text is measured as far as it goes; the parser refuses it later.
std::optional<size_t> jsonNestingDepth(std::string_view text, size_t limit = kMaxJsonDepth);

// The parsed value, or nothing when the text is not JSON or nests deeper than kMaxJsonDepth.
std::optional<nlohmann::ordered_json> parseBoundedJson(std::string_view text);

// Like parseBoundedJson, with the reason of a refusal: "nests deeper than 64 levels" or "not JSON".
struct BoundedJsonResult {
    std::optional<nlohmann::ordered_json> value;
    std::string problem;
};
BoundedJsonResult readBoundedJson(std::string_view text);

}  // namespace server
