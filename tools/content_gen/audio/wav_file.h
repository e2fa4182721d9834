#pragma once
// 16-bit PCM mono WAV files through libsndfile.

#include <string>
#include <vector>

namespace content {

// Samples in [-1, 1] are rounded to 16 bits; larger values are clipped.
bool writeWav16(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int format = 0;  // libsndfile format word
    std::vector<float> samples;  // first channel
};
bool readWav(const std::string& path, WavInfo& info, std::string& error);
bool isPcm16Wav(const WavInfo& info);

}  // namespace content
