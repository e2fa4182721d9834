#pragma once
// The size of what the game draws into, in pixels, and the display density. The window
// updates it every frame; headless runs keep the portrait default. Cameras and UI read it.
//
//   const engine::Screen& s = engine::Screen::of(engine);   // s.width, s.height, s.dpi

namespace engine {

class Engine;

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 160;

    // The engine's screen, created with the defaults on first use.
    static Screen& of(Engine& engine);
};

}  // namespace engine
