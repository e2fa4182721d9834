/*
 * Reads the launch configuration from JSON and checks each member strictly before any of it takes
 * effect. Loading a file reads its whole text, hands it to the parser and puts the file name
 * before any error. The parser fills a separate result and replaces the caller's configuration
 * only when every member has passed, so a failure leaves that configuration as it was.
 */
#include "engine/platform/launch_config.h"

#include "engine/core/json_input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Uppercase digits are refused, and so is an empty text, by its length.
bool isPlatformKey(const std::string& text) {
    return text.size() == 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isHttpAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

// An absent text shows as (default), while one set to an empty text shows as a pair of quotes. The
// mediation test suite, video outcomes and ad identifiers are left out, so a log line does not
// reveal that they were set.
std::string LaunchConfig::describe() const {
    auto text = [](const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : std::string("(default)"); };
    auto secret = [](const std::optional<std::string>& v) { return std::string(v ? "set" : "not set"); };
    return "backend_url " + text(backendUrl) + ", remote_settings_url " + text(remoteSettingsUrl) + ", store " +
           text(store) + ", debug " + (debug ? (*debug ? "true" : "false") : "(default)") + ", android_key " +
           secret(androidKey) + ", ios_key " + secret(iosKey);
}

bool parseLaunchConfig(std::string_view text, LaunchConfig& config, std::string& error) {
    nlohmann::json j = parseJsonInput<nlohmann::json>(text, &error);
    if (j.is_discarded()) return false;
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    LaunchConfig result;
    for (const auto& member : j.items()) {
        const std::string& name = member.key();
        const nlohmann::json& value = member.value();
        // Shared by the text members. Its error names the member and the expected type but not the
        // value, which matters for the keys.
        auto readText = [&](std::optional<std::string>& target) {
            if (!value.is_string()) {
                error = "\"" + name + "\": expected a string";
                return false;
            }
            target = value.get<std::string>();
            return true;
        };
        if (name == "backend_url" || name == "remote_settings_url") {
            auto& target = name == "backend_url" ? result.backendUrl : result.remoteSettingsUrl;
            if (!readText(target)) return false;
            // An empty address is accepted and stays distinct from an absent member: the optional
            // is set, but holds no characters.
            if (!target->empty() && !isHttpAddress(*target)) {
                error = "\"" + name + "\": expected an http:// or https:// address";
                return false;
            }
        } else if (name == "android_key" || name == "ios_key") {
            auto& target = name == "android_key" ? result.androidKey : result.iosKey;
            if (!readText(target)) return false;
            if (!isPlatformKey(*target)) {
                // The refused value is left out on purpose, since even a mistyped key may be close
                // to the real one.
                error = "\"" + name + "\": expected 16 lowercase hexadecimal digits";
                return false;
            }
        } else if (name == "store") {
            // Any text passes here; unlike addresses and keys, the store name is not checked.
            if (!readText(result.store)) return false;
        } else if (name == "debug" || name == "mediation_test_suite") {
            if (!value.is_boolean()) {
                error = "\"" + name + "\": expected true or false";
                return false;
            }
            (name == "debug" ? result.debug : result.mediationTestSuite) = value.get<bool>();
        } else if (name == "video_outcomes") {
            if (!value.is_array()) {
                error = "\"video_outcomes\": expected an array";
                return false;
            }
            // Order and repeats are kept, so "no_fill", "watched", "watched" gives three outcomes
            // in that order. One bad item refuses the whole configuration.
            for (const auto& item : value) {
                VideoOutcome outcome;
                if (!item.is_string() || !parseVideoOutcome(item.get<std::string>(), outcome)) {
                    error = "\"video_outcomes\": expected \"watched\", \"closed_early\", \"no_fill\" or \"failed_load\"";
                    return false;
                }
                result.videoOutcomes.push_back(outcome);
            }
        } else if (name == "ad_identifiers") {
            // Parsed into a local first, so the optional is set only by a complete, valid object.
            AdIdentifiers identifiers;
            std::string why;
            if (!parseAdIdentifiers(value, identifiers, why)) {
                error = "\"ad_identifiers\": " + why;
                return false;
            }
            result.adIdentifiers = std::move(identifiers);
        } else {
            // Refusing unknown names makes a misspelt member, such as "debgu", an error instead of
            // a setting that silently has no effect.
            error = "unknown member \"" + name + "\"";
            return false;
        }
    }
    // Replaces the whole configuration and does not merge: a member absent from the text ends up
    // unset even if the caller had set it before.
    config = std::move(result);
    return true;
}

bool loadLaunchConfig(const std::filesystem::path& file, LaunchConfig& config, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parseLaunchConfig(text.str(), config, error)) {
        // A wrong type then reads, for example, game.json: "debug": expected true or false.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
