#pragma once
// The device's unique identifier: 32 lowercase hexadecimal digits, generated once and kept in
// the data folder.

#include <filesystem>
#include <string>

namespace engine {

// Reads "<dataFolder>/device_id", or generates one and writes it there (atomically). A kept
// file that does not hold a valid identifier is replaced (logged).
std::string loadOrCreateDeviceIdentifier(const std::filesystem::path& dataFolder);

}  // namespace engine
