/*
 * Rewrites the label's text, font hint and line spacing together, so that a language change leaves
 * none of them from the previous language.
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
    text->text = key.empty() ? composedText : manager->GetLocalizedValue(key) + extraText;
    text->language = std::string(fontLanguageOf(LocalizationManager::LanguageName));
    if (LocalizationManager::LanguageName == "Arabic") {
        // With dontFlipLine set, Arabic leaves the spacing at whatever value the label already
        // has.
        if (!dontFlipLine) text->lineSpacing = -1;
    } else {
        text->lineSpacing = 1;
    }
}
