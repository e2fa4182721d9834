#pragma once
// The spiral scene's four sounds (a bounce, an exploding platform, a win, a loss), played
// through the tower's events and silenced when the game's "Volume" setting is off.

#include "engine/core/component.h"

#include <cstdint>
#include <string>

namespace engine {
class AudioSource;
}

namespace Gyrelle {

class HelixAudio : public engine::Component {
public:
    static constexpr const char* kVolumeKey = "Volume";
    static constexpr float kPitchPerPlatform = 0.25f;

    engine::Ref<engine::AudioSource> bounce;
    engine::Ref<engine::AudioSource> explodingPlatform;
    engine::Ref<engine::AudioSource> win;
    engine::Ref<engine::AudioSource> lose;

    HelixAudio() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // "Volume" 1 (or missing) plays at full volume; any other value silences.
    void start() override;
    void SetVolume(float volume);
    // explodingPlatform at pitch (platforms - 1) * 0.25 + 1, from the start.
    void PlaySmash(int32_t platforms);
    // The source at pitch 1, from the start.
    void PlaySource(engine::Ref<engine::AudioSource> source);
    // The source of the field named `field` ("bounce", "explodingPlatform", "win", "lose"):
    // scene connections name the source they play. Unset for another name.
    engine::Ref<engine::AudioSource> sourceNamed(const std::string& field) const;
};

}  // namespace Gyrelle
