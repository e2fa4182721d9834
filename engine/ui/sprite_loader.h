#pragma once
// The sprite asset loader (see sprite.h for the forms of sprite paths).

namespace engine {

void registerSpriteLoader();

}  // namespace engine
