/*
 * Turns a language name into a table from key to text and answers look-ups from it. A start takes
 * the name from the stored preference or the device, while a dropdown choice takes it from the
 * language table; both end in the same load. That load replaces the table before it notifies, so
 * listeners read the new texts. Arabic shaping happens at look-up, so the table keeps the wording
 * of the file. The instance, language name and first event are static, but the table belongs to
 * the manager.
 */
#include "localization/localization_manager.h"

#include "localization/language_table.h"
#include "localization/localization_data.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/resources.h"
#include "engine/text/rtl_shaper.h"
#include "engine/ui/dropdown.h"

namespace {

constexpr const char* kResourceFolder = "Localization/";
constexpr const char* kFallbackLanguage = "English";
constexpr const char* kArabic = "Arabic";

// Diacritics dropped, digits shown as U+0660-U+0669: the same options for texts and numbers.
std::string shapeArabic(std::string_view text) {
    engine::RtlShapeOptions options;
    options.dropDiacritics = true;
    options.arabicIndicDigits = true;
    return engine::shapeRightToLeft(text, options);
}

// Text of `language` as it is drawn: Arabic passes through the shaper.
std::string displayForm(std::string_view language, const std::string& text) {
    return language == kArabic ? shapeArabic(text) : text;
}

}  // namespace

LocalizationManager::LocalizationManager() {
    wantsUpdate_ = false;
    wantsFixedUpdate_ = false;
    wantsLateUpdate_ = false;
}

void LocalizationManager::awake() {
    if (!instance) {
        instance = self<LocalizationManager>();
    } else if (instance.get() != this) {
        // A second copy (its scene loaded again) still runs the steps below once.
        engine().destroy(gameObjectRef());
    }
    gameObject().dontDestroyOnLoad();

    const std::string name = StartLanguage(engine());
    if (auto* store = preferences()) {
        store->setString(kLanguageKey, name);
        store->save();
    }
    LoadLocalizedText(name);
    showStoredDropdownValue();
}

// Falls back by calling itself once. With a broken "French" file the inner call loads English,
// stores "English" and notifies; the outer call then stores "French" and notifies again.
// LanguageName stays "English", matching the table in use, while the preference holds "French".
void LocalizationManager::LoadLocalizedText(std::string fileName) {
    LanguageName = fileName;
    isReady_ = false;
    // An empty table replaces the old one, so no text of the previous language survives, and
    // look-ups stop answering "Not Initialized" even if nothing is read.
    localizedText_.emplace();

    auto* resources = engine().service<engine::Resources>();
    if (!resources)
        engine::log::warning("LocalizationManager: no resources service; " + std::string(kResourceFolder) +
                             fileName + " counts as missing");
    // A missing file leaves the table empty: every look-up shows its key, the English wording.
    if (!loadTable(resources, fileName, *localizedText_)) {
        // English is the fallback, so a broken English file is not loaded again.
        if (fileName != kFallbackLanguage) LoadLocalizedText(kFallbackLanguage);
        engine::log::warning("Cannot find file!");
    }

    isReady_ = true;
    // The name asked for, also after a fallback: the next start tries that file again.
    if (auto* store = preferences()) {
        store->setString(kLanguageKey, fileName);
        store->save();
    }
    OnLanguageChanged.invoke();
    OnChangeLanguage.invoke();
}

void LocalizationManager::SetLanguage(int index) {
    if (auto* store = preferences()) {
        store->setInt(kDropdownValueKey, index);
        store->save();
    }
    // An index outside the language table gives no name, so the current texts stay and no listener
    // is called.
    if (auto name = languageAtDropdownIndex(index)) LoadLocalizedText(std::string(*name));
}

std::string LocalizationManager::StartLanguage(engine::Engine& engine) {
    std::string name = kFallbackLanguage;
    if (auto* device = engine.service<engine::DeviceInfo>())
        name = device->systemLanguage();
    else
        engine::log::warning("LocalizationManager: no device service; the system language counts as English");
    // The name found so far is passed as the default, so a stored language wins over the device's.
    if (auto* store = engine.service<engine::PreferenceStore>()) name = store->getString(kLanguageKey, name);
    return name;
}

std::string LocalizationManager::LookUpAtStart(engine::Engine& engine, const std::string& key) {
    const std::string language = StartLanguage(engine);
    std::map<std::string, std::string> table;
    // The result can be ignored: after a failure the table is empty, so the key itself is returned
    // and English is not tried.
    loadTable(engine.service<engine::Resources>(), language, table);
    auto found = table.find(key);
    if (found == table.end()) return key;
    return displayForm(language, found->second);
}

std::string LocalizationManager::LookUp(const std::string& key) {
    return instance ? instance->GetLocalizedValue(key) : key;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    // The optional tells "never loaded" apart from "loaded but empty"; the second case goes on to
    // return keys.
    if (!localizedText_) return "Not Initialized";
    auto found = localizedText_->find(key);
    if (found == localizedText_->end()) {
        engine::log::warning(missingTextString + " - " + key);
        // The key goes back unshaped, also in Arabic, because it is English wording.
        return key;
    }
    return displayForm(LanguageName, found->second);
}

// Needs no manager, only the shared name: "12" comes back unchanged in English and before the
// first load, and with Arabic-Indic digits in Arabic.
std::string LocalizationManager::ConvertNumber(const std::string& number) {
    return displayForm(LanguageName, number);
}

void LocalizationManager::CallChangeLanguage() { OnLanguageChanged.invoke(); }

void LocalizationManager::ResetSharedState() {
    instance.reset();
    LanguageName.clear();
    // Listeners and persistent calls are cleared separately, so that neither kind carries over
    // into the next run.
    OnLanguageChanged.removeAllListeners();
    OnLanguageChanged.persistentCalls().clear();
}

// Stops at the first repeated key, with the entries before it already in the table; loadTable
// clears them. A repeat in the third item is reported as "$.items[2].key".
std::optional<std::string> LocalizationManager::readTable(std::string_view text,
                                                          std::map<std::string, std::string>& table) {
    LocalizationData data;
    std::string error;
    if (!engine::fromJson(text, data, &error)) return error;
    for (size_t i = 0; i < data.items.size(); ++i) {
        const LocalizationItem& item = data.items[i];
        if (!table.emplace(item.key, item.value).second)
            return "$.items[" + std::to_string(i) + "].key: repeated key \"" + item.key + "\"";
    }
    return std::nullopt;
}

// Returns true for a missing file as well; false means only that an existing file could not be
// read or parsed, which is what makes LoadLocalizedText fall back to English.
bool LocalizationManager::loadTable(const engine::Resources* resources, const std::string& fileName,
                                    std::map<std::string, std::string>& table) {
    const std::string path = kResourceFolder + fileName;
    if (!resources || !resources->exists(path)) return true;
    std::optional<std::string> problem;
    if (auto text = resources->loadText(path))
        problem = readTable(*text, table);
    else
        problem = "the file cannot be read";
    if (!problem) return true;
    engine::log::warning(path + ": " + *problem);
    table.clear();
    return false;
}

// May return null, so callers test the result; the warning is logged on each call without a store.
engine::PreferenceStore* LocalizationManager::preferences() const {
    auto* store = engine().service<engine::PreferenceStore>();
    if (!store) engine::log::warning("LocalizationManager: no preference store; the language is not kept");
    return store;
}

void LocalizationManager::showStoredDropdownValue() {
    if (!dropdown) return;
    auto* store = preferences();
    dropdown->setValue(store ? store->getInt(kDropdownValueKey, 0) : 0);
}
