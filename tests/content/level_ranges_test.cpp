// The generated content agrees with the level table: every level button of "Main" lies in
// exactly one of the menu's environments, whose templates hold the level ranges.
#include "engine/core/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Json;

Json readContent(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SHREDDER_CONTENT_DIR) / relative);
    return Json::parse(in, nullptr, false);
}

// The fields of every component of `type` in the object tree, in file order.
void collect(const Json& objects, const std::string& type, std::vector<Json>& found) {
    for (const Json& o : objects) {
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == type) found.push_back(c.value("fields", Json::object()));
        collect(o.value("children", Json::array()), type, found);
    }
}

TEST(LevelRanges, EveryLevelOfMainLiesInExactlyOneEnvironmentOfTheMenu) {
    const Json main = readContent("scenes/Main.json");
    ASSERT_FALSE(main.is_discarded());
    std::vector<Json> menus, buttons;
    collect(main["objects"], "Menu", menus);
    collect(main["objects"], "LevelButton", buttons);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_FALSE(buttons.empty());

    struct Range { std::string name; int minLevel, maxLevel, levels = 0; };
    std::vector<Range> ranges;
    for (const Json& ref : menus[0]["environments"]) {
        const std::string path = ref.value("template", "");
        std::vector<Json> environment;
        const Json root = readContent(path + ".json");
        ASSERT_FALSE(root.is_discarded()) << path;
        collect(Json::array({root}), "Environment", environment);
        ASSERT_EQ(environment.size(), 1u) << path;
        ranges.push_back({path, environment[0].value("minLevel", 0), environment[0].value("maxLevel", 0)});
    }
    for (const Json& button : buttons) {
        const int level = button.value("levelIndex", -1);
        int holders = 0;
        for (Range& r : ranges)
            if (r.minLevel <= level && level <= r.maxLevel) ++holders, ++r.levels;
        EXPECT_EQ(holders, 1) << "level " << level;
    }
    for (const Range& r : ranges) EXPECT_GT(r.levels, 0) << r.name << " holds no level";
}

}  // namespace
