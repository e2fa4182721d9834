#pragma once
// The one long-lived owner of the current language's text table. It loads a language file from
// the resources ("Localization/" + file name), answers look-ups by key (keys are the English
// wording), prepares numbers for display, remembers the chosen language in the preference
// store ("Language", "LanguageDropdownValue") and tells the game when the language changed:
// the shared OnLanguageChanged first, then this manager's OnChangeLanguage.
//
// While LanguageName is "Arabic", found texts and converted numbers pass through the
// right-to-left shaper (display order, joined forms, no diacritics, Arabic-Indic digits).
//
// The first manager created becomes `instance` and survives scene changes; a later copy (the
// scene that holds the manager loaded again) still reloads the stored language and shows the
// stored dropdown index, then its object is destroyed at the end of the frame.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Dropdown;
class Engine;
class PreferenceStore;
class Resources;
}  // namespace engine

class LocalizationManager : public engine::Component {
public:
    LocalizationManager();

    // Scene configuration.
    engine::Event<> OnChangeLanguage;           // fired after every load, after OnLanguageChanged
    engine::Ref<engine::Dropdown> dropdown;     // the settings screen's language list

    // Shared state: the manager that answers look-ups, the file name most recently asked to
    // load ("" before the first load), and the notification the localized labels follow.
    static inline engine::Ref<LocalizationManager> instance;
    static inline std::string LanguageName;
    static inline engine::Event<> OnLanguageChanged;

    void awake() override;

    // Loads the named language (replacing the table), stores the name under "Language" and
    // notifies. A file that cannot be parsed or repeats a key loads English instead.
    void LoadLocalizedText(std::string fileName);
    // Stores the dropdown index under "LanguageDropdownValue" and loads the language at that
    // index of the language table; an index outside 0 to 85 is only stored.
    void SetLanguage(int index);
    // The text for a key in the current language; the key itself when the table lacks it;
    // "Not Initialized" before the first load.
    std::string GetLocalizedValue(const std::string& key) const;
    bool GetIsReady() const { return isReady_; }
    // GetLocalizedValue of the current manager; the key itself while there is none.
    static std::string LookUp(const std::string& key);

    // The language file a start loads: the stored "Language", else the device's system language,
    // else English. Nothing is stored.
    static std::string StartLanguage(engine::Engine& engine);
    // The text for a key in StartLanguage as GetLocalizedValue would give it, read from the file
    // without a manager or any shared state (texts shown before the first scene); the key
    // itself when the file is missing, broken or lacks it.
    static std::string LookUpAtStart(engine::Engine& engine, const std::string& key);

    // A number already written in decimal digits, prepared for the current language.
    static std::string ConvertNumber(const std::string& number);
    static void CallChangeLanguage();

    // Clears the shared state as at the start of a run (for a new engine in the same process).
    static void ResetSharedState();

    // Preference keys: the current language file name, and the dropdown index chosen.
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kDropdownValueKey = "LanguageDropdownValue";

    // Text of the log line for a key the table lacks: missingTextString + " - " + key.
    const std::string missingTextString = "Localized text not found";

private:
    // Fills `table` from the language file's text; an error naming the JSON path otherwise.
    static std::optional<std::string> readTable(std::string_view text, std::map<std::string, std::string>& table);
    // Fills `table` from "Localization/<fileName>"; a missing file (or no resources) leaves it
    // empty. A warning naming the path when the file cannot be read or parsed.
    static bool loadTable(const engine::Resources* resources, const std::string& fileName,
                          std::map<std::string, std::string>& table);
    engine::PreferenceStore* preferences() const;
    void showStoredDropdownValue();

    std::optional<std::map<std::string, std::string>> localizedText_;
    bool isReady_ = false;
};
