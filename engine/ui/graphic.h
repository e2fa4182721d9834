#pragma once
// Base of everything a canvas draws (images, text labels): a colour, whether it takes part in
// hit tests, and the quads it adds to the canvas's mesh in its own rectangle's space.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;
class TextEngine;
class UiMeshBuilder;

struct UiDrawContext {
    float pixelsPerUnit = 1;  // screen pixels per canvas unit (text rasterizes at this scale)
    TextEngine* text = nullptr;
};

class Graphic : public Component {
public:
    Graphic();

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Multiplied into `color` when drawing; set by the tint transitions of selectables.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color * tint_; }

    virtual void populateMesh(UiMeshBuilder& builder, const UiDrawContext& context) = 0;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
