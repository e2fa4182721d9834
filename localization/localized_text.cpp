/*
 * Each refresh rewrites the label's text, font hint and line spacing together from the shared
 * manager and LanguageName, then appends `extraText` as it is, neither translated nor shaped.
 */
#include "localization/localized_text.h"

#include "localization/language_table.h"
#include "localization/localization_manager.h"

#include "engine/ui/text.h"

void LocalizedText::LocalizeText() {
    auto manager = LocalizationManager::instance;
    if (!manager) return;
    auto text = label();
    if (!text) return;
    // An empty key blanks the label without adding `extraText` or touching font hint and spacing.
    if (key.empty()) {
        text->text.clear();
        return;
    }
    text->text = manager->GetLocalizedValue(key);
    text->language = std::string(fontLanguageOf(LocalizationManager::LanguageName));
    if (LocalizationManager::LanguageName == "Arabic") {
        if (!dontFlipLine) text->lineSpacing = -1;
    } else {
        text->lineSpacing = 1;
    }
    text->text += extraText;
}
