#include "tools/content_gen/items/item_tuning.h"

#include <algorithm>
#include <cmath>

namespace content {

bool parseSoundType(const std::string& text, SoundType& out) {
    for (SoundType t : {SoundType::Plastic, SoundType::Metal, SoundType::Glass, SoundType::Wood})
        if (text == soundTypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

const char* soundTypeName(SoundType type) {
    switch (type) {
        case SoundType::Plastic: return "Plastic";
        case SoundType::Metal: return "Metal";
        case SoundType::Glass: return "Glass";
        case SoundType::Wood: return "Wood";
    }
    return "Plastic";
}

namespace {

struct Material {
    float density;      // mass per cubic world unit
    float toughness;    // scales the impact speed needed to break
    float brittleness;  // share of shards lost per break
    float value;        // scales the coin reward
};

Material materialOf(SoundType type) {
    switch (type) {
        case SoundType::Metal: return {2.7f, 1.2f, 0.12f, 1.3f};
        case SoundType::Glass: return {2.2f, 0.8f, 0.3f, 1.2f};
        case SoundType::Wood: return {0.8f, 1.05f, 0.14f, 1.0f};
        case SoundType::Plastic: break;
    }
    return {0.9f, 1.0f, 0.18f, 0.9f};
}

float rounded(double v, double step) { return float(std::round(v / step) * step); }

}  // namespace

ItemTuning tuneItem(SoundType type, double size, double volume, int shardCount) {
    Material m = materialOf(type);
    ItemTuning t;
    // Larger things take a harder knock; the drums' teeth and the fall supply one to a few units/s.
    t.breakThreshold = rounded(std::clamp((0.5 + 0.3 * size) * m.toughness, 0.4, 2.0), 0.01);
    // The explosion reaches about a tenth of the item's size around the hit.
    t.pressure = rounded(8 + 6 * size, 0.1);
    t.brittleness = m.brittleness;
    t.mass = rounded(std::clamp(volume * m.density, 0.1, 10.0), 0.01);
    t.coinReward = std::max(1, int(std::lround((3 + 5 * size + 0.25 * shardCount) * m.value)));
    return t;
}

}  // namespace content
