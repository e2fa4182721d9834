#pragma once
// The gradient card behind the tower: looking down the column the sky lies below the horizon,
// so this card stands in for it. Its vertex colours follow the sky material's gradient ("_Color1"
// at the top of the card, "_Color2" at the bottom) whenever the material changes, so a theme
// that recolours the sky recolours the card too.

#include "engine/core/component.h"

#include <cstdint>

namespace engine {
class Material;
class Mesh;
}

namespace Gyrelle {

class HelixSkyBackdrop : public engine::Component {
public:
    engine::Ref<engine::Material> sky;

    HelixSkyBackdrop() { wantsUpdate_ = wantsFixedUpdate_ = false; }

    void start() override;
    void lateUpdate() override;

private:
    void recolour();
    engine::Ref<engine::Mesh> mesh_;
    uint32_t seenVersion_ = 0;
};

}  // namespace Gyrelle
