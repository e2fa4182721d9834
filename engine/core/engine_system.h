#pragma once
// A service that takes part in the frame: input, physics, layout, rendering, persistence.
// Systems run in the order they were added.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame: read input.
    virtual void beginFrame() {}
    // After every fixedUpdate of one fixed step: step physics, deliver contacts.
    virtual void fixedStep(float /*dt*/) {}
    // After lateUpdate: animators, UI layout.
    virtual void layout() {}
    virtual void render() {}
    // After deferred destructions, before a requested scene switch: commit stores.
    virtual void endOfFrame() {}
    // The engine is shutting down (after all objects are destroyed).
    virtual void shutdown() {}
};

}  // namespace engine
