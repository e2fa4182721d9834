#pragma once
// ISO-8601 instants: "2024-03-01T12:30:00Z", with optional fraction ("...:00.250Z"), offset
// ("+02:00", "-0500") or none (read as UTC), 'T' or a space between date and time, or a date
// alone (midnight UTC).

#include "engine/platform/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<UtcTime> parseIso8601(std::string_view text);
// "2024-03-01T12:30:00.000Z"
std::string formatIso8601(UtcTime instant);

}  // namespace engine
