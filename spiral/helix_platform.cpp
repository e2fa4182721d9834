/*
 * Builds a ring in steps: the counts become an ordered list of 12 entries, the list is shuffled
 * and turned to begin with a gap, and runs of neighbouring sections become arcs copied from
 * templates. The pieces are children of this object, and their colliders, debris and meshes are
 * also kept in three lists, which Explode switches. Reset has to run before a rebuild, because
 * assembling clears the lists but leaves old children in place.
 */
#include "spiral/helix_platform.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_platform_rotator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Gyrelle {

void HelixPlatform::start() {
    Reset();
    AssemblePlatform();
}

void HelixPlatform::Reset() {
    engine::Transform& t = transform();
    // Counting down keeps the remaining indexes valid while children disappear.
    for (int i = t.childCount() - 1; i >= 0; --i) engine::destroyImmediate(t.getChild(i).gameObjectRef());
}

// With nine difficulties the bound grows from 1 to 7: difficulty 0 gives ceil(7/9) = 1, so only 0
// can be drawn; difficulty 4 gives ceil(35/9) = 4, so 0 to 3; difficulty 8 gives 7, so 0 to 6.
int32_t HelixPlatform::badBoundFor(int32_t difficulty) {
    const float t = float(difficulty + 1) / float(Gyrelle::difficultyCount());
    return int32_t(std::ceil(engine::lerp(0.0f, float(kMaxBadSize + 1), t)));
}

// Without a tower the counts are drawn as for difficulty 0. The largest gap and bad counts, 6 and
// 6, fill exactly the 12 sections, so drawn counts always fit.
void HelixPlatform::Randomize() {
    auto tower = Gyrelle::instance(engine());
    const int32_t d = tower ? int32_t(tower->difficulty) : 0;
    engine::Random& random = engine().random();
    gapSize = random.range(kMinGapSize, kMaxGapSize + 1);
    badSize = random.range(kMinBadSize, badBoundFor(d));
    rotatorSize = random.range(kMinRotatorSize, badBoundFor(d));
    Reset();
    AssemblePlatform();
}

void HelixPlatform::Preview() {
    Reset();
    AssemblePlatform();
}

std::vector<int32_t> HelixPlatform::orderedLayout(int32_t gapSize, int32_t badSize) {
    std::vector<int32_t> layout(static_cast<size_t>(sections));
    for (int32_t i = 0; i < sections; ++i) layout[size_t(i)] = i < gapSize ? kGap : i < gapSize + badSize ? kBad : kGood;
    return layout;
}

void HelixPlatform::AssemblePlatform() {
    std::vector<int32_t> layout = orderedLayout(gapSize, badSize);
    Shuffle(layout);
    ShiftToZero(layout);
    InstantiatePlatform(layout);
}

std::vector<int32_t>& HelixPlatform::Shuffle(std::vector<int32_t>& list) {
    engine::Random& random = engine().random();
    for (int i = 0; i + 1 < int(list.size()); ++i) {
        int j = random.range(i, int(list.size()));
        std::swap(list[size_t(i)], list[size_t(j)]);
    }
    return list;
}

// Starting on a gap keeps a run from wrapping past the list's end, where it would be built as two
// pieces: 1 1 0 -1 0 1 becomes 0 -1 0 1 1 1, with one run of three.
std::vector<int32_t>& HelixPlatform::ShiftToZero(std::vector<int32_t>& list) {
    auto first = std::find(list.begin(), list.end(), kGap);
    if (first != list.end()) std::rotate(list.begin(), first, list.end());
    return list;
}

void HelixPlatform::InstantiatePlatform(const std::vector<int32_t>& layout) {
    meshes.clear();
    colliders.clear();
    chunks.clear();

    // Solid pieces under every run of good or bad sections.
    float angle = 0;
    int32_t run = 0;
    for (int32_t entry : layout) {
        if (entry != kGap) {
            ++run;
        } else if (run > 0) {
            InstantiatePiece(platforms, angle, run);
            // Steps over the run and the gap that ended it: in 0 1 1 0 the run of two is placed at
            // 30 degrees and the next section starts at 30 + 3 x 30 = 120.
            angle += float(run + 1) * sectionAngle;
            run = 0;
        } else {
            angle += sectionAngle;
        }
    }
    if (run > 0) InstantiatePiece(platforms, angle, run);

    // Bad pieces over the bad runs; the first `rotatorSize` runs followed by another section swing.
    int32_t budget = rotatorSize;
    angle = 0;
    run = 0;
    for (int32_t entry : layout) {
        if (entry == kBad) {
            ++run;
        } else if (run > 0) {
            auto piece = InstantiatePiece(badPlatforms, angle, run);
            auto rotator = piece->getComponent<HelixPlatformRotator>();
            if (budget > 0) {
                rotator->setEnabled(true);
                // One to six sections, so a swing of 30 to 180 degrees.
                rotator->angle = float(engine().random().range(1, 7)) * sectionAngle;
            }
            --budget;
            angle += float(run + 1) * sectionAngle;
            run = 0;
        } else {
            angle += sectionAngle;
        }
    }
    // A bad run that reaches the list's end gets no swing, whatever budget is left.
    if (run > 0) InstantiatePiece(badPlatforms, angle, run);

    // Turn the whole ring so that the first gap ends anywhere but at the last position.
    const int k = engine().random().range(0, sections - 1);
    engine::Transform& t = transform();
    // The same k, 0 to 10, turns every child, so bad arcs stay over their solid ones; the ring's
    // own rotation is not touched.
    for (int i = t.childCount() - 1; i >= 0; --i)
        t.getChild(i).rotate({0, -sectionAngle * float(k), 0}, engine::Space::Self);
}

std::string HelixPlatform::pieceName(int32_t platformLength) {
    char name[32];
    std::snprintf(name, sizeof name, "platform%02d", 3 * platformLength);
    return name;
}

// The container must hold a template for this length, with children named after it plus the three
// suffixes below. The template's own rotation is the base from which the copy is turned.
engine::Ref<engine::SceneObject> HelixPlatform::InstantiatePiece(const engine::Ref<engine::Transform>& container,
                                                                 float currentAngle, int32_t platformLength) {
    const std::string name = pieceName(platformLength);
    engine::Transform* original = container->find(name);
    auto copy = engine().instantiate(original->gameObjectRef(), &transform());
    engine::Transform& placed = copy->transform();
    placed.setLocalRotation(original->localRotation());
    placed.setLocalPosition({0, 0, 0});
    placed.rotate({0, -currentAngle, 0}, engine::Space::Self);
    auto part = [&](const char* suffix) { return placed.find(name + suffix)->gameObjectRef(); };
    colliders.push_back(part("_colliders"));
    chunks.push_back(part("_chunks"));
    meshes.push_back(part("_mesh"));
    return copy;
}

void HelixPlatform::Explode() {
    for (auto& c : colliders)
        if (c) c->setActive(false);
    for (auto& m : meshes)
        if (m) m->setActive(false);
    for (auto& c : chunks)
        if (c) c->setActive(true);
}

}  // namespace Gyrelle
