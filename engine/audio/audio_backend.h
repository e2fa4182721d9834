#pragma once
// What the audio system asks of a sound output: voices that play a clip with a volume, a
// pitch and a loop flag. Backends: OpenAL Soft (openal_audio_backend.h) and the null twin
// (null_audio_backend.h) that keeps the same playing states by game time.

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;  // 0 is "no voice"

struct VoiceParams {
    float volume = 1;  // 0..1, already multiplied by the source's mute flag
    float pitch = 1;   // playback rate; a clip lasts length / pitch seconds
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // Starts a voice at the clip's beginning; 0 when the clip has nothing to play.
    virtual VoiceId play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    // False for finished, stopped and unknown voices.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float playbackTime(VoiceId voice) const = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Once per frame with the frame's duration: the null backend advances its voices,
    // real backends recycle finished ones.
    virtual void advance(float seconds) = 0;
    virtual void stopAll() = 0;
};

}  // namespace engine
