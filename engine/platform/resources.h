#pragma once
// Text resources by path from the content folder ("Localization/French"). A path may name the
// file with or without its ".json" or ".txt" extension. Paths that leave the content folder
// (absolute, "..") are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    // The file's text, or nothing when there is no such resource.
    std::optional<std::string> loadText(std::string_view path) const;
    bool exists(std::string_view path) const { return resolve(path).has_value(); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::optional<std::filesystem::path> resolve(std::string_view path) const;
    std::filesystem::path root_;
};

}  // namespace engine
