#pragma once
// A short burst of confetti over the UI: `count` copies of `pieceTemplate` (an inactive image
// under the root of a canvas) shoot up and out from where the template stands, tumble and fall under gravity in
// `colors`, and fade out over `lifetime` seconds. Burst() plays one; bursts may overlap.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace ShredderGame {

class ConfettiBurst : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pieceTemplate;
    std::vector<engine::Color> colors;
    int count = 40;
    float lifetime = 1.6f;
    float speed = 1500;  // canvas units per second
    float gravity = 2600;

    ConfettiBurst() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // The pieces of this burst; empty without a template.
    std::vector<engine::Ref<engine::SceneObject>> Burst();

    int live() const { return live_; }

private:
    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 velocity;
        float spin = 0, angle = 0;
    };
    engine::Sequence run(std::vector<Piece> pieces);
    int live_ = 0;
};

}  // namespace ShredderGame
