/*
 * Writes float samples as 16-bit mono WAV and reads sound files back as floats, through
 * libsndfile. Failures come back as false with a message in `error`, which is left alone on
 * success. Both functions close the file before they return.
 */
#include "tools/content_gen/audio/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

bool writeWav16(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<int16_t> pcm(samples.size());
    // Clamping comes first because a value beyond the 16-bit range would not survive the cast. 1
    // becomes 32767, -1 becomes -32767 and 0.5 becomes 16384.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    sf_count_t written = sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    sf_close(file);
    if (written != sf_count_t(pcm.size())) {
        error = path + ": short write";
        return false;
    }
    return true;
}

bool readWav(const std::string& path, WavInfo& out, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    out.format = info.format;
    std::vector<float> frames(size_t(info.frames) * size_t(std::max(1, info.channels)));
    sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    out.samples.clear();
    // Frames are interleaved, so stepping by the channel count picks the first channel. `got`
    // bounds the loop, so a file that ends early yields fewer samples.
    for (sf_count_t i = 0; i < got; ++i) out.samples.push_back(frames[size_t(i) * size_t(std::max(1, info.channels))]);
    return true;
}

bool isPcm16Wav(const WavInfo& info) {
    // The format word packs container and encoding together; the masks compare them separately and
    // ignore the byte-order bits.
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
}

}  // namespace content
