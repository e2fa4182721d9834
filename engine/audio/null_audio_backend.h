#pragma once
// Sound output that plays nothing but keeps every voice's state by game time: a voice of a
// 1 s clip at pitch 2 plays for 0.5 s of advanced time; looping voices play until stopped.

#include "engine/audio/audio_backend.h"

#include <map>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    VoiceId play(const AudioClip& clip, const VoiceParams& params) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    bool isPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
    float playbackTime(VoiceId voice) const override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    void advance(float seconds) override;
    void stopAll() override { voices_.clear(); }

    // Test access.
    size_t playingCount() const { return voices_.size(); }
    float masterVolume() const { return masterVolume_; }
    const VoiceParams* params(VoiceId voice) const;

private:
    struct Voice {
        double length = 0;
        double position = 0;
        VoiceParams params;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float masterVolume_ = 1;
};

}  // namespace engine
