#pragma once
// The guided first play: an animated hand demonstrates a drag on a tray item, then a tap on
// the camera button, and gates the camera and back buttons meanwhile.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"

namespace ShredderGame {

class Tutorial : public engine::Component {
public:
    enum class State : int32_t { None = 0, Drag = 1, Tap = 2 };

    State state = State::None;
    engine::Ref<engine::Transform> objectParent;
    engine::Ref<engine::Button> camButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::SceneObject> tapText;
    int objectIndex = 1;

    Tutorial() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void DragObject();
    void TapShredder();
};

}  // namespace ShredderGame
