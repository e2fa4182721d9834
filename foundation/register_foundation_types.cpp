/*
 * Adds AppData, with its coin display and progress record as fields, and the fieldless Lerper to
 * the registry by name.
 */
#include "foundation/register_foundation_types.h"

#include "engine/core/reflection.h"
#include "foundation/app_data.h"
#include "foundation/lerper.h"

namespace ShredderGame {

void registerFoundationTypes(engine::TypeRegistry& registry) {
    registry.add<AppData>("AppData").field("coinsText", &AppData::coinsText).field("data", &AppData::data);
    registry.add<Tools::Lerper>("Lerper");
}

}  // namespace ShredderGame
