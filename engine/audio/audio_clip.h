#pragma once
// Decoded sound: interleaved 16-bit samples, loaded by path from the content folder
// (".wav", ".ogg", ".flac", anything libsndfile reads; mono or stereo).

#include "engine/core/asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip(std::vector<int16_t> samples, int channels, int frequency);

    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 && channels_ > 0 ? float(frames()) / float(frequency_) : 0.0f; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    const std::vector<int16_t>& samples() const { return samples_; }

    // A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> silent(float seconds, int frequency = 22050);
    // Decodes a file; null and `error` on failure.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path, std::string& error);

private:
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int frequency_ = 22050;
};

}  // namespace engine
