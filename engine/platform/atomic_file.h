#pragma once
// Replaces a file's content all at once: written beside it, then renamed over it, so a reader
// or a crash never sees half of it. Creates the parent folders.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with `error` ("<file>: <why>") when the file could not be written.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error);

}  // namespace engine
