/*
 * Plays clips by uploading their samples into OpenAL buffers and binding those to a pool of
 * sources. A voice id is a tag on the source that currently plays it, so every call that takes an
 * id searches the pool and does nothing, or returns a default, once the tag has changed. The
 * factory opens the device and context and hands both to the backend, which closes them. Regular
 * calls to advance release finished voices and, now and then, buffers whose clip is gone.
 */
#include "engine/audio/openal_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {

constexpr size_t kMaxSources = 64;

class OpenAlAudioBackend : public AudioBackend {
public:
    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        sources_.reserve(kMaxSources);
    }
    // The order matters: stopAll unbinds the buffers, since OpenAL refuses to delete a buffer that
    // a source still holds, and the context must stay current until the sources and buffers are
    // deleted.
    ~OpenAlAudioBackend() override {
        stopAll();
        for (auto& s : sources_) alDeleteSources(1, &s.id);
        for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return "openal"; }

    VoiceId play(const AudioClip& clip, const VoiceParams& params) override {
        // The buffer comes first, so a clip that is empty or cannot be uploaded returns 0 without
        // taking a source away from another voice.
        ALuint buffer = bufferFor(clip);
        if (!buffer) return 0;
        Source* source = takeSource();
        if (!source) return 0;
        // OpenAL rejects a change of AL_BUFFER on a playing or paused source, and a source taken
        // over from another voice may still be playing.
        alSourceStop(source->id);
        alSourcei(source->id, AL_BUFFER, ALint(buffer));
        alSourcei(source->id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source->id, AL_POSITION, 0, 0, 0);
        apply(*source, params);
        alSourcePlay(source->id);
        // The new id replaces the previous one on this source, so a caller still holding the old
        // id no longer finds it and cannot disturb the new sound.
        source->voice = nextVoice_++;
        source->started = ++playCounter_;
        return source->voice;
    }

    void update(VoiceId voice, const VoiceParams& params) override {
        if (Source* s = find(voice)) apply(*s, params);
    }

    void stop(VoiceId voice) override {
        if (Source* s = find(voice)) {
            // The source stays in the pool with its buffer bound; clearing the voice only marks it
            // free for the next play.
            alSourceStop(s->id);
            s->voice = 0;
        }
    }

    bool isPlaying(VoiceId voice) const override {
        const Source* s = find(voice);
        if (!s) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(s->id, AL_SOURCE_STATE, &state);
        // A paused source still counts as playing, so neither advance nor takeSource treats it as
        // free.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float playbackTime(VoiceId voice) const override {
        const Source* s = find(voice);
        if (!s) return 0;
        ALfloat seconds = 0;
        alGetSourcef(s->id, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    // Listener gain scales the output of all sources, so the volumes of single voices need no
    // update.
    void setMasterVolume(float volume) override { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

    // OpenAL plays in real time, so the game time passed in is ignored. Finished voices are
    // released on each call, while buffers are swept on every 120th.
    void advance(float) override {
        for (auto& s : sources_)
            if (s.voice && !isPlaying(s.voice)) s.voice = 0;
        // Drop buffers of clips that no longer exist (no source refers to them any more).
        if (++sweep_ % 120 == 0) sweepBuffers();
    }

    void stopAll() override {
        for (auto& s : sources_) {
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, 0);
            s.voice = 0;
        }
    }

private:
    struct Source {
        ALuint id = 0;
        VoiceId voice = 0;
        uint64_t started = 0;
        // Asks OpenAL instead of keeping a copy, so a finished source that still has its buffer
        // bound is reported too.
        ALuint buffer() const {
            ALint b = 0;
            alGetSourcei(id, AL_BUFFER, &b);
            return ALuint(b);
        }
    };
    struct Buffer {
        ALuint id = 0;
        std::weak_ptr<Object> clip;
    };

    void apply(Source& s, const VoiceParams& p) {
        alSourcef(s.id, AL_GAIN, std::clamp(p.volume, 0.0f, 1.0f));
        // OpenAL needs a positive pitch; 0 would mean "paused", which sources cannot express.
        alSourcef(s.id, AL_PITCH, std::max(p.pitch, 0.01f));
        alSourcei(s.id, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    Source* find(VoiceId voice) {
        // Free sources carry voice 0, so a search for 0 would otherwise return one of them.
        if (!voice) return nullptr;
        for (auto& s : sources_)
            if (s.voice == voice) return &s;
        return nullptr;
    }
    const Source* find(VoiceId voice) const { return const_cast<OpenAlAudioBackend*>(this)->find(voice); }

    // Prefers a source that is free or has finished, then adds a new one while the pool is below
    // 64, and only then takes over a busy one.
    Source* takeSource() {
        for (auto& s : sources_)
            if (!s.voice || !isPlaying(s.voice)) return &s;
        if (sources_.size() < kMaxSources) {
            Source s;
            // Clears any earlier error, so the check below speaks only for alGenSources. If that
            // fails, the code falls through to reusing an existing source.
            alGetError();
            alGenSources(1, &s.id);
            if (alGetError() == AL_NO_ERROR) {
                sources_.push_back(s);
                return &sources_.back();
            }
        }
        if (sources_.empty()) return nullptr;
        // Every source is busy: the voice that started first gives way.
        return &*std::min_element(sources_.begin(), sources_.end(),
                                  [](const Source& a, const Source& b) { return a.started < b.started; });
    }

    ALuint bufferFor(const AudioClip& clip) {
        auto key = clip.instanceId();
        // Cached by instance id, so a clip is uploaded once and later plays skip the sample copy.
        if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.id;
        if (clip.frames() == 0) return 0;
        Buffer b;
        alGetError();
        alGenBuffers(1, &b.id);
        ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b.id, format, clip.samples().data(), ALsizei(clip.samples().size() * sizeof(int16_t)),
                     clip.frequency());
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            log::warning(uploadError(err));
            alDeleteBuffers(1, &b.id);
            return 0;
        }
        // A weak pointer lets the clip be freed while its buffer is cached; its expiry is what
        // sweepBuffers looks for.
        b.clip = const_cast<AudioClip&>(clip).weak_from_this();
        buffers_[key] = b;
        return b.id;
    }

    static std::string uploadError(ALenum err) { return engine::format("audio: cannot upload a clip (OpenAL error {0})", err); }

    void sweepBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            bool inUse = std::any_of(sources_.begin(), sources_.end(),
                                     [&](const Source& s) { return s.buffer() == it->second.id; });
            // Both conditions are needed: a live clip may be played again, and a bound buffer
            // cannot be deleted.
            if (it->second.clip.expired() && !inUse) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Source> sources_;
    std::map<uint64_t, Buffer> buffers_;
    VoiceId nextVoice_ = 1;
    uint64_t playCounter_ = 0;
    uint64_t sweep_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> createOpenAlAudioBackend(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // If the context fails, whatever was opened so far is closed here, because no backend exists
    // yet to do it.
    if (!context || !alcMakeContextCurrent(context)) {
        error = "cannot create an OpenAL context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudioBackend>(device, context);
}

}  // namespace engine
