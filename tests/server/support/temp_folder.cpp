/*
 * Creates a uniquely named folder on construction, throwing if that fails, and deletes it on
 * destruction.
 */
#include "tests/server/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace server_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shredder-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace server_test
