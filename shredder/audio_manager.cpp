/*
 * Plays the shredder scene's sounds and applies the stored sound switch. The hit source's authored
 * volume is read in awake, because start then overwrites it from the preference. Breaking sounds
 * share a counter that PlaySound raises and a timed sequence lowers, while knocks, coins and
 * cheers bypass it. Sources and clips may be unset, in which case the sound is skipped.
 */
#include "shredder/audio_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace ShredderGame {

AudioManager::AudioManager() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

void AudioManager::awake() {
    instance = self<AudioManager>();
    if (hitSource) baseHitVol = hitSource->volume;
}

void AudioManager::start() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    // A missing store or key means on; a stored value other than 1 means off.
    int v = prefs ? prefs->getInt(kVolumeKey, 1) : 1;
    bool on = v == 1;
    if (shredderSource) shredderSource->setVolume(on ? 1.0f : 0.0f);
    if (soundsSource) soundsSource->setVolume(on ? 1.0f : 0.0f);
    if (hitSource) hitSource->setVolume(on ? baseHitVol : 0.0f);
    if (disabledMarker && shredderSource) disabledMarker->setActive(shredderSource->volume == 0.0f);
}

engine::Ref<engine::AudioClip> AudioManager::randomClip(size_t listIndex) {
    if (listIndex >= sounds.size() || sounds[listIndex].clips.empty()) {
        engine::log::error("AudioManager: no clips for sound type " + std::to_string(listIndex));
        return {};
    }
    const auto& clips = sounds[listIndex].clips;
    // Relies on range leaving out its upper bound: three clips give indexes 0 to 2.
    return clips[size_t(engine().random().range(0, int(clips.size())))];
}

void AudioManager::PlaySound(SoundType type) {
    if (count >= maxCount) return;
    auto clip = randomClip(size_t(type));
    if (!clip || !soundsSource) return;
    soundsSource->playOneShot(clip);
    // The slot is taken only once a clip is really playing, so a failed look-up costs nothing.
    // With maxCount 4, a fifth break is dropped until one of the four waits ends.
    ++count;
    startSequence(WaitForSound(clip->length()));
}

engine::Sequence AudioManager::WaitForSound(float time) {
    co_await engine::waitSeconds(time);
    --count;
}

void AudioManager::PlayHit() {
    // One knock at a time: contacts that arrive while the source is playing are dropped.
    if (!hitSource || hitSource->isPlaying()) return;
    auto clip = randomClip(size_t(SoundType::Metal));
    if (clip) hitSource->playOneShot(clip);
}

void AudioManager::PlayCoin() {
    if (coinSound && soundsSource) soundsSource->playOneShot(coinSound);
}

void AudioManager::PlayCheer() {
    if (cheerSound && soundsSource) soundsSource->playOneShot(cheerSound);
}

void AudioManager::ToggleSound() {
    if (shredderSource) shredderSource->setVolume(shredderSource->volume == 0.0f ? 1.0f : 0.0f);
    if (soundsSource) soundsSource->setVolume(soundsSource->volume == 0.0f ? 1.0f : 0.0f);
    float shredderVolume = shredderSource ? shredderSource->volume : 0.0f;
    if (disabledMarker) disabledMarker->setActive(shredderVolume == 0.0f);
    // The volume is exactly 0 or 1 after the toggle, so the cast stores the value that start
    // compares with 1.
    if (auto* prefs = engine().service<engine::PreferenceStore>()) prefs->setInt(kVolumeKey, int(shredderVolume));
}

}  // namespace ShredderGame
