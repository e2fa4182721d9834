#pragma once
// A sound channel on a scene object: one clip with volume, pitch and loop, plus overlapping
// one-shots. Sources are non-positional.
//
//   source->clip = clip; source->play();          // restarts the main clip
//   source->playOneShot(other, 0.8f);              // overlaps whatever plays
//   source->isPlaying();                           // main clip or any one-shot still sounding
//   source->setVolume(0);                          // also changes sounds already playing
//
// Field writes (volume, pitch, loop, mute) reach playing sounds by the end of the frame; the
// setters apply them at once. Disabling the source stops it; enabling it with playOnAwake
// starts the clip.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    AudioSource();

    void play();
    void playOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void setVolume(float value);
    void setPitch(float value);
    void setLoop(bool value);
    void setMute(bool value);

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    AudioBackend& backend() const;
    VoiceParams mainParams() const;
    VoiceParams oneShotParams(float volumeScale) const;
    void applyParams();
    void forgetFinished();

    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    VoiceParams applied_;
};

}  // namespace engine
