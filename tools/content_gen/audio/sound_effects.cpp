#include "tools/content_gen/audio/sound_effects.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace content {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A short band-limited noise tick: the grain of crackles and splinters.
Sound crackle(RandomStream& r, double centre, double q, double decay) {
    // Lasts eight decay times but at least 10 ms: a decay of 0.003 gives 0.024 s.
    Sound s = noiseBurst(r, std::max(0.01, decay * 8), decay, 0, 0, 0.0002);
    bandPass(s, centre, q);
    return s;
}

// Onset times that crowd the start: t = from + span * u^shape.
double earlyTime(RandomStream& r, double from, double span, double shape) { return from + span * std::pow(r.uniform(), shape); }

// A burst of crackles scattered after an impact, thinning out and fading with time.
struct Crackles {
    int count;
    // Crowding above 1 pulls onsets towards from. With 2, a draw of 0.5 lands a quarter of the way
    // through span rather than halfway.
    double from, span, crowding;  // onset times (see earlyTime)
    double lowHz, highHz, q;      // band of each tick
    double shortest, longest;     // decay of each tick
    // The fade is measured from the start of the whole sound, not from the field from.
    double gain, fade;            // loudness, and the time constant it fades with
};

void scatter(Sound& out, RandomStream& r, const Crackles& c) {
    for (int i = 0; i < c.count; ++i) {
        double t = earlyTime(r, c.from, c.span, c.crowding);
        // One draw per statement: the order of draws among a call's arguments is the compiler's.
        const double gain = c.gain * std::exp(-t / c.fade) * r.range(0.5, 1.0);
        const double decay = r.range(c.shortest, c.longest);
        const double centre = r.range(c.lowHz, c.highHz);
        out.mix(crackle(r, centre, c.q, decay), t, gain);
    }
}

Sound finished(Sound out, double peak, double fade) {
    // Normalizing comes first, so the silence at the end is not scaled afterwards. If the loudest
    // sample lay inside the faded tail, the result would stay below peak.
    out.normalize(peak);
    out.fadeOut(fade);
    return out;
}

// A struck-bell note with nearly harmonic overtones.
Sound bell(double f, double decay, double seconds) {
    // Higher overtones decay faster, so the note starts bright and mellows: a decay of 0.35 gives
    // the second partial 0.175 and the fourth 0.07.
    return partials({{f, 1, decay}, {f * 2.0, 0.35, decay * 0.5}, {f * 3.0, 0.15, decay * 0.3}, {f * 4.1, 0.08, decay * 0.2}},
                    seconds, 0.003);
}

// A sine of `frequency` rounded so that a whole number of periods fills `seconds` (for loops).
double loopFrequency(double frequency, double seconds) { return std::max(1.0, std::round(frequency * seconds)) / seconds; }

}  // namespace

Sound breakGlass(RandomStream& r) {
    Sound out(1.4);
    out.mix(noiseBurst(r, 0.05, 0.006, 2500, 0, 0.0002), 0, 1.0);
    out.mix(partials({{r.range(2800, 3600), 0.5, 0.08}, {r.range(4800, 5600), 0.35, 0.05}, {r.range(7000, 8000), 0.25, 0.03}}, 0.4), 0);
    const int pieces = 26 + r.below(12);
    for (int i = 0; i < pieces; ++i) {
        // A draw of 0.5 gives t = 0.01 + 0.6 * 0.287 = 0.18, where the fade has brought the gain
        // from 0.55 to about 0.33. The latest shard starts at 0.61 and still fits in the 1.4 s
        // buffer.
        double t = earlyTime(r, 0.01, 0.6, 1.8);
        double f = r.range(2200, 7500);
        // The second partial sits at a random, mostly inharmonic ratio, so shards tinkle instead
        // of forming notes.
        Sound tinkle = partials({{f, 1, r.range(0.015, 0.06)}, {f * r.range(1.9, 2.7), 0.5, r.range(0.01, 0.04)}}, 0.25);
        tinkle.mix(noiseBurst(r, 0.01, 0.0015, 4000, 0), 0, 0.6);
        out.mix(tinkle, t, 0.55 * std::exp(-t / 0.35) * r.range(0.4, 1.0));
    }
    out.mix(noiseBurst(r, 0.6, 0.12, 5000, 0, 0.002), 0.005, 0.25);
    return finished(std::move(out), 0.89, 0.05);
}

Sound breakMetal(RandomStream& r) {
    Sound out(1.6);
    out.mix(noiseBurst(r, 0.06, 0.01, 800, 6000), 0, 0.8);
    // Modes of a struck thin plate.
    const double ratios[] = {1.0, 1.59, 2.14, 2.30, 2.65, 3.16, 3.65, 4.15, 5.4};
    const double f0 = r.range(260, 460);
    std::vector<Partial> clang;
    // The bound must match the length of ratios. Higher modes are weaker and shorter: by k = 8 the
    // amplitude base has dropped from 0.6 to 0.16 and the decay is divided by 3. Slight detuning
    // and random phases make each clang differ.
    for (int k = 0; k < 9; ++k)
        clang.push_back({f0 * ratios[k] * r.range(0.985, 1.015), 0.6 / std::pow(k + 1, 0.6) * r.range(0.6, 1.0),
                         r.range(0.35, 0.9) / (1 + 0.25 * k), 1, r.range(0, kTwoPi)});
    out.mix(partials(clang, 1.6, 0.0005), 0);
    // Crumpling: smaller, shorter clanks of bent pieces.
    const int aftershocks = 2 + r.below(2);
    for (int a = 0; a < aftershocks; ++a) {
        // The latest clank starts at 0.4 and lasts 0.6, well inside the 1.6 s buffer.
        double t = r.range(0.07, 0.4), f1 = r.range(500, 950);
        Sound clank = partials({{f1, 1, r.range(0.1, 0.25)}, {f1 * 2.37, 0.6, r.range(0.06, 0.15)}, {f1 * 3.9, 0.35, 0.05}}, 0.6);
        clank.mix(noiseBurst(r, 0.02, 0.004, 1500, 0), 0, 0.5);
        out.mix(clank, t, r.range(0.25, 0.4));
    }
    // A fade constant of 1e9 keeps the exponential at practically 1, so these ticks do not get
    // quieter with time.
    scatter(out, r, {6, 0.02, 0.3, 1.3, 1000, 3000, 2, 0.003, 0.003, 0.4, 1e9});
    return finished(std::move(out), 0.89, 0.08);
}

Sound breakWood(RandomStream& r) {
    Sound out(0.9);
    out.mix(noiseBurst(r, 0.03, 0.004, 600, 5000, 0.0002), 0, 1.0);
    const double f0 = r.range(140, 230);
    out.mix(partials({{f0, 1, 0.06}, {f0 * 2.3, 0.5, 0.04}, {f0 * 3.9, 0.35, 0.025}, {f0 * 5.7, 0.2, 0.015}}, 0.4), 0, 0.8);
    // One draw per statement: the order of draws among a call's arguments is the compiler's.
    const double splitAt = r.range(0.02, 0.06);
    out.mix(noiseBurst(r, 0.03, 0.003, 900, 4000, 0.0002), splitAt, 0.7);
    scatter(out, r, {8 + r.below(8), 0.03, 0.4, 1.5, 700, 2600, 1.2, 0.002, 0.006, 0.6, 0.2});  // splinters
    double f1 = r.range(400, 700);
    out.mix(partials({{f1, 1, 0.02}, {f1 * 2.6, 0.4, 0.012}}, 0.15), r.range(0.2, 0.35), 0.3);
    return finished(std::move(out), 0.89, 0.05);
}

Sound breakPlastic(RandomStream& r) {
    Sound out(0.75);
    out.mix(noiseBurst(r, 0.02, 0.0025, 1800, 0, 0.0002), 0, 0.9);
    const double f = r.range(700, 1300);
    out.mix(partials({{f, 1, 0.045}, {f * 1.72, 0.6, 0.03}, {f * 2.9, 0.3, 0.02}}, 0.3), 0, 0.7);
    scatter(out, r, {10 + r.below(8), 0.005, 0.28, 1.4, 1800, 4500, 1.5, 0.0015, 0.004, 0.5, 0.15});
    // The time clack is drawn once and used by both layers below, so tone and noise land together
    // as one late click.
    const double f2 = r.range(1100, 1900), clack = r.range(0.18, 0.32);
    out.mix(partials({{f2, 1, 0.025}, {f2 * 1.8, 0.4, 0.015}}, 0.15), clack, 0.4);
    out.mix(noiseBurst(r, 0.01, 0.0015, 2500, 0), clack, 0.2);
    return finished(std::move(out), 0.89, 0.05);
}

Sound knock(RandomStream& r) {
    Sound out(0.45);
    // The strongest partials stay low, in line with the sound test that wants the average centroid
    // of the hit role below 500 Hz.
    const double f = r.range(85, 140);
    out.mix(partials({{f, 1, 0.09, 0.8}, {f * 2.4, 0.45, 0.05, 0.85}, {r.range(420, 650), 0.3, 0.035}, {r.range(1300, 1700), 0.12, 0.015}},
                     0.45, 0.001),
            0);
    out.mix(noiseBurst(r, 0.05, 0.006, 200, 2500), 0, 0.5);
    return finished(std::move(out), 0.85, 0.03);
}

Sound trayClick(RandomStream& r) {
    // Very short, yet above the 0.03 s minimum the sound test sets for each clip.
    Sound out(0.06);
    out.mix(partials({{r.range(2600, 3000), 1, 0.004}, {r.range(1500, 1700), 0.6, 0.007}, {5200, 0.3, 0.002}}, 0.06, 0.0003), 0);
    out.mix(noiseBurst(r, 0.01, 0.0008, 3000, 0), 0, 0.5);
    return finished(std::move(out), 0.7, 0.01);
}

Sound coinChime(RandomStream& r) {
    // Two quick bright bell strikes a fourth apart with a little shimmer.
    Sound out(0.6);
    const double f = r.range(1560, 1620);
    out.mix(bell(f, 0.12, 0.3), 0, 0.55);
    out.mix(bell(f * 1.3348, 0.22, 0.5), 0.07, 0.7);
    for (int i = 0; i < 3; ++i) {
        const double g = r.range(4200, 6000);
        out.mix(partials({{g, 1, 0.03}}, 0.1), 0.07 + r.range(0, 0.1), 0.08);
    }
    return finished(std::move(out), 0.8, 0.05);
}

Sound spiralBounce(RandomStream& r) {
    Sound out(0.3);
    const double f = r.range(480, 540);
    out.mix(partials({{f, 1, 0.07, 0.55}, {f * 2, 0.2, 0.04, 0.55}, {150, 0.5, 0.03, 0.7}}, 0.3, 0.002), 0);
    out.mix(noiseBurst(r, 0.02, 0.003, 0, 2000), 0, 0.2);
    return finished(std::move(out), 0.85, 0.04);
}

Sound platformExplosion(RandomStream& r) {
    Sound out(0.9);
    out.mix(partials({{75, 1, 0.18, 0.5}, {110, 0.5, 0.1, 0.5}}, 0.9, 0.002), 0);
    // The blast darkens as it spreads: bright and short, then lower and longer.
    out.mix(noiseBurst(r, 0.4, 0.05, 0, 6000), 0, 0.6);
    out.mix(noiseBurst(r, 0.8, 0.15, 0, 2000), 0, 0.7);
    out.mix(noiseBurst(r, 0.9, 0.3, 0, 600), 0, 0.8);
    out.mix(noiseBurst(r, 0.02, 0.004, 1500, 0), 0, 0.8);
    scatter(out, r, {12, 0.05, 0.45, 1.3, 1000, 3500, 1.5, 0.002, 0.005, 0.45, 0.3});  // debris
    return finished(std::move(out), 0.89, 0.08);
}

Sound winJingle(RandomStream& r) {
    Sound out(2.0);
    const double c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5;
    const double notes[] = {c5, e5, g5, c6};
    // Notes start 0.11 s apart but last 0.8 s, so they ring into each other.
    for (int i = 0; i < 4; ++i) out.mix(bell(notes[i], 0.35, 0.8), 0.11 * i, 0.7);
    // The factors are 2^(4/12) and 2^(7/12), the equal-tempered major third and fifth above c6.
    // The chord starts at 0.5 and lasts 1.5, exactly filling the 2 s buffer.
    for (double f : {c6, c6 * 1.25992, c6 * 1.49831}) out.mix(bell(f, 0.9, 1.5), 0.5, 0.45);
    for (int i = 0; i < 8; ++i) {
        double f = r.range(2000, 4200);
        out.mix(partials({{f, 1, 0.05}, {f * 2.01, 0.3, 0.03}}, 0.3), r.range(0.5, 1.3), 0.12);
    }
    return finished(std::move(out), 0.85, 0.2);
}

// The stream goes unused but keeps the signature that the table in makeEffect needs. Each call
// gives the same samples, so two files made from it would fail the test that variants differ.
Sound loseJingle(RandomStream&) {
    Sound out(2.4);
    struct Note { double f, start, length; bool wobble; };
    // Each pitch is a semitone below the one before. The last note ends at 1.14 + 1.1 + 0.1 = 2.34
    // s, inside the buffer.
    const Note notes[] = {{392.0, 0.0, 0.34, false}, {369.99, 0.38, 0.34, false}, {349.23, 0.76, 0.34, false}, {329.63, 1.14, 1.1, true}};
    for (const auto& n : notes) {
        // The extra 0.1 s leaves room for the 0.08 s release after the note's length.
        Sound tone(n.length + 0.1);
        double phase = 0;
        for (size_t i = 0; i < tone.samples.size(); ++i) {
            double t = double(i) / kSampleRate, x = t / n.length;
            double f = n.f;
            // The vibrato sets in at 0.2 s, where its sine is 0, so the pitch does not jump. The
            // pitch also sags by 3% over the note.
            if (n.wobble) f *= (1 + (t > 0.2 ? 0.02 * std::sin(kTwoPi * 5.5 * (t - 0.2)) : 0)) * (1 - 0.03 * x);
            // Phase is accumulated because f changes from sample to sample; f * t would turn those
            // changes into phase errors that grow with t.
            phase += kTwoPi * f / kSampleRate;
            // A muted brass "wah": brightness opens and closes over the note.
            double bright = x < 0.4 ? 0.3 + 0.45 * x / 0.4 : 0.75 - 0.4 * std::min(1.0, (x - 0.4) / 0.6);
            double amp = std::min(1.0, t / 0.03) * (t < n.length ? 1.0 : std::max(0.0, 1 - (t - n.length) / 0.08));
            double v = 0, weight = 1;
            // Harmonic k has gain bright^(k-1) / k. The third goes from 0.03 at brightness 0.3 to
            // 0.19 at 0.75, which is what opens the tone.
            for (int k = 1; k <= 10; ++k, weight *= bright) v += weight / k * std::sin(k * phase);
            tone.samples[i] = float(amp * v);
        }
        out.mix(tone, n.start);
    }
    return finished(std::move(out), 0.85, 0.1);
}

Sound machineLoop(RandomStream& r, double seconds) {
    Sound out(seconds, true);
    const size_t n = out.samples.size();
    auto addSine = [&](double frequency, double amplitude, double fmRate = 0, double fmDepth = 0) {
        // Rounding to whole periods makes each sine end where it began: 0.5 Hz over 2.5 s is 1.25
        // periods, so it becomes one period at 0.4 Hz. Without modulation the rate is 0 and the
        // inner sine vanishes.
        double f = loopFrequency(frequency, seconds), rate = fmRate > 0 ? loopFrequency(fmRate, seconds) : 0, phase0 = r.range(0, kTwoPi);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kSampleRate;
            out.samples[i] += float(amplitude * std::sin(kTwoPi * f * t + phase0 + fmDepth * std::sin(kTwoPi * rate * t)));
        }
    };
    // Electric motor hum and its harmonics.
    const double hum[] = {0.3, 0.18, 0.1, 0.05};
    for (int k = 0; k < 4; ++k) addSine(100.0 * (k + 1), hum[k]);
    // Gear whine, slowly wavering.
    addSine(720, 0.05, 0.5, 3);
    // Grinding rumble pulsing as the teeth pass, and a finer rattle.
    auto loopNoise = [&](double centre, double q, double pulseRate, double amount) {
        Sound noise(seconds, true);
        for (float& s : noise.samples) s = float(r.range(-1, 1));
        bandPass(noise, centre, q);
        lowPass(noise, centre * 3);
        // The pulse needs whole periods too, or the loudness would jump at the joint.
        double rate = loopFrequency(pulseRate, seconds);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kSampleRate, pulse = 0.5 + 0.5 * std::sin(kTwoPi * rate * t);
            // Gain moves between 0.55 and 1. Squaring narrows the peaks: a pulse of 0.5 gives
            // 0.66, not 0.78.
            out.samples[i] += float(amount * noise.samples[i] * (0.55 + 0.45 * pulse * pulse));
        }
    };
    loopNoise(250, 0.7, 6, 1.2);
    loopNoise(2500, 2, 12, 0.12);
    // Heavy clunks of the drums, wrapping round the loop end.
    const int clunks = int(std::round(1.5 * seconds));
    for (int c = 0; c < clunks; ++c) {
        Sound thump = partials({{120, 1, 0.04}, {330, 0.4, 0.02}}, 0.25, 0.001);
        thump.mix(noiseBurst(r, 0.03, 0.004, 500, 4000), 0, 0.4);
        // The first clunk may start up to 20 ms before 0, so it depends on the wrapping too.
        // Alternating gains give a strong and a weak beat.
        out.mix(thump, seconds * c / clunks + r.range(-0.02, 0.02), c % 2 ? 0.28 : 0.35);
    }
    // Only the level is set here; finished would fade the end and leave a gap at each repeat.
    out.normalize(0.7);
    return out;
}

Sound videoJingle(RandomStream& r, double seconds) {
    Sound out(seconds, true);
    // Two bars of eighth notes fill the loop; tails past its end wrap round to the start.
    const double eighth = seconds / 16;
    const double c5 = 523.25, d5 = 587.33, e5 = 659.25, f5 = 698.46, g5 = 783.99, a5 = 880.0, c6 = 1046.5;
    const double melody[16] = {c5, e5, g5, e5, a5, g5, e5, g5, f5, a5, c6, a5, g5, e5, d5, e5};
    for (int i = 0; i < 16; ++i) out.mix(bell(melody[i], 0.22, 0.6), eighth * i, i % 4 == 0 || i == 15 ? 0.55 : 0.4);
    // A pickup into the downbeat as the loop comes round.
    out.mix(bell(g5, 0.15, 0.4), eighth * 15.5, 0.45);
    // A soft held chord under it all keeps the level even across the seam.
    const size_t n = out.samples.size();
    for (double f : {261.63, 329.63, 392.0}) {
        const double looped = loopFrequency(f, seconds);
        for (size_t i = 0; i < n; ++i) out.samples[i] += float(0.06 * std::sin(kTwoPi * looped * double(i) / kSampleRate));
    }
    // A round bass on every beat: C, A, F, G.
    const double bass[4] = {130.81, 110.0, 87.31, 98.0};
    for (int beat = 0; beat < 8; ++beat) {
        const double f = bass[beat / 2];
        out.mix(partials({{f, 1, 0.18}, {f * 2, 0.35, 0.1}, {f * 3, 0.1, 0.05}}, 0.5, 0.004), eighth * 2 * beat, 0.6);
    }
    // Soft hats on the off-beats.
    for (int beat = 0; beat < 8; ++beat) out.mix(noiseBurst(r, 0.06, 0.012, 6000, 0), eighth * (2 * beat + 1), 0.12);
    out.normalize(0.8);
    return out;
}

bool isLoopEffect(const std::string& kind) { return kind == "machineLoop" || kind == "videoJingle"; }

bool makeEffect(const std::string& kind, RandomStream& random, double seconds, Sound& out) {
    using Maker = Sound (*)(RandomStream&);
    static const std::pair<const char*, Maker> kMakers[] = {
        {"breakGlass", breakGlass}, {"breakMetal", breakMetal},   {"breakWood", breakWood},
        {"breakPlastic", breakPlastic}, {"knock", knock},         {"trayClick", trayClick},
        {"coinChime", coinChime},
        {"spiralBounce", spiralBounce}, {"platformExplosion", platformExplosion},
        {"winJingle", winJingle},   {"loseJingle", loseJingle},
    };
    if (kind == "machineLoop") {
        out = machineLoop(random, seconds > 0 ? seconds : 4.0);
        return true;
    }
    if (kind == "videoJingle") {
        out = videoJingle(random, seconds > 0 ? seconds : 4.0);
        return true;
    }
    for (const auto& [name, make] : kMakers)
        if (kind == name) {
            out = make(random);
            return true;
        }
    return false;
}

}  // namespace content
