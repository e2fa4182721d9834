// The language files in content/Localization against the key catalogue and the language table.

#include "language_file_check.h"
#include "localization_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace localization_data;

namespace {

// Starts each line with a line break and an indent, so the list can follow a message directly; an
// empty list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

using Items = std::vector<std::pair<std::string, nlohmann::json>>;

// The items are a list of pairs, not a map, so that a fixture can repeat a key; the value is json
// so that it can be something other than a string.
std::string languageFile(const Items& items) {
    nlohmann::json file = {{"Language", "Test"}, {"items", nlohmann::json::array()}};
    for (const auto& [key, value] : items) file["items"].push_back({{"key", key}, {"value", value}});
    return file.dump();
}

// Covers the shapes that checkValue tells apart: a plain text, a trailing blank, blanks on both
// sides, a placeholder and a line break.
const std::vector<std::string> kFixtureCatalogue = {"Okay", "Level ", " for ", "Score: {0}", "Line\nbreak"};

// The cases below rely on this order: "Okay" is items[0], and the last entry is the one dropped
// for the missing key.
Items soundItems() {
    return {{"Okay", "D'accord"}, {"Level ", "Niveau "}, {" for ", " pour "},
            {"Score: {0}", "Points : {0}"}, {"Line\nbreak", "Saut\nde ligne"}};
}

Items englishItems() {
    Items items;
    for (const std::string& key : kFixtureCatalogue) items.push_back({key, key});
    return items;
}

// Replaces the value stored under the key and leaves the other entries alone, so the result
// differs from the given list in one place. A key that is not in the list changes nothing.
Items with(const std::string& key, const nlohmann::json& value, Items items = soundItems()) {
    for (auto& item : items)
        if (item.first == key) item.second = value;
    return items;
}

}  // namespace

TEST(LocalizationCatalogue, KeysAreNonEmptyAndUnique) {
    const std::vector<std::string> keys = loadCatalogueKeys();
    ASSERT_FALSE(keys.empty());
    std::set<std::string> seen;
    for (const std::string& key : keys) {
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(seen.insert(key).second) << "repeated catalogue key " << nlohmann::json(key).dump();
    }
}

TEST(LanguageFileCheck, ReportsEachKindOfFault) {
    Items repeated = soundItems();
    repeated.push_back({"Okay", "Bien"});
    Items missing = soundItems();
    missing.pop_back();
    Items unknown = soundItems();
    unknown.push_back({"Not a key", "Pas une clé"});

    struct Case {
        const char* name;
        std::string text;
        bool english;
        const char* expected;  // substring of the single problem; nullptr: no problem
    };
    // Each faulty text breaks exactly one rule. "Niveau un ou 2 " keeps its trailing blank so that
    // only the digit is wrong, and "pour " loses just the leading one. The invalid UTF-8 is
    // written by hand because dump() throws on such a string.
    const Case cases[] = {
        {"sound file", languageFile(soundItems()), false, nullptr},
        {"English file", languageFile(englishItems()), true, nullptr},
        {"malformed JSON", "{\"Language\": \"Test\", \"items\": [", false, "not valid JSON"},
        {"invalid UTF-8", "{\"Language\": \"Test\", \"items\": [{\"key\": \"Okay\", \"value\": \"\xff\"}]}",
         false, "not valid JSON"},
        {"items not an array", "{\"Language\": \"Test\", \"items\": {}}", false, "\"items\" is not an array"},
        {"value not a string", languageFile(with("Okay", 3)), false, "items[0] is not"},
        {"repeated key", languageFile(repeated), false, "repeated"},
        {"missing key", languageFile(missing), false, "missing"},
        {"key outside the catalogue", languageFile(unknown), false, "not in the catalogue"},
        {"lost placeholder", languageFile(with("Score: {0}", "Points :")), false, "placeholders"},
        {"lost line break", languageFile(with("Line\nbreak", "Saut de ligne")), false, "line breaks"},
        {"lost trailing blank", languageFile(with("Level ", "Niveau")), false, "trailing blank"},
        {"lost leading blank", languageFile(with(" for ", "pour ")), false, "leading blank"},
        {"added trailing blank", languageFile(with("Okay", "D'accord ")), false, "trailing blank"},
        {"digit in a value", languageFile(with("Level ", "Niveau un ou 2 ")), false, "digits"},
        {"empty value", languageFile(with("Okay", "")), false, "empty value"},
        {"English value not its key", languageFile(with("Okay", "D'accord", englishItems())), true, "not the key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = checkLanguageFile(c.text, kFixtureCatalogue, c.english);
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << joinLines(problems);
            continue;
        }
        // Exactly one problem is demanded, so a fault that also trips another check fails here.
        // ASSERT also keeps problems[0] from being read on an empty list.
        ASSERT_EQ(problems.size(), 1u) << joinLines(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(LanguageFiles, EveryFileMatchesTheCatalogue) {
    const std::vector<std::string> catalogue = loadCatalogueKeys();
    const std::vector<std::string> files = languageFileNames();
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        // English is the one file whose values must equal their keys; the others go through the
        // translation rules.
        const std::vector<std::string> problems =
            checkLanguageFile(readFile(languageFolder() / name), catalogue, name == "English");
        EXPECT_TRUE(problems.empty()) << name << ":" << joinLines(problems);
    }
}

TEST(LanguageFiles, FilesAreExactlyTheLanguageTable) {
    const std::vector<std::string> files = languageFileNames();
    std::vector<std::string> table(kLanguageTable.begin(), kLanguageTable.end());
    // set_difference needs both ranges sorted the same way. languageFileNames sorts its result
    // already; the table is in dropdown order, so a copy of it is sorted here.
    std::sort(table.begin(), table.end());
    // A set drops repeats, so equal sizes mean that no name stands twice in the table.
    ASSERT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());

    std::vector<std::string> missing, extra;
    // Table minus files gives the languages without a file; the reverse below gives stray files in
    // the folder.
    std::set_difference(table.begin(), table.end(), files.begin(), files.end(), std::back_inserter(missing));
    std::set_difference(files.begin(), files.end(), table.begin(), table.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "language files missing:" << joinLines(missing);
    EXPECT_TRUE(extra.empty()) << "files that are no language of the table:" << joinLines(extra);
}
