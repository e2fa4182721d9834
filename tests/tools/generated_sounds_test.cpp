/*
 * Measures the generated sound files instead of comparing them with stored ones. The index leads
 * from roles and sounds to WAV files, load() decodes them, and the tests check format, length,
 * level, loop seams and brightness on the samples. The material test relies on the sample rate
 * that the first test verifies.
 */
#include "generated_content.h"

#include "tools/content_gen/audio/spectrum.h"
#include "tools/content_gen/audio/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using content_test::contentDir;
using content_test::readJson;

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed read the
// test carries on with whatever readWav left in `wav`.
content::WavInfo load(const std::string& relative) {
    content::WavInfo wav;
    std::string error;
    EXPECT_TRUE(content::readWav((contentDir() / relative).string(), wav, error)) << error;
    return wav;
}

// Each clip weighs the same whatever its length. The list must not be empty, as the sum is divided
// by its size.
double meanCentroid(const nlohmann::json& files) {
    double sum = 0;
    for (const auto& f : files) sum += content::spectralCentroid(load(f).samples, 44100);
    return sum / double(files.size());
}

}  // namespace

TEST(GeneratedSounds, EveryRoleHasPlayableClips) {
    nlohmann::json index = readJson("sounds/index.json");
    const auto& roles = index["roles"];
    for (const char* material : {"Plastic", "Metal", "Glass", "Wood"}) EXPECT_GE(roles[material].size(), 3u) << material;
    for (const char* role : {"shredder", "hit", "click", "bounce", "explodingPlatform", "win", "lose", "video"})
        EXPECT_FALSE(roles[role].empty()) << role;

    for (const auto& sound : index["sounds"]) {
        std::vector<std::vector<float>> variants;
        for (const auto& file : sound["files"]) {
            const std::string path = file["path"];
            SCOPED_TRACE(path);
            content::WavInfo wav = load(path);
            EXPECT_TRUE(content::isPcm16Wav(wav));
            EXPECT_EQ(wav.channels, 1);
            EXPECT_EQ(wav.sampleRate, 44100);
            const double seconds = double(wav.samples.size()) / wav.sampleRate;
            EXPECT_NEAR(seconds, file["seconds"].get<double>(), 1e-3);
            EXPECT_GT(seconds, 0.03);
            EXPECT_LT(seconds, 5);
            float peak = 0;
            for (float s : wav.samples) peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.3f);
            EXPECT_LT(peak, 0.999f) << "clipped";
            if (!sound["loop"].get<bool>()) {
                // One-shots die away rather than stop.
                const size_t n = wav.samples.size();
                // Looks at the last fiftieth of the clip: for one second that is 882 of 44100
                // samples, or 20 ms, which must be nearly silent.
                EXPECT_LT(content::rms(wav.samples, n - n / 50, n), 0.01);
            }
            variants.push_back(wav.samples);
        }
        // Variants are compared with the first one only, not with each other.
        for (size_t i = 1; i < variants.size(); ++i) EXPECT_NE(variants[i], variants[0]) << sound["name"];
    }
}

TEST(GeneratedSounds, LoopsJoinSeamlessly) {
    // The machine's hum, and the rewarded video's jingle.
    for (const char* role : {"shredder", "video"}) {
        SCOPED_TRACE(role);
        content::WavInfo wav = load(readJson("sounds/index.json")["roles"][role][0]);
        const auto& s = wav.samples;
        const size_t n = s.size();
        double step = 0;
        for (size_t i = 1; i < n; ++i) step += std::fabs(s[i] - s[i - 1]);
        step /= double(n - 1);
        // Going from the last sample to the first is one more step of the wave, so it is judged by
        // the average step: with an average of 0.02, a jump of 0.08 or more would fail as a click.
        EXPECT_LT(std::fabs(s[0] - s[n - 1]), 4 * step);
        const size_t tenth = size_t(wav.sampleRate / 10);
        double head = content::rms(s, 0, tenth), tail = content::rms(s, n - tenth, n);
        // Compares the first and last 100 ms, 4410 samples each at 44100 Hz. Neither may be twice
        // as loud as the other, or the level would lurch at each repeat.
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0);
    }
}

TEST(GeneratedSounds, MaterialsSoundBrightOrDullInTheirOrder) {
    // Glass tinkles high, plastic snaps in the middle, metal clangs lower, wood cracks and thuds low;
    // a knock is a dull thud.
    const nlohmann::json index = readJson("sounds/index.json");
    const auto& roles = index["roles"];
    const double glass = meanCentroid(roles["Glass"]), plastic = meanCentroid(roles["Plastic"]);
    const double metal = meanCentroid(roles["Metal"]), wood = meanCentroid(roles["Wood"]), knock = meanCentroid(roles["hit"]);
    // Besides the order, two fixed limits in hertz pin the ends of the scale, so a shift of all
    // sounds together is noticed too.
    EXPECT_GT(glass, 3000);
    EXPECT_GT(glass, plastic);
    EXPECT_GT(plastic, metal);
    EXPECT_GT(metal, wood);
    EXPECT_LT(knock, 500);
}
