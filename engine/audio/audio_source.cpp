/*
 * Turns a component's fields into voices on the audio backend and keeps their ids: one for the
 * main clip and a list for overlapping one-shots. Setters push changed parameters at once, while
 * lateUpdate compares the fields with the last applied values to catch direct writes. It also
 * drops the ids of one-shots that have ended.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() {
    wantsUpdate_ = false;
    wantsFixedUpdate_ = false;
}

AudioBackend& AudioSource::backend() const { return AudioSystem::ensure(engine()).backend(); }

VoiceParams AudioSource::mainParams() const { return {mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f), pitch, loop}; }

// A source at volume 0.5 with scale 0.8 plays at 0.4. Looping is forced off, since a looping
// one-shot would not end and so would stay in the list.
VoiceParams AudioSource::oneShotParams(float volumeScale) const {
    VoiceParams p = mainParams();
    p.volume = std::clamp(p.volume * volumeScale, 0.0f, 1.0f);
    p.loop = false;
    return p;
}

void AudioSource::play() {
    auto& out = backend();
    if (main_) out.stop(main_);
    // Without a clip the id becomes 0, so the source counts as stopped.
    main_ = clip ? out.play(*clip, mainParams()) : 0;
    applied_ = mainParams();
}

void AudioSource::playOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    forgetFinished();
    // A zero id means nothing started and is not kept. The scale is stored so later volume changes
    // can be recomputed for this voice.
    if (VoiceId v = backend().play(*oneShotClip, oneShotParams(volumeScale))) oneShots_.push_back({v, volumeScale});
}

void AudioSource::stop() {
    // The backend is reached through the object's engine, so a detached source has nothing to
    // call.
    if (!object()) return;
    auto& out = backend();
    if (main_) out.stop(main_);
    for (auto& s : oneShots_) out.stop(s.voice);
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    // An idle source answers without touching the backend, which could otherwise install an audio
    // system.
    if (!main_ && oneShots_.empty()) return false;
    auto& out = backend();
    if (main_ && out.isPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return out.isPlaying(s.voice); });
}

float AudioSource::time() const { return main_ ? backend().playbackTime(main_) : 0.0f; }

void AudioSource::setVolume(float value) {
    volume = value;
    applyParams();
}
void AudioSource::setPitch(float value) {
    pitch = value;
    applyParams();
}
void AudioSource::setLoop(bool value) {
    loop = value;
    applyParams();
}
void AudioSource::setMute(bool value) {
    mute = value;
    applyParams();
}

void AudioSource::applyParams() {
    if (!object()) return;
    VoiceParams p = mainParams();
    // Recorded even when nothing plays, so lateUpdate doesn't see the same difference again next
    // frame.
    applied_ = p;
    if (!main_ && oneShots_.empty()) return;
    auto& out = backend();
    if (main_) out.update(main_, p);
    for (auto& s : oneShots_) out.update(s.voice, oneShotParams(s.volumeScale));
}

void AudioSource::forgetFinished() {
    if (oneShots_.empty()) return;
    auto& out = backend();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !out.isPlaying(s.voice); }),
                    oneShots_.end());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::lateUpdate() {
    VoiceParams p = mainParams();
    // Mute needs no comparison of its own, because mainParams turns it into volume 0.
    if (p.volume != applied_.volume || p.pitch != applied_.pitch || p.loop != applied_.loop) applyParams();
    forgetFinished();
}

}  // namespace engine
