/*
 * Provides a window without a display: its size stays as given in the options, polling leaves the
 * input untouched and presenting does nothing.
 */
#include "engine/render/null_render_backend.h"
#include "engine/render/window.h"

namespace engine {

namespace {

class NullWindow : public Window {
public:
    explicit NullWindow(const WindowOptions& options)
        : width_(options.width), height_(options.height), backend_(std::make_shared<NullRenderBackend>()) {}
    bool isHeadless() const override { return true; }
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    float dpi() const override { return 160; }
    void pollEvents(Input*) override {}
    // Never asks to close, so a main loop running on this window needs another way to end.
    bool closeRequested() const override { return false; }
    void present() override {}
    // Hands out the same backend each time, so callers share its statistics and recorded draws.
    std::shared_ptr<RenderBackend> renderBackend() override { return backend_; }
    std::string description() const override { return "null"; }

private:
    int width_, height_;
    std::shared_ptr<NullRenderBackend> backend_;
};

}  // namespace

std::unique_ptr<Window> createNullWindow(const WindowOptions& options) { return std::make_unique<NullWindow>(options); }

}  // namespace engine
