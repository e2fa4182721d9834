#include "foundation/register_foundation_types.h"

#include "engine/core/reflection.h"
#include "foundation/app_data.h"

namespace ShredderGame {

void registerFoundationTypes(engine::TypeRegistry& registry) {
    registry.add<AppData>("AppData").field("coinsText", &AppData::coinsText).field("data", &AppData::data);
}

}  // namespace ShredderGame
