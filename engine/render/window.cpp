/*
 * Chooses between the SDL window and the null one, and copies a window's size and dpi into the
 * engine's Screen. Failure to open the SDL window is only a warning.
 */
#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine {

// Defined in sdl_window.cpp; both signatures must match.
std::unique_ptr<Window> createSdlWindow(const WindowOptions& options, std::string& error);

void Window::syncScreen(Engine& engine) const {
    Screen& s = Screen::of(engine);
    s.width = drawableWidth();
    s.height = drawableHeight();
    s.dpi = dpi();
}

std::unique_ptr<Window> createWindow(const WindowOptions& options) {
    if (options.headless) return createNullWindow(options);
    std::string error;
    if (auto window = createSdlWindow(options, error)) return window;
    log::warning("window: " + error + "; running without a window (null renderer)");
    return createNullWindow(options);
}

}  // namespace engine
