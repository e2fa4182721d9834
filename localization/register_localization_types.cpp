/*
 * Ties text names to the members of three localization components, so that fields and operations
 * can be reached through the registry by name. The names are separate strings: renaming a C++
 * member does not change them.
 */
#include "localization/register_localization_types.h"

#include "localization/localization_manager.h"
#include "localization/localized_number.h"
#include "localization/localized_text.h"

#include "engine/core/reflection.h"
#include "engine/ui/dropdown.h"

void registerLocalizationTypes(engine::TypeRegistry& registry) {
    registry.add<LocalizationManager>("LocalizationManager")
        .field("OnChangeLanguage", &LocalizationManager::OnChangeLanguage)
        .field("dropdown", &LocalizationManager::dropdown)
        .operation("LoadLocalizedText", &LocalizationManager::LoadLocalizedText)
        .operation("SetLanguage", &LocalizationManager::SetLanguage)
        .operation("CallChangeLanguage", false,
                   [](LocalizationManager&, const engine::Value&) { LocalizationManager::CallChangeLanguage(); });

    registry.add<LocalizedText>("LocalizedText")
        .field("key", &LocalizedText::key)
        .field("extraText", &LocalizedText::extraText)
        .field("dontFlipLine", &LocalizedText::dontFlipLine)
        .operation("LocalizeText", &LocalizedText::LocalizeText);

    // Setting `value` alone leaves the label as it was; UpdateValue sets it and refreshes in one
    // step.
    registry.add<LocalizedNumber>("LocalizedNumber")
        .field("value", &LocalizedNumber::value)
        .operation("LocalizeText", &LocalizedNumber::LocalizeText)
        .operation("UpdateValue", &LocalizedNumber::UpdateValue);
}
