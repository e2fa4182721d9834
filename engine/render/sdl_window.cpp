// The SDL2 window: a GL 3.3 core (or ES 3.0) context, the GL render backend, and the event
// pump that turns SDL events into engine input events.

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/platform/display_density.h"
#include "engine/render/window.h"

#include <SDL.h>

#include <tuple>

namespace engine {

namespace {

// The keypad's Enter and the main Return key both give Key::Return. A keycode without a case gives
// Key::Unknown, and its event is still delivered.
Key keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_SPACE: return Key::Space;
        case SDLK_F3: return Key::F3;
        default: return Key::Unknown;
    }
}

// Owns the SDL window, its GL context and one reference on SDL's video subsystem, all handed over
// by createSdlWindow. refreshSize caches the drawable size and the point-to-pixel scales; present
// and the event conversions read that cache, so a size event must refresh it before later pointer
// events are converted.
class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* window, SDL_GLContext context, std::shared_ptr<GlRenderBackend> backend)
        : window_(window), context_(context), backend_(std::move(backend)) {
        refreshSize();
    }

    ~SdlWindow() override {
        // The order matters: GL objects can be deleted only while their context is current, the
        // context goes before its window, and the video subsystem goes last. Callers of
        // renderBackend() may still hold the backend, so its GL objects are released here instead
        // of waiting for its last reference to drop.
        SDL_GL_MakeCurrent(window_, context_);
        backend_->releaseGl();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool isHeadless() const override { return false; }
    int drawableWidth() const override { return drawableW_; }
    int drawableHeight() const override { return drawableH_; }
    float dpi() const override { return dpi_; }
    bool closeRequested() const override { return closeRequested_; }
    std::shared_ptr<RenderBackend> renderBackend() override { return backend_; }
    std::string description() const override { return backend_->name(); }

    void present() override {
        // The backend presents first, because the swap shows what the back buffer holds at that
        // moment.
        backend_->present(drawableW_, drawableH_);
        SDL_GL_SwapWindow(window_);
    }

    void pollEvents(Input* input) override {
        SDL_Event e;
        // Drains the whole queue on each call. With a null input, closing, resizing and the Escape
        // shortcut still work, and the other events are dropped.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: closeRequested_ = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) refreshSize();
                    // Without focus the matching release may never arrive, so touches in progress
                    // are cancelled instead of staying held.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->cancelTouches();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches also arrive as mouse events; those would count twice.
                    if (!input || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    input->handle(mouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                             e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (!input || e.motion.which == SDL_TOUCH_MOUSEID) break;
                    input->handle(mouseEvent(PointerAction::Move, e.motion.x, e.motion.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    if (!input) break;
                    PointerEvent p;
                    p.source = PointerSource::Touch;
                    p.device = int64_t(e.tfinger.fingerId);
                    p.action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                               : e.type == SDL_FINGERUP ? PointerAction::Up
                                                        : PointerAction::Move;
                    // SDL gives finger positions as fractions of the window from its top-left. In
                    // a 720 x 1280 drawable, (0.25, 0.25) becomes pixel (180, 960) from the
                    // bottom-left.
                    p.position = {e.tfinger.x * float(drawableW_), (1 - e.tfinger.y) * float(drawableH_)};
                    input->handle(p);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Repeats are skipped so that holding Escape down does not count as the second
                    // press. The key still reaches input below.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) noteEscape(e.key.timestamp);
                    if (input)
                        input->handle(KeyEvent{keyFor(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0});
                    break;
                case SDL_TEXTINPUT:
                    // Typed text comes apart from the key events because SDL has already applied
                    // the keyboard layout and input method to it.
                    if (input) input->handle(TextEvent{e.text.text});
                    break;
                default: break;
            }
        }
    }

private:
    // Escape twice within a moment closes the window (the first press is announced).
    void noteEscape(Uint32 millis) {
        // Zero means no press so far. The unsigned subtraction stays right when the millisecond
        // counter wraps. Presses at 10000 and 11200 are 1200 apart and close the window; at 10000
        // and 12000 the second counts as a new first press.
        if (lastEscape_ != 0 && millis - lastEscape_ <= kEscapeQuitMillis) {
            closeRequested_ = true;
            return;
        }
        // A press stamped 0 is stored as 1, or it would read as no press at all.
        lastEscape_ = millis == 0 ? 1 : millis;
        log::info("Press Escape again to quit");
    }

    // With both scales at 2 and a drawable 1600 pixels high, window point (100, 50) becomes pixel
    // (200, 1500).
    PointerEvent mouseEvent(PointerAction action, int x, int y) const {
        PointerEvent p;
        p.source = PointerSource::Mouse;
        p.action = action;
        // Window points to drawable pixels, origin at the bottom-left.
        p.position = {float(x) * scaleX_, float(drawableH_) - float(y) * scaleY_};
        return p;
    }

    // SDL measures the window in points and the drawable in pixels, which differ on high-density
    // displays: 800 points across 1600 pixels give a scale of 2. A zero window size falls back to
    // a scale of 1, which avoids dividing by zero.
    void refreshSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
        scaleX_ = w > 0 ? float(drawableW_) / float(w) : 1.0f;
        scaleY_ = h > 0 ? float(drawableH_) / float(h) : 1.0f;
        // The density of the window's display per point, in drawable pixels.
        dpi_ = displayDensity(SDL_GetWindowDisplayIndex(window_)) * scaleX_;
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    std::shared_ptr<GlRenderBackend> backend_;
    int drawableW_ = 0, drawableH_ = 0;
    float scaleX_ = 1, scaleY_ = 1, dpi_ = 160;
    bool closeRequested_ = false;
    Uint32 lastEscape_ = 0;
    static constexpr Uint32 kEscapeQuitMillis = 1500;
};

}  // namespace

// The box has no parent window, so it can also report that opening the window failed. Returns true
// when SDL managed to show it.
bool showErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

// On failure returns null with the reason in error, after undoing in reverse order what was
// already set up. Once the SdlWindow exists, its destructor does that cleanup instead.
std::unique_ptr<Window> createSdlWindow(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; such a window is wanted only
    // hidden or when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !options.hidden && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifdef SHREDDER_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Like the profile and version above, these attributes affect only windows and contexts
    // created afterwards, so they are set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own multisampled target
    Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    int width = options.width, height = options.height;
    SDL_Rect usable{};
    // The usable bounds of the first display leave out space taken by task bars and docks. If the
    // query fails, the requested size stands.
    if (options.fitToScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        std::tie(width, height) = fitWindowSize(width, height, usable.w, usable.h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, flags);
    // Small enough to stay usable, any shape for landscape and tablet layouts.
    if (window && options.resizable) SDL_SetWindowMinimumSize(window, 200, 200);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The SDL error text is copied before the cleanup calls, which could replace it.
        error = std::string("cannot create a GL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The context must be current before the next two steps: the swap interval applies to the
    // current context, and the backend needs one for its GL calls.
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    auto backend = GlRenderBackend::create(options.msaaSamples, error);
    if (!backend) {
        error = "GL renderer: " + error;
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The name is read before the next line moves the backend away.
    log::info("window: " + backend->name());
    return std::make_unique<SdlWindow>(window, context, std::shared_ptr<GlRenderBackend>(std::move(backend)));
}

}  // namespace engine
