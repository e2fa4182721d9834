// Every character of every shipped language file is drawable by the UI's font chain: the texts
// as written and, for Arabic, as the right-to-left shaper hands them to the label.

#include "localization_data.h"

#include "engine/text/rtl_shaper.h"
#include "engine/text/text_engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

using namespace localization_data;

TEST(LanguageFontCoverage, EveryTextOfEveryLanguageIsDrawable) {
    const engine::TextEngine text(std::filesystem::path(SHREDDER_CONTENT_DIR) / "fonts");
    const std::vector<std::string> files = languageFileNames();
    ASSERT_EQ(files.size(), kLanguageTable.size());

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const nlohmann::json data = nlohmann::json::parse(readFile(languageFolder() / file));
        for (const nlohmann::json& item : data.at("items")) {
            const std::string value = item.at("value").get<std::string>();
            std::vector<std::string> shown = {value};
            if (file == "Arabic") shown.push_back(engine::shapeRightToLeft(value));
            for (const std::string& s : shown) {
                char32_t missing = 0;
                if (text.canDraw(s, &missing)) continue;
                std::ostringstream codepoint;
                codepoint << "U+" << std::hex << std::uppercase << static_cast<unsigned>(missing);
                ADD_FAILURE() << "no font draws " << codepoint.str() << " in the text of "
                              << nlohmann::json(item.at("key")).dump() << ": " << s;
            }
        }
    }
}
