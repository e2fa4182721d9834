#pragma once
// The audio service: owns the sound output and advances it once per frame.
//
// engine::Runtime installs it: OpenAL with a window, the null output otherwise
// (RuntimeOptions::audioOutput: a test double).
//
//   engine::AudioSystem* audio = engine::AudioSystem::of(runtime.engine());
//
// OpenAL without a usable device falls back to the null backend with one log line. Audio
// sources used without an installed system install the null one on first use, so headless
// runs always keep playing states.

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

#include <memory>

namespace engine {

class Engine;

enum class AudioBackendKind { OpenAL, Null };

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::shared_ptr<AudioBackend> backend);

    static std::shared_ptr<AudioSystem> install(Engine& engine, AudioBackendKind kind);
    static std::shared_ptr<AudioSystem> install(Engine& engine, std::shared_ptr<AudioBackend> backend);
    // The installed system or null.
    static AudioSystem* of(const Engine& engine);
    // The installed system, installing the null one when there is none.
    static AudioSystem& ensure(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    // Global volume over every source (0..1).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    void beginFrame() override;
    void shutdown() override { backend_->stopAll(); }

private:
    Engine& engine_;
    std::shared_ptr<AudioBackend> backend_;
    float masterVolume_ = 1;
};

}  // namespace engine
