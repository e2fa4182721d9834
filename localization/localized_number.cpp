#include "localization/localized_number.h"

#include "localization/localization_manager.h"

#include "engine/ui/text.h"

void LocalizedNumber::LocalizeText() {
    auto text = label();
    if (!text) return;
    if (value.empty()) value = text->text;
    // value keeps the Western digits, so going back to English restores them.
    text->text = LocalizationManager::LanguageName == "English" ? value : LocalizationManager::ConvertNumber(value);
}

void LocalizedNumber::UpdateValue(std::string number) {
    value = std::move(number);
    LocalizeText();
}
