/*
 * Finds the folder for user data through SDL, with a subfolder of the working folder as the
 * fallback.
 */
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path defaultDataFolder() {
    char* path = SDL_GetPrefPath("Velmora", "Shredder");
    if (!path) {
        log::warning(std::string("No user data folder (") + SDL_GetError() + "); using the working folder");
        return std::filesystem::current_path() / "shredder-data";
    }
    std::filesystem::path folder(path);
    // SDL allocated this string, so SDL_free releases it, after the copy above.
    SDL_free(path);
    return folder;
}

}  // namespace engine
