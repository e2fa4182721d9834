/*
 * Connects the audio types to the engine's tables: a loader that resolves clip paths against the
 * content root, and the fields and operations of AudioSource under their text names. The
 * registered fields are the ones that cloning copies and dumps write.
 */
#include "engine/audio/register_audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
    AssetLibrary::registerLoader<AudioClip>([](Engine& engine, const std::string& path, std::string& error) {
        return AudioClip::loadFile((engine.contentRoot() / path).string(), error);
    });
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

}  // namespace engine
