#pragma once
// One ring of the tower: 12 sections of 30 degrees, each a gap, a bad section or a good one.
// Draws its gap, bad and swinging counts for the tower's difficulty, shuffles them into a ring
// layout that starts with a gap, and builds it from the arc templates of two containers: solid
// pieces under every run of non-gap sections, bad pieces over the bad runs. Explode swaps the
// pieces for their debris.

#include "engine/core/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gyrelle {

class HelixPlatform : public engine::Component {
public:
    static constexpr int32_t sections = 12;
    static constexpr float sectionAngle = 30;
    // Declared ranges of the three counts; Randomize draws within them.
    static constexpr int32_t kMinGapSize = 1, kMaxGapSize = 6;
    static constexpr int32_t kMinBadSize = 0, kMaxBadSize = 6;
    static constexpr int32_t kMinRotatorSize = 0, kMaxRotatorSize = 6;
    // Layout entries.
    static constexpr int32_t kGap = 0, kBad = -1, kGood = 1;

    engine::Ref<engine::Transform> platforms;     // solid-piece templates
    engine::Ref<engine::Transform> badPlatforms;  // bad-piece templates
    int32_t gapSize = 1;
    int32_t badSize = 0;
    int32_t rotatorSize = 0;
    std::vector<engine::Ref<engine::SceneObject>> meshes;
    std::vector<engine::Ref<engine::SceneObject>> colliders;
    std::vector<engine::Ref<engine::SceneObject>> chunks;

    HelixPlatform() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void start() override;

    // Destroys every child at once, last first.
    void Reset();
    void AssemblePlatform();
    // Draws the counts for the tower's difficulty, then rebuilds.
    void Randomize();
    // Rebuilds from the current counts (an editing aid).
    void Preview();
    void Explode();

    // Fisher-Yates with the shared random generator: for i < count - 1, swap i with j in [i, count).
    std::vector<int32_t>& Shuffle(std::vector<int32_t>& list);
    // Rotates the list left until its first gap comes first; unchanged without a gap.
    static std::vector<int32_t>& ShiftToZero(std::vector<int32_t>& list);
    // The ordered layout for the counts: gaps, then bad sections, then good ones.
    static std::vector<int32_t> orderedLayout(int32_t gapSize, int32_t badSize);
    void InstantiatePlatform(const std::vector<int32_t>& layout);
    engine::Ref<engine::SceneObject> InstantiatePiece(const engine::Ref<engine::Transform>& container, float currentAngle,
                                                      int32_t platformLength);

    // "platform" + 3 x length, at least two digits.
    static std::string pieceName(int32_t platformLength);
    // Exclusive upper bound of the bad and swinging counts at a difficulty (0..8).
    static int32_t badBoundFor(int32_t difficulty);
};

}  // namespace Gyrelle
