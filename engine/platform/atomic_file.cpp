/*
 * Writes content to a sibling ".tmp" file, closes it and renames it over the target, so the old
 * content stays until the new is complete.
 */
#include "engine/platform/atomic_file.h"

#include <fstream>

namespace engine {

bool writeFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error) {
    std::error_code ec;
    // An error here is not checked: a missing folder makes the open below fail, and flush reports
    // it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), std::streamsize(content.size()));
        if (!out.flush()) {
            error = file.string() + ": cannot be written";
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
