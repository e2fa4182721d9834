/*
 * Chooses a sound backend, wraps it in a system and registers that with the engine. Sources reach
 * it through ensure, which installs a null-backed system if none is present.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::shared_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

std::shared_ptr<AudioSystem> AudioSystem::install(Engine& engine, AudioBackendKind kind) {
    std::shared_ptr<AudioBackend> backend;
    if (kind == AudioBackendKind::OpenAL) {
        std::string error;
        backend = createOpenAlAudioBackend(error);
        if (!backend) log::warning("audio: " + error + "; sound is off (null audio backend)");
    }
    // Covers both a requested null backend and a failed OpenAL start.
    if (!backend) backend = std::make_shared<NullAudioBackend>();
    return install(engine, std::move(backend));
}

std::shared_ptr<AudioSystem> AudioSystem::install(Engine& engine, std::shared_ptr<AudioBackend> backend) {
    auto system = std::make_shared<AudioSystem>(engine, std::move(backend));
    // Registered twice: as a service so that of() can find it, and as a system so that the engine
    // calls it each frame.
    engine.setService<AudioSystem>(system);
    engine.addSystem(system);
    return system;
}

AudioSystem* AudioSystem::of(const Engine& engine) { return engine.service<AudioSystem>(); }

AudioSystem& AudioSystem::ensure(Engine& engine) {
    if (auto* system = of(engine)) return *system;
    return *install(engine, AudioBackendKind::Null);
}

void AudioSystem::setMasterVolume(float volume) {
    // Clamped before storing, so masterVolume() reports the value the backend received.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(masterVolume_);
}

// Uses unscaled time, so slowing the game doesn't stretch the voices the backend advances.
void AudioSystem::beginFrame() { backend_->advance(engine_.time().unscaledDeltaTime()); }

}  // namespace engine
