/*
 * Chooses between the SDL window and the null one, fits a requested size to the display, and
 * copies a window's drawable size and dpi into the engine's Screen.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"

namespace engine {

std::pair<int, int> fitWindowSize(int width, int height, int areaWidth, int areaHeight) {
    // Room for the title bar and panels.
    constexpr float kShare = 0.92f;
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return {width, height};
    // The tightest ratio wins, so both sides fit: 720x1280 in a 1920x1080 area gives min(1, 2.45,
    // 0.776) and so 559x994.
    float scale = std::min({1.0f, kShare * float(areaWidth) / float(width), kShare * float(areaHeight) / float(height)});
    // The floor of 1 keeps a very thin shape from rounding to an empty side.
    return {std::max(1, int(std::lround(float(width) * scale))), std::max(1, int(std::lround(float(height) * scale)))};
}

std::unique_ptr<Window> createSdlWindow(const WindowOptions& options, std::string& error);

void Window::syncScreen(Engine& engine) const {
    Screen& s = Screen::of(engine);
    s.width = drawableWidth();
    s.height = drawableHeight();
    s.dpi = dpi();
}

std::unique_ptr<Window> createWindow(const WindowOptions& options, std::string& error) {
    if (options.headless) return createNullWindow(options);
    return createSdlWindow(options, error);
}

}  // namespace engine
