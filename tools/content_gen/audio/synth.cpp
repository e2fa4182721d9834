/*
 * Builds sounds as float buffers at one fixed sample rate. partials sums damped sines and
 * noiseBurst shapes random samples, then runs them through biquad filters; both end with a short
 * fade. Finished pieces are placed in a longer Sound with mix, which wraps round when that sound
 * loops. Sums may exceed 1 until normalize scales them.
 */
#include "tools/content_gen/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Biquad {
    double b0, b1, b2, a1, a2;

    void run(Sound& sound) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // The second pass over a loop starts with the filter state left at its end and overwrites
        // the first result, so the start continues smoothly from the end. Writing to a separate
        // buffer keeps the input unchanged for that pass.
        const int passes = sound.loop ? 2 : 1;
        std::vector<float> out(sound.samples.size());
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < sound.samples.size(); ++i) {
                double x = sound.samples[i];
                double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = float(y);
            }
        sound.samples = std::move(out);
    }
};

enum class FilterKind { Low, High, Band };

Biquad design(FilterKind kind, double frequency, double q) {
    // Keeps the frequency between 10 Hz and 19845 Hz, short of half the sample rate, where sin(w)
    // and with it alpha would fall to zero.
    frequency = std::clamp(frequency, 10.0, kSampleRate * 0.45);
    double w = kTwoPi * frequency / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // Every coefficient below is divided by a0, which is why run() has no a0 term.
    double a0 = 1 + alpha;
    switch (kind) {
        case FilterKind::Low: return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
        case FilterKind::High: return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
        case FilterKind::Band: break;
    }
    return {alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

Sound::Sound(double seconds, bool looping) : samples(size_t(std::max(0.0, seconds) * kSampleRate), 0.0f), loop(looping) {}

void Sound::mix(const Sound& other, double atSeconds, double gain) {
    long start = std::lround(atSeconds * kSampleRate);
    const long n = long(samples.size());
    for (size_t i = 0; i < other.samples.size(); ++i) {
        long at = start + long(i);
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 44100, -1 becomes 44099 and 44200 becomes 100. Without looping, samples outside the
        // buffer are dropped.
        if (loop) at = ((at % n) + n) % n;
        if (at < 0 || at >= n) continue;
        samples[size_t(at)] += float(other.samples[i] * gain);
    }
}

void Sound::normalize(double peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // A silent buffer stays as it is, as there is no peak to divide by.
    if (largest <= 0) return;
    float k = float(peak / largest);
    for (float& s : samples) s *= k;
}

void Sound::fadeOut(double seconds) {
    size_t n = std::min(samples.size(), size_t(seconds * kSampleRate));
    // Counts backwards from the end: the last sample becomes 0, and with n = 4 the ones before it
    // are scaled by 0.25, 0.5 and 0.75.
    for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= float(i) / float(n);
}

Sound partials(const std::vector<Partial>& list, double seconds, double attack) {
    Sound out(seconds);
    const size_t n = out.samples.size();
    const size_t attackSamples = std::max<size_t>(1, size_t(attack * kSampleRate));
    for (const auto& p : list) {
        double phase = p.phase, env = p.amplitude;
        // Decay and glide become per-sample factors, so the loop multiplies instead of calling exp
        // and pow. After n samples the step has been multiplied by exactly `glide`, which must
        // therefore be positive.
        const double fall = std::exp(-1.0 / (p.decay * kSampleRate));
        const double glidePerSample = std::pow(p.glide, 1.0 / double(std::max<size_t>(1, n)));
        double step = kTwoPi * p.frequency / kSampleRate;
        // Stops once the partial has dropped to a millionth of its starting level. Amplitudes must
        // be positive, or the test fails at the first sample; a phase of pi flips the sign
        // instead.
        for (size_t i = 0; i < n && env > 1e-6 * p.amplitude; ++i) {
            double rise = i < attackSamples ? double(i) / double(attackSamples) : 1.0;
            out.samples[i] += float(env * rise * std::sin(phase));
            phase += step;
            step *= glidePerSample;
            env *= fall;
        }
    }
    // Anything still ringing at the end of the buffer fades instead of stopping with a click.
    out.fadeOut(std::min(0.05, seconds * 0.2));
    return out;
}

Sound noiseBurst(RandomStream& random, double seconds, double decay, double lowCut, double highCut, double attack) {
    Sound out(seconds);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = double(i) / kSampleRate;
        out.samples[i] = float(random.range(-1, 1) * std::exp(-t / decay) * std::min(1.0, t / attack));
    }
    if (lowCut > 0) highPass(out, lowCut);
    if (highCut > 0) lowPass(out, highCut);
    out.fadeOut(std::min(0.05, seconds * 0.2));
    return out;
}

void lowPass(Sound& sound, double cutoff, double q) { design(FilterKind::Low, cutoff, q).run(sound); }
void highPass(Sound& sound, double cutoff, double q) { design(FilterKind::High, cutoff, q).run(sound); }
void bandPass(Sound& sound, double centre, double q) { design(FilterKind::Band, centre, q).run(sound); }

Sound harmonicTone(double frequency, int count, double tilt, double seconds) {
    std::vector<Partial> list;
    // Harmonics from 19845 Hz up are left out, as those above half the sample rate would fold back
    // as false tones: 5000 Hz stops after k = 3. The decay of 1e9 seconds holds the level steady.
    for (int k = 1; k <= count && frequency * k < kSampleRate * 0.45; ++k)
        list.push_back({frequency * k, 1.0 / std::pow(k, tilt), 1e9});
    return partials(list, seconds);
}

}  // namespace content
