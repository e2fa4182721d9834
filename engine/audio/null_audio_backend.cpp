/*
 * Each playing voice is one map entry: play adds it, update swaps its parameters, and advance
 * moves its position until the clip's end erases or rewinds it.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/audio_clip.h"

#include <cmath>

namespace engine {

VoiceId NullAudioBackend::play(const AudioClip& clip, const VoiceParams& params) {
    // An empty clip gets no voice and yields 0, which no first voice can collide with because
    // numbering begins at 1.
    if (clip.length() <= 0) return 0;
    VoiceId id = next_++;
    voices_[id] = Voice{clip.length(), 0, params};
    return id;
}

void NullAudioBackend::update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

float NullAudioBackend::playbackTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : float(it->second.position);
}

const VoiceParams* NullAudioBackend::params(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.params;
}

void NullAudioBackend::advance(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A negative pitch counts as 0, so the voice holds its position instead of running
        // backwards.
        v.position += double(seconds) * std::max(0.0f, v.params.pitch);
        // Frame times summed in float land a hair short of round lengths.
        if (v.position >= v.length - 1e-6) {
            if (!v.params.loop) {
                it = voices_.erase(it);
                continue;
            }
            // Keeps the overshoot: a 1 s loop that reaches 1.25 s goes on from 0.25 s.
            v.position = std::max(0.0, std::fmod(v.position, v.length));
        }
        ++it;
    }
}

}  // namespace engine
