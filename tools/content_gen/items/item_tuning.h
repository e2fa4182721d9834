#pragma once
// Gameplay values of a throwable item derived from its size, volume and material.

#include <string>

namespace content {

enum class SoundType { Plastic = 0, Metal = 1, Glass = 2, Wood = 3 };

bool parseSoundType(const std::string& text, SoundType& out);
const char* soundTypeName(SoundType type);

struct ItemTuning {
    int coinReward = 5;
    float breakThreshold = 1;
    float pressure = 1;
    float brittleness = 0.15f;
    float minTimer = 0.5f;
    float maxTimer = 0.7f;
    float destroyAfter = 5;
    float mass = 1;
};

// `size` is the largest extent in world units, `volume` the solid volume.
ItemTuning tuneItem(SoundType type, double size, double volume, int shardCount);

}  // namespace content
