#pragma once
// The font chain as the build copies it into the content folder, shared by the text tests.

#include "engine/text/text_engine.h"

#include <memory>

namespace texttest {

inline engine::TextEngine& sharedTextEngine() {
    static auto text = std::make_unique<engine::TextEngine>(std::filesystem::path(SHREDDER_CONTENT_DIR) / "fonts");
    return *text;
}

}  // namespace texttest
