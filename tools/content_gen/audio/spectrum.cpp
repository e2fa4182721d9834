/*
 * Measures the frequency content and loudness of a sample buffer. magnitudeSpectrum windows one
 * block and hands it to an in-place FFT, and spectralCentroid runs it over half-overlapping blocks
 * to find the mean frequency. Block sizes must be powers of two, because the FFT halves its way
 * down to pairs.
 */
#include "tools/content_gen/audio/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace content {

namespace {

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Bit-reversal reordering: j counts up with its bits mirrored, so for n = 8 index 1 pairs with
    // 4 and 3 with 6. The i < j test keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * std::numbers::pi / double(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

std::vector<double> magnitudeSpectrum(const std::vector<float>& samples, size_t start, size_t size) {
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < size; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(size - 1));
        // Past the end of the sound the block is padded with zeros, so the last block may be
        // partial.
        a[i] = start + i < samples.size() ? samples[start + i] * w : 0.0;
    }
    fft(a);
    std::vector<double> out(size / 2);
    for (size_t k = 0; k < out.size(); ++k) out[k] = std::abs(a[k]);
    return out;
}

double spectralCentroid(const std::vector<float>& samples, int sampleRate) {
    const size_t size = 2048;
    double weighted = 0, total = 0;
    for (size_t start = 0; start < samples.size(); start += size / 2) {
        auto m = magnitudeSpectrum(samples, start, size);
        // Bin 0 is skipped, since a constant offset would pull the mean towards 0 Hz. At 44100 Hz
        // bin k stands for about k * 21.5 Hz.
        for (size_t k = 1; k < m.size(); ++k) {
            double e = m[k] * m[k];
            weighted += e * double(k) * sampleRate / double(size);
            total += e;
        }
    }
    return total > 0 ? weighted / total : 0;
}

double rms(const std::vector<float>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

}  // namespace content
