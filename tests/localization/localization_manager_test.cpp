// LocalizationManager: start-up defaults, loading and its fallbacks, look-ups, number
// conversion, the dropdown index, notifications and the copy made by a reloaded scene.

#include "localization_test_support.h"

#include "localization/language_table.h"

#include "engine/text/rtl_shaper.h"
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <optional>

using l10ntest::LocalizationTest;
using l10ntest::languageFile;
using l10ntest::shippedValue;

namespace {

// The digits 2, 0, 1, 9 in the same order as in "2019": the expected conversion swaps each digit
// and does not reverse them.
const char* const kArabicIndic2019 = "\u0662\u0660\u0661\u0669";

}  // namespace

TEST_F(LocalizationTest, FreshInstallLoadsTheSystemLanguageOrAStoredOne) {
    copyShippedLanguage("English");
    copyShippedLanguage("French");
    copyShippedLanguage("German");
    struct Case {
        const char* system;
        std::optional<std::string> stored;  // "Language" before the start
        const char* expectedName;
        std::string expectedOkay;
    };
    const Case cases[] = {
        {"French", std::nullopt, "French", shippedValue("French", "Okay")},
        // Not a name of the language table and no such file: every text shows its key.
        {"Portuguese", std::nullopt, "Portuguese", "Okay"},
        {"French", std::string("German"), "German", shippedValue("German", "Okay")},
        // A stored name never reaches outside the content folder: it counts as a missing file.
        {"French", std::string("../Localization/German"), "../Localization/German", "Okay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        startFreshInstall(c.system);
        // Set between the fresh install and addManager, because the manager has read the stored
        // language by the time addManager returns.
        if (c.stored) prefs().setString("Language", *c.stored);
        logLines.clear();

        auto manager = addManager();
        ASSERT_EQ(LocalizationManager::instance, manager);
        EXPECT_TRUE(manager->GetIsReady());
        EXPECT_EQ(LocalizationManager::LanguageName, c.expectedName);
        EXPECT_EQ(manager->GetLocalizedValue("Okay"), c.expectedOkay);
        // Written back and flushed before the frame ends; the dropdown index is left absent.
        auto flushed = flushedStore();
        EXPECT_EQ(flushed->getString("Language"), c.expectedName);
        EXPECT_FALSE(flushed->hasKey("LanguageDropdownValue"));
    }
    // A name without a file is not treated like an unusable file: the keys are shown and this line
    // is not logged.
    EXPECT_FALSE(logged("Cannot find file!"));
}

// Texts shown before the first scene (the window cannot open) come from the language the start
// would load, without a manager, without shared state and without storing a choice.
TEST_F(LocalizationTest, LookUpAtStartReadsTheStartLanguage) {
    const std::string key =
        "The game could not open its window. Please check that your graphics drivers are installed and up to "
        "date.";
    for (const char* language : {"English", "French", "German", "Arabic"}) copyShippedLanguage(language);
    writeLanguage("Broken", R"({"Language": "Broken", "items": [{"key": 1}]})");
    struct Case {
        const char* system;
        std::optional<std::string> stored;  // "Language" before the start
        std::string expected;
    };
    const Case cases[] = {
        {"French", std::nullopt, shippedValue("French", key)},
        {"French", std::string("German"), shippedValue("German", key)},
        {"Arabic", std::nullopt, engine::shapeRightToLeft(shippedValue("Arabic", key))},
        // No such file, or one that cannot be read: the key, the English wording.
        {"Portuguese", std::nullopt, key},
        {"French", std::string("Broken"), key},
        {"French", std::string("../Localization/German"), key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(c.system));
        startFreshInstall(c.system);
        if (c.stored) prefs().setString("Language", *c.stored);
        EXPECT_EQ(LocalizationManager::LookUpAtStart(eng(), key), c.expected);
        EXPECT_FALSE(LocalizationManager::instance);
        EXPECT_EQ(LocalizationManager::LanguageName, "");
        EXPECT_EQ(prefs().hasKey("Language"), c.stored.has_value());
    }
}

TEST_F(LocalizationTest, MissingFileShowsKeysAndLogsEachLookUp) {
    auto manager = addManager();  // system language English, no files at all
    ASSERT_EQ(LocalizationManager::LanguageName, "English");
    EXPECT_EQ(manager->GetLocalizedValue("Level "), "Level ");
    EXPECT_TRUE(logged("Localized text not found - Level "));
    EXPECT_FALSE(logged("Cannot find file!"));
}

TEST_F(LocalizationTest, LookUpBeforeAnyLoadIsNotInitialized) {
    // An inactive manager neither loads nor registers itself as instance. A look-up then gives
    // "Not Initialized", unlike one after a load without a file, which gives the key.
    auto manager = addManager(/*active=*/false);
    EXPECT_EQ(manager->GetLocalizedValue("Okay"), "Not Initialized");
    EXPECT_FALSE(manager->GetIsReady());
    EXPECT_EQ(LocalizationManager::LanguageName, "");
    EXPECT_FALSE(LocalizationManager::instance);
}

TEST_F(LocalizationTest, ArabicShapesFoundTextsAndNumbersOnly) {
    copyShippedLanguage("English");
    copyShippedLanguage("Arabic");
    auto manager = addManager();
    EXPECT_EQ(LocalizationManager::ConvertNumber("2019"), "2019");

    manager->SetLanguage(4);
    EXPECT_EQ(LocalizationManager::LanguageName, "Arabic");
    EXPECT_EQ(prefs().getInt("LanguageDropdownValue", -99), 4);
    EXPECT_EQ(flushedStore()->getString("Language"), "Arabic");

    const std::string logical = shippedValue("Arabic", "Okay");
    const std::string shown = manager->GetLocalizedValue("Okay");
    // Without this check the next comparison would also pass if the shaper left the text as it
    // was.
    EXPECT_NE(shown, logical);
    EXPECT_EQ(shown, engine::shapeRightToLeft(logical, {.dropDiacritics = true, .arabicIndicDigits = true}));
    // A key the table lacks comes back as it is, never shaped.
    EXPECT_EQ(manager->GetLocalizedValue("No such key 12"), "No such key 12");
    EXPECT_TRUE(logged("Localized text not found - No such key 12"));
    EXPECT_EQ(LocalizationManager::ConvertNumber("2019"), kArabicIndic2019);

    // Every other language leaves digits alone, even a language with its own digits.
    for (const char* other : {"English", "Persian", "arabic", "Hindi"}) {
        SCOPED_TRACE(other);
        // "arabic" is in the list to show that the name is compared with its case: it does not
        // turn on the Arabic digits.
        manager->LoadLocalizedText(other);
        EXPECT_EQ(LocalizationManager::ConvertNumber("2019"), "2019");
    }
}

TEST_F(LocalizationTest, DropdownIndexOutsideTheTableIsStoredAndIgnored) {
    copyShippedLanguage("French");
    // The current language is French and not English, so that a wrong fall to index 0 would change
    // the name and be noticed.
    startEngine("French");
    auto manager = addManager();
    recordNotifications(*manager);
    // 86 is one past the last index, 85, and -1 one before the first. The stored value is read
    // with default 0, which equals neither, so an index that was not flushed fails.
    for (int index : {86, -1}) {
        SCOPED_TRACE(index);
        manager->SetLanguage(index);
        EXPECT_EQ(flushedStore()->getInt("LanguageDropdownValue", 0), index);
        EXPECT_EQ(LocalizationManager::LanguageName, "French");
        EXPECT_EQ(prefs().getString("Language"), "French");
    }
    EXPECT_TRUE(notifications.empty());
}

TEST_F(LocalizationTest, DropdownIndexesFollowTheLanguageTable) {
    // Stored dropdown indexes keep their language: the list only grows at its end.
    struct Case { int index; const char* file; };
    const Case cases[] = {{0, "English"}, {6, "Azeerbaijani"}, {59, "Portuguese_Portugal_Brazil"}, {85, "Zulu"}};
    ASSERT_GE(kLanguageTable.size(), 86u);
    auto manager = addManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        manager->SetLanguage(c.index);
        EXPECT_EQ(LocalizationManager::LanguageName, c.file);
        EXPECT_EQ(LocalizationManager::LanguageName, kLanguageTable[static_cast<size_t>(c.index)]);
    }
}

TEST_F(LocalizationTest, EachLoadNotifiesSharedThenOwnListeners) {
    copyShippedLanguage("English");
    copyShippedLanguage("German");
    auto manager = addManager();
    // Recording starts after addManager, so the notifications of the start-up load stay out of the
    // list.
    recordNotifications(*manager);
    manager->LoadLocalizedText("German");
    manager->LoadLocalizedText("Klingon");
    LocalizationManager::CallChangeLanguage();
    // Each of the two loads gives a shared and an own notification, though no file was written for
    // Klingon. CallChangeLanguage reaches the shared listeners alone, which makes five entries and
    // not six.
    EXPECT_EQ(notifications, (std::vector<std::string>{
                                 "OnLanguageChanged German", "OnChangeLanguage German",
                                 "OnLanguageChanged Klingon", "OnChangeLanguage Klingon",
                                 "OnLanguageChanged Klingon",
                             }));
}

TEST_F(LocalizationTest, UnusableFileFallsBackToEnglishAndKeepsTheAskedName) {
    copyShippedLanguage("English");
    const std::string english = shippedValue("English", "Okay");
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // the line naming the fault
    };
    const Case cases[] = {
        {"RepeatedKey", languageFile("RepeatedKey", {{"Okay", "D'accord"}, {"Play", "Jouer"}, {"Okay", "Bien"}}),
         "Localization/RepeatedKey: $.items[2].key: repeated key \"Okay\""},
        {"Malformed", "{\"Language\": \"Malformed\", \"items\": [", "Localization/Malformed: not valid JSON"},
        {"WrongShape", R"({"Language": "WrongShape", "items": {"key": "Okay"}})",
         "Localization/WrongShape: $.items: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLanguage(c.name, c.text);
        startFreshInstall("English");
        auto manager = addManager();
        recordNotifications(*manager);
        // Drops the lines logged at start-up, so that the exact comparison below sees those of the
        // faulty file alone.
        logLines.clear();

        manager->LoadLocalizedText(c.name);
        EXPECT_EQ(LocalizationManager::LanguageName, "English");
        EXPECT_EQ(manager->GetLocalizedValue("Okay"), english);
        // The repeated-key file gives "Play" as "Jouer" before its fault, so this shows that no
        // entry read up to there is kept.
        EXPECT_EQ(manager->GetLocalizedValue("Play"), "Play");
        // The next start tries the faulty file again.
        EXPECT_EQ(flushedStore()->getString("Language"), c.name);
        // English loads with its own notifications first, then the load asked for notifies.
        EXPECT_EQ(notifications, (std::vector<std::string>{
                                     "OnLanguageChanged English", "OnChangeLanguage English",
                                     "OnLanguageChanged English", "OnChangeLanguage English",
                                 }));
        // Comparing the whole log also shows that both look-ups above found their key, since a
        // miss would add a line.
        EXPECT_EQ(logLines, (std::vector<std::string>{c.problem, "Cannot find file!"}));
        notifications.clear();
    }
}

TEST_F(LocalizationTest, BrokenEnglishIsNotFallenBackToAgain) {
    writeLanguage("English", languageFile("English", {{"Okay", "Okay"}, {"Okay", "Okay"}}));
    writeLanguage("French", "not json");
    auto manager = addManager();  // English at start: broken, and nothing to fall back to
    EXPECT_EQ(LocalizationManager::LanguageName, "English");
    EXPECT_TRUE(logged("Cannot find file!"));
    recordNotifications(*manager);
    logLines.clear();

    manager->LoadLocalizedText("French");
    // Two notifications for the attempted English load and two for the French load that led to it,
    // the same number as with a good English file.
    EXPECT_EQ(notifications.size(), 4u);
    // The fault of French is logged before English is tried. Both files are unusable, hence two
    // closing lines, and the failed English load does not start another one.
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "Localization/French: not valid JSON",
                            "Localization/English: $.items[1].key: repeated key \"Okay\"",
                            "Cannot find file!", "Cannot find file!",
                        }));
    // Nothing of either file is used: the keys show themselves.
    EXPECT_EQ(manager->GetLocalizedValue("Okay"), "Okay");
    // The broken file maps "Okay" to itself, so the value above would be the same either way; this
    // line shows that the key was not found.
    EXPECT_TRUE(logged("Localized text not found - Okay"));
    EXPECT_EQ(prefs().getString("Language"), "French");
}

TEST_F(LocalizationTest, ManagerSurvivesSceneChangesAndItsReloadedCopyGoes) {
    copyShippedLanguage("English");
    copyShippedLanguage("French");
    nlohmann::json options = nlohmann::json::array();
    // One option per language in table order, so that dropdown index 20 is French.
    for (std::string_view name : kLanguageTable) options.push_back({{"text", name}});
    nlohmann::json menu = nlohmann::json::parse(R"({"objects": [
        {"name": "Manager", "components": [
            {"type": "LocalizationManager", "fields": {
                "dropdown": {"ref": "list"},
                "OnChangeLanguage": [{"target": {"ref": "recorder"}, "component": "ChangeRecorder", "operation": "Note"}]}}]},
        {"name": "Recorder", "id": "recorder", "components": [{"type": "ChangeRecorder"}]},
        {"name": "LanguageList", "id": "list", "components": [{"type": "Dropdown", "fields": {}}]}]})");
    // objects[2] is LanguageList; moving an object in the scene above moves this index too.
    menu["objects"][2]["components"][0]["fields"]["options"] = options;
    writeContent("scenes/Menu.json", menu.dump());
    writeContent("scenes/Other.json", R"({"objects": [{"name": "Empty"}]})");
    std::vector<std::string> changes;
    // The scene creates the recorder itself, so its log is passed through a static pointer, which
    // has to be set before the load.
    l10ntest::ChangeRecorder::log = &changes;

    ASSERT_TRUE(eng().loadSceneNow("Menu"));
    auto first = LocalizationManager::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(changes, (std::vector<std::string>{"OnChangeLanguage English"}));
    first->SetLanguage(20);  // French

    ASSERT_TRUE(eng().loadSceneNow("Other"));
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_TRUE(first);
    // The texts loaded before the change of scene are still there, although Other has no manager.
    EXPECT_EQ(first->GetLocalizedValue("Okay"), shippedValue("French", "Okay"));

    // The scene's new copy reloads the stored language, shows the stored index, then goes.
    ASSERT_TRUE(eng().loadSceneNow("Menu"));
    // Both managers are kept across scene changes now; the copy is the one that is not `instance`.
    engine::Ref<LocalizationManager> copyManager;
    // The search has to come before frame(): right after the load the copy still exists, and one
    // frame later it is gone.
    for (const auto& root : eng().dontDestroyOnLoadScene().roots())
        if (auto manager = root->getComponent<LocalizationManager>(); manager && manager != first) copyManager = manager;
    ASSERT_TRUE(copyManager);
    // This dropdown was built anew with the scene and has no value in its fields, so 20 comes from
    // the index that SetLanguage stored.
    EXPECT_EQ(copyManager->dropdown->value(), 20);
    EXPECT_EQ(LocalizationManager::LanguageName, "French");
    eng().frame(1.0f / 60);
    // A Ref tests false once its component is destroyed, while first still tests true below.
    EXPECT_FALSE(copyManager);
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_TRUE(first);
}
