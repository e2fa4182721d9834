#pragma once
// A tray entry: the item template it throws.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace ShredderGame {

class BreakableUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> breakableTemplate;

    BreakableUI() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
};

}  // namespace ShredderGame
