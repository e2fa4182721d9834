#pragma once
// Gives one edge or dimension of its rectangle a fixed physical size, `frameDelay` frames after
// its start step. A bottom edge always gets the default size, whatever the scene set.

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace ShredderGame {

class PhysicalSizeUI : public engine::Component {
public:
    enum class Dimension : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3, Width = 4, Height = 5 };
    // The single-precision value nearest 25/72 inch.
    static constexpr float kDefaultInches = 0.3472222f;

    Dimension dimension = Dimension::Left;
    int frameDelay = 0;
    float sizeInInches = kDefaultInches;

    PhysicalSizeUI() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void start() override;

private:
    engine::Sequence applyAfterDelay();
    void apply();
};

}  // namespace ShredderGame
