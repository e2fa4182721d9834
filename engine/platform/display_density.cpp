/*
 * Asks SDL for one display's density, with a fixed value when no usable answer comes.
 */
#include "engine/platform/display_density.h"

#include <SDL.h>

namespace engine {

float displayDensity(int displayIndex) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return kFallbackDpi;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(displayIndex, &diagonal, &horizontal, &vertical) != 0 || horizontal <= 0 || vertical <= 0)
        return kFallbackDpi;
    // Densities of 96 and 100 give 98.
    return (horizontal + vertical) * 0.5f;
}

}  // namespace engine
