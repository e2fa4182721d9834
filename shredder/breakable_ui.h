#pragma once
// One tray entry: the item it throws, from which level it is available, its lock marker and
// its pick collider (layer "BreakableUI"). On creation its first text label reads "Lv" and the
// level's number (level index + 1).

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <string>

namespace ShredderGame {

class BreakableUI : public engine::Component {
public:
    int level = 0;
    // Read when the tray or a throw first needs it, not with the environment.
    engine::TemplateRef<engine::Rigidbody> itemTemplate;
    engine::Ref<engine::SceneObject> lockImage;
    engine::Ref<engine::Collider> uiCollider;
    int statIndex = -1;

    BreakableUI() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;

    // The entry's object name with blanks as "-", "(Clone)" removed, lower-cased.
    std::string objectCode() const;
};

}  // namespace ShredderGame
