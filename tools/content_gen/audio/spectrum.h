#pragma once
// Short-time spectra of a sound, for checking what generated sounds contain.

#include <cstddef>
#include <vector>

namespace content {

// Magnitudes of the first size/2 bins of a Hann-windowed radix-2 FFT of `size` samples from `start`.
std::vector<double> magnitudeSpectrum(const std::vector<float>& samples, size_t start, size_t size);

// Energy-weighted mean frequency (Hz) over the whole sound.
double spectralCentroid(const std::vector<float>& samples, int sampleRate);

// Root mean square of samples [from, to).
double rms(const std::vector<float>& samples, size_t from, size_t to);

}  // namespace content
