#pragma once
// The user data folder: the preference store, the device identifier and the remote-settings
// cache live in it.

#include <filesystem>

namespace engine {

inline constexpr const char* kPreferenceFileName = "prefs.sqlite";
inline constexpr const char* kRemoteSettingsCacheName = "remote_settings.json";

// The user data folder of the desktop build (SDL's preference path), created if needed.
std::filesystem::path defaultDataFolder();

}  // namespace engine
