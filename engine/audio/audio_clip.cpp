/*
 * Builds clips either from silence or by decoding a whole file into memory through libsndfile.
 * Both paths end in the same constructor, with interleaved samples.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int frequency)
    : samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::silent(float seconds, int frequency) {
    // Negative lengths become zero frames; 0.5 s at 22050 Hz gives 11025.
    size_t frames = size_t(std::lround(std::max(0.0f, seconds) * float(frequency)));
    return std::make_shared<AudioClip>(std::vector<int16_t>(frames, 0), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        error = path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (info.channels < 1 || info.channels > 2) {
        error = path + ": only mono and stereo clips are supported";
    } else if (info.frames <= 0 || info.samplerate <= 0) {
        error = path + ": no samples";
    } else {
        std::vector<int16_t> samples(size_t(info.frames) * size_t(info.channels));
        sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
        // The read returns frames, not samples, and may fall short, so the unread tail is cut off.
        samples.resize(size_t(read) * size_t(info.channels));
        clip = std::make_shared<AudioClip>(std::move(samples), info.channels, info.samplerate);
    }
    // Reached by the rejecting branches too, which leave clip null.
    sf_close(file);
    return clip;
}

}  // namespace engine
