#pragma once
// The UI image (registered as "Image"): a sprite or a plain colour filling its rectangle;
// sliced sprites keep their border unscaled (nine-slice). Switching the component off hides
// it (animations do this through its enabled flag).

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1 };

class UiImage : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    void populateMesh(UiMeshBuilder& builder, const UiDrawContext& context) override;
};

}  // namespace engine
