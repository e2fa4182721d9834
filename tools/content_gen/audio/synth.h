#pragma once
// Building blocks for synthesised sound effects: a mono float buffer, noise, filters, damped
// partials (modal synthesis) and short events placed in time.

#include "tools/content_gen/random_stream.h"

#include <vector>

namespace content {

constexpr int kSampleRate = 44100;

struct Sound {
    std::vector<float> samples;
    bool loop = false;  // events placed past the end wrap round to the start

    explicit Sound(double seconds, bool looping = false);
    double seconds() const { return double(samples.size()) / kSampleRate; }
    // Adds `other` starting at `atSeconds` times `gain`.
    void mix(const Sound& other, double atSeconds, double gain = 1);
    // Scales so the largest magnitude is `peak`.
    void normalize(double peak);
    // Linear fade over the last `seconds`.
    void fadeOut(double seconds);
};

// A damped sine: amplitude * exp(-t / decay) * sin(2 pi f t + phase), f gliding from `frequency`
// to `frequency * glide` over the sound.
struct Partial {
    double frequency;
    double amplitude;
    double decay;
    double glide = 1;
    double phase = 0;
};
Sound partials(const std::vector<Partial>& list, double seconds, double attack = 0.001);

// White noise shaped by an exponential decay, optionally band-limited.
Sound noiseBurst(RandomStream& random, double seconds, double decay, double lowCut, double highCut, double attack = 0.0005);

// Filters applied in place (RBJ biquads; state runs twice round a looping sound so the seam matches).
void lowPass(Sound& sound, double cutoff, double q = 0.707);
void highPass(Sound& sound, double cutoff, double q = 0.707);
void bandPass(Sound& sound, double centre, double q);

// Tonal building block: harmonics k = 1..count of `frequency` with amplitude 1/k^tilt.
Sound harmonicTone(double frequency, int count, double tilt, double seconds);

}  // namespace content
