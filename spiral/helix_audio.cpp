/*
 * Sets the volume of the four sources once at start and restarts a source each time it is played;
 * unset sources are skipped.
 */
#include "spiral/helix_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"

namespace Gyrelle {

void HelixAudio::start() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    SetVolume(prefs && prefs->getInt(kVolumeKey, 1) != 1 ? 0 : 1);
}

void HelixAudio::SetVolume(float volume) {
    for (const auto* source : {&bounce, &explodingPlatform, &win, &lose})
        if (*source) (*source)->volume = volume;
}

void HelixAudio::PlaySmash(int32_t platforms) {
    if (!explodingPlatform) return;
    // One platform gives pitch 1, three give 1.5 and five give 2, so a longer fall sounds higher.
    explodingPlatform->pitch = float(platforms - 1) * kPitchPerPlatform + 1;
    explodingPlatform->stop();
    explodingPlatform->play();
}

// An unknown name yields an unset reference, which PlaySource ignores.
engine::Ref<engine::AudioSource> HelixAudio::sourceNamed(const std::string& field) const {
    if (field == "bounce") return bounce;
    if (field == "explodingPlatform") return explodingPlatform;
    if (field == "win") return win;
    if (field == "lose") return lose;
    return {};
}

void HelixAudio::PlaySource(engine::Ref<engine::AudioSource> source) {
    if (!source) return;
    // PlaySmash leaves its raised pitch on explodingPlatform, so the pitch is reset here in case
    // the same source is played plainly.
    source->pitch = 1;
    source->stop();
    source->play();
}

}  // namespace Gyrelle
