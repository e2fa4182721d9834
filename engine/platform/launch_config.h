#pragma once
// The game's launch configuration file (--config): JSON with the optional members
// "backend_url", "android_key", "ios_key", "remote_settings_url", "store", "debug",
// "mediation_test_suite" (open the video network's mediation test suite), "video_outcomes" (the outcomes of the rewarded videos loaded in turn: "watched", "closed_early",
// "no_fill", "failed_load") and "ad_identifiers" (replaces the content file "ads.json").
// Absent members keep the scene's or the build's value. The platform keys are secrets: they are
// never logged, and describe() shows only whether they are set.

#include "engine/platform/rewarded_video.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LaunchConfig {
    std::optional<std::string> backendUrl;
    std::optional<std::string> androidKey;  // 16 lowercase hexadecimal digits
    std::optional<std::string> iosKey;      // 16 lowercase hexadecimal digits
    std::optional<std::string> remoteSettingsUrl;
    std::optional<std::string> store;
    std::optional<bool> debug;
    std::optional<bool> mediationTestSuite;
    std::vector<VideoOutcome> videoOutcomes;
    std::optional<AdIdentifiers> adIdentifiers;

    // For logs: addresses, store and debug as they are, keys as "set" or "not set".
    std::string describe() const;
};

// False with `error` naming the member when the text is not a valid configuration (not JSON,
// an unknown member, a wrong type, a malformed key or address). Errors never quote key values.
bool parseLaunchConfig(std::string_view text, LaunchConfig& config, std::string& error);
bool loadLaunchConfig(const std::filesystem::path& file, LaunchConfig& config, std::string& error);

}  // namespace engine
