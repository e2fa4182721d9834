// Feeds arbitrary text to the launch configuration parser: it must never crash, must name a
// reason when it refuses, and what it accepts must hold well-formed keys that describe() hides.

#include "engine/platform/launch_config.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A well-formed key, and replaced by another value it leaves describe() as it was.
void checkKey(const engine::LaunchConfig& config, std::optional<std::string> engine::LaunchConfig::*member) {
    const std::optional<std::string>& key = config.*member;
    if (!key) return;
    check(key->size() == 16);
    for (char c : *key) check(isLowerHex(c));
    engine::LaunchConfig other = config;
    other.*member = std::string(16, key->front() == '0' ? '1' : '0');
    check(other.describe() == config.describe());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LaunchConfig config;
    std::string error;
    if (!engine::parseLaunchConfig(std::string_view(reinterpret_cast<const char*>(data), size), config, error)) {
        check(!error.empty());
        return 0;
    }
    checkKey(config, &engine::LaunchConfig::androidKey);
    checkKey(config, &engine::LaunchConfig::iosKey);
    return 0;
}
