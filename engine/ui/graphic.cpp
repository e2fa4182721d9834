/*
 * Switches off the component's update callbacks and finds the object's RectTransform on each call,
 * null when there is none.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Graphic::Graphic() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

RectTransform* Graphic::rectTransform() const {
    return object() ? object()->getComponent<RectTransform>().get() : nullptr;
}

}  // namespace engine
