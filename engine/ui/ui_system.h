#pragma once
// The UI's part of the frame. engine::Runtime installs it after the input service, whose
// touches it reads.
//
// beginFrame: the event system turns this frame's touches into pointer events (down, up,
// click, drag) on the UI drawn last frame. layout (after lateUpdate): animators advance, then
// every root canvas is sized to the screen and its rectangles are written into their
// transforms; then the canvases' quads are built into a UiMesh, which the renderer draws in
// its render() (see ui_render.h).

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_mesh.h"

#include <memory>
#include <vector>

namespace engine {

class Animator;
class Canvas;
class Engine;
class EventSystem;
class SceneObject;
class UiRenderResources;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Creates the service (once), registers it and adds it as a system; canvases and
    // animators that are already active join it.
    static UiSystem& install(Engine& engine);
    static UiSystem* of(const Engine& engine);

    void beginFrame() override;
    void layout() override;

    // The last enabled event system.
    EventSystem* eventSystem() const;
    // Active root canvases, in the order they became active.
    std::vector<Canvas*> canvases() const;
    // The UI geometry built by the last layout(), in draw order.
    const UiMesh& mesh() const { return mesh_; }
    // Builds the mesh now (layout() does this every frame).
    const UiMesh& buildMesh();
    // Lays out every canvas now (layout() does this every frame).
    void layoutCanvases();
    UiRenderResources& renderResources() { return *renderResources_; }

    // Called by the components themselves.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void addAnimator(Animator& animator);
    void removeAnimator(Animator& animator);
    void addEventSystem(EventSystem& system);
    void removeEventSystem(EventSystem& system);

private:
    void adoptExisting(SceneObject& object);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<EventSystem>> eventSystems_;
    UiMesh mesh_;
    std::unique_ptr<UiRenderResources> renderResources_;
};

}  // namespace engine
