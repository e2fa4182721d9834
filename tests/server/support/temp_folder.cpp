/*
 * Creates a uniquely named folder and deletes it with its contents on destruction, and reads whole
 * files.
 */
#include "tests/server/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shredder-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readTextFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace server_test
