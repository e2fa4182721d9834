#pragma once
// The game's window with its GL context and render backend, or a null twin for headless runs.
//
// engine::Runtime (engine/runtime) opens it from RuntimeOptions::window, installs input and
// rendering on it, and its WindowHost runs the frames: pollEvents (SDL events -> touches, keys,
// text), syncScreen (engine::Screen = drawable size and dpi), the engine's frame, present.
// A window that was asked for and cannot be made (no display, SDL or GL failing) is no window:
// createWindow returns null and says why; only headless runs get the null window.

#include "engine/render/render_backend.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

class Engine;
class Input;

struct WindowOptions {
    std::string title = "Shredder";
    int width = 720;  // window size in screen points (pixels on normal displays)
    int height = 1280;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    int msaaSamples = 4;
    bool headless = false;  // the null window and the null render backend
    bool hidden = false;    // a real GL context without showing the window (offscreen rendering)
    bool fitToScreen = false;  // shrink the size, keeping its shape, to fit the display's usable area
};

// The window size for a display's usable area: the size itself when it fits with a margin,
// else scaled down to fit, keeping its aspect (an empty area keeps the size).
std::pair<int, int> fitWindowSize(int width, int height, int areaWidth, int areaHeight);

class Window {
public:
    virtual ~Window() = default;
    virtual bool isHeadless() const = 0;
    // Size of what is drawn, in pixels.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual float dpi() const = 0;
    // Handles pending window events and passes input events on (input may be null).
    virtual void pollEvents(Input* input) = 0;
    // The user closed the window (or pressed Escape twice within 1.5 s).
    virtual bool closeRequested() const = 0;
    // Shows the last rendered frame.
    virtual void present() = 0;
    virtual std::shared_ptr<RenderBackend> renderBackend() = 0;
    // "GL renderer / version", or "null".
    virtual std::string description() const = 0;

    // engine::Screen follows the drawable size and dpi.
    void syncScreen(Engine& engine) const;
};

// The null window when options.headless; else the SDL window, or null with `error` set.
std::unique_ptr<Window> createWindow(const WindowOptions& options, std::string& error);
// A modal message box telling a player who started the game from a menu why it cannot run. False
// when it cannot be shown (no display); blocks until dismissed.
bool showErrorBox(const std::string& title, const std::string& message);
// The null window alone (tests).
std::unique_ptr<Window> createNullWindow(const WindowOptions& options);

}  // namespace engine
