#pragma once
// Registers LocalizationManager, LocalizedText and LocalizedNumber with their fields and
// bindable operations.

namespace engine {
class TypeRegistry;
}

void registerLocalizationTypes(engine::TypeRegistry& registry);
