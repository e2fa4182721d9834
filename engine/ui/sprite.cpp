/*
 * Converts pixel positions to texture coordinates, giving zero for an unsized texture.
 */
#include "engine/ui/sprite.h"

namespace engine {

Vector2 Sprite::uvAt(Vector2 pixel) const {
    if (textureWidth <= 0 || textureHeight <= 0) return {};
    return {pixel.x / textureWidth, 1.0f - pixel.y / textureHeight};
}

}  // namespace engine
