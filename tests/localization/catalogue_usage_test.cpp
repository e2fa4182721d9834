// Every key that game code or scene data hands to the localization look-ups is in the catalogue.
// What counts as a use is described in key_usage_scanner.h.

#include "key_usage_scanner.h"
#include "localization_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace localization_data;
namespace fs = std::filesystem;

namespace {

// Keeps the order of the uses, so comparing the result also checks the order in which they were
// found.
std::vector<std::string> keysOf(const std::vector<KeyUse>& uses) {
    std::vector<std::string> keys;
    for (const KeyUse& use : uses) keys.push_back(use.key);
    return keys;
}

// Game code folders; the engine knows no game texts and tests use made-up keys.
const char* const kCodeFolders[] = {"foundation", "shredder", "menu", "spiral", "localization", "backend", "app"};

bool isSceneData(const fs::path& file) {
    if (file.extension() != ".json") return false;
    // The catalogue and the language files hold keys as data, not as uses.
    return file != catalogueFile() && fs::relative(file, languageFolder()).begin()->string() == "..";
}

}  // namespace

TEST(KeyUsageScanner, FindsLiteralTextArgumentsInCode) {
    const std::string source = R"cpp(
        // ShowPopup("Commented out", "", "", "", nullptr, nullptr, nullptr);
        void Popup::ShowPopup(const std::string& title, const std::string& message);
        popup->ShowPopup("Upgrade Level", message, "Sure!",
                         "Not now", [this] { confirm(); }, close, nullptr);
        label = mgr->GetLocalizedValue(" for ") + mgr->GetLocalizedValue(key);
        title = LocalizationManager::LookUp("Level ") + number;
        box = LocalizationManager::LookUpAtStart(engine, "Cannot "
                                                         "start");
        SimplePopup("These are items.\n" "Now go!", u8"Retry", "", title, std::string("x"));
        auto s = R"(raw "ShowPopup(" text)";
    )cpp";
    const std::vector<KeyUse> uses = keysInSource(source, "menu/menu.cpp");
    EXPECT_EQ(keysOf(uses), (std::vector<std::string>{"Upgrade Level", "Sure!", "Not now", " for ", "Level ",
                                                      "Cannot start", "These are items.\nNow go!", "Retry"}));
    ASSERT_FALSE(uses.empty());
    EXPECT_EQ(uses[0].where, "menu/menu.cpp:4");
}

TEST(KeyUsageScanner, FindsLocalizedTextKeysInScenes) {
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Title", "components": [
            {"type": "Text", "fields": {"text": "Level "}},
            {"type": "LocalizedText", "fields": {"key": "Settings", "extraText": ":"}}],
         "children": [
            {"template": "ui/button.json", "overrides": {"LocalizedText": {"key": "Play"}}},
            {"name": "Blank", "components": [{"type": "LocalizedText", "fields": {"key": ""}}]}]}]})");
    std::vector<KeyUse> uses = keysInSceneJson(scene, "scenes/Main.json");
    // Sorting by key frees the expectations from the order in which the scanner walks the object
    // members.
    std::sort(uses.begin(), uses.end(), [](const KeyUse& a, const KeyUse& b) { return a.key < b.key; });
    ASSERT_EQ(keysOf(uses), (std::vector<std::string>{"Play", "Settings"}));
    EXPECT_EQ(uses[0].where, "scenes/Main.json: $.objects[0].children[0].overrides.LocalizedText.key");
    EXPECT_EQ(uses[1].where, "scenes/Main.json: $.objects[0].components[1].fields.key");
}

TEST(CatalogueUsage, EveryKeyUsedByCodeOrScenesIsInTheCatalogue) {
    const std::vector<std::string> catalogueKeys = loadCatalogueKeys();
    const std::set<std::string> catalogue(catalogueKeys.begin(), catalogueKeys.end());

    std::vector<KeyUse> uses;
    for (const char* folder : kCodeFolders) {
        const fs::path root = sourceDir() / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h")) continue;
            for (KeyUse& use : keysInSource(readFile(file), fs::relative(file, sourceDir()).string()))
                uses.push_back(std::move(use));
        }
    }
    // Content of the repository, and the build's scenes (shipped and generated).
    for (const fs::path& root : {sourceDir() / "content", builtScenesFolder()}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !isSceneData(entry.path())) continue;
            const std::string label = fs::relative(entry.path(), root.parent_path()).string();
            nlohmann::json data;
            try {
                data = nlohmann::json::parse(readFile(entry.path()));
            } catch (const nlohmann::json::parse_error& e) {
                ADD_FAILURE() << label << ": not valid JSON: " << e.what();
                continue;
            }
            for (KeyUse& use : keysInSceneJson(data, label)) uses.push_back(std::move(use));
        }
    }

    for (const KeyUse& use : uses)
        EXPECT_TRUE(catalogue.count(use.key))
            << use.where << ": key " << nlohmann::json(use.key).dump() << " is not in content/localization_keys.json";
}
