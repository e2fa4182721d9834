/*
 * Returns the identifier kept in the data folder when it is well formed. Otherwise it makes a new
 * one, tries to store it, and returns it even if storing fails.
 */
#include "engine/platform/device_identifier.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {
namespace {

bool isIdentifier(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string generateIdentifier() {
    std::random_device source;
    std::ostringstream out;
    static const char* digits = "0123456789abcdef";
    // The low four bits of a draw pick one of sixteen digits, so 32 rounds give 128 bits.
    for (int i = 0; i < 32; ++i) out << digits[source() & 15];
    return out.str();
}

}  // namespace

std::string loadOrCreateDeviceIdentifier(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "device_id";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string kept;
        std::getline(in, kept);
        // getline drops the newline added on writing, so the length check sees just the digits; an
        // empty file leaves an empty string, which fails.
        if (isIdentifier(kept)) return kept;
        log::warning("Device identifier in " + file.string() + " is not valid; generating a new one");
    }
    std::string id = generateIdentifier();
    std::string error;
    if (!writeFileAtomically(file, id + "\n", error))
        log::error("Cannot keep the device identifier (" + error + "); it lasts for this run only");
    return id;
}

}  // namespace engine
