#pragma once
// Keeps its rectangle's anchors on the screen's safe area (clear of notches and rounded
// corners) and follows changes, such as a rotation that moves the notch. Offsets are left
// alone, so a rectangle with zero offsets covers exactly the safe area.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/platform/device_info.h"
#include "engine/ui/rect_transform.h"

namespace Velmora::UI {

class SafeAreaHandler : public engine::Component {
public:
    // Fired when the object is created and whenever the safe area changes.
    engine::Event<> safeAreaChanged;
    // The safe area last applied, screen pixels.
    engine::ScreenRect prevSafeArea;

    SafeAreaHandler() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;
    void update() override;

private:
    engine::ScreenRect currentSafeArea() const;
    void applySafeArea();

    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace Velmora::UI
