#include "shredder/breakable_ui.h"

#include <algorithm>
#include <cctype>

namespace ShredderGame {

std::string BreakableUI::objectCode() const {
    std::string code = gameObject().name();
    std::replace(code.begin(), code.end(), ' ', '-');
    const std::string clone = "(Clone)";
    for (size_t at = code.find(clone); at != std::string::npos; at = code.find(clone)) code.erase(at, clone.size());
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return code;
}

}  // namespace ShredderGame
