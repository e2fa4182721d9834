#pragma once
// The shredder scene's sound: the machine's running loop, breaking sounds per material with an
// overlap cap, knocks of intact items, the tray's click, the chime of coins reaching the counter,
// the cheer of a level within reach and the stored sound switch ("Volume").

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/record.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "shredder/sound_type.h"

#include <tuple>
#include <vector>

namespace ShredderGame {

struct AudioClipList {
    std::vector<engine::Ref<engine::AudioClip>> clips;
    static constexpr auto fields() { return std::make_tuple(engine::field("clips", &AudioClipList::clips)); }
};

class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> instance;

    engine::Ref<engine::AudioSource> shredderSource;
    engine::Ref<engine::AudioSource> soundsSource;
    engine::Ref<engine::AudioSource> hitSource;
    std::vector<AudioClipList> sounds;  // indexed by SoundType
    engine::Ref<engine::AudioClip> clickSound;
    engine::Ref<engine::AudioClip> coinSound;
    engine::Ref<engine::AudioClip> cheerSound;
    int maxCount = 4;
    engine::Ref<engine::SceneObject> disabledMarker;

    static constexpr const char* kVolumeKey = "Volume";

    AudioManager();
    void awake() override;
    void start() override;

    void PlaySound(SoundType type);
    void PlayHit();
    // Outside the overlap cap: a coin never silences a break.
    void PlayCoin();
    void PlayCheer();
    void ToggleSound();

    int playingCount() const { return count; }

private:
    engine::Sequence WaitForSound(float time);
    engine::Ref<engine::AudioClip> randomClip(size_t listIndex);

    int count = 0;
    float baseHitVol = 1;
};

}  // namespace ShredderGame
