#pragma once
// Walks the drawable elements of the root canvases in draw order (sorting order, then depth
// first through the hierarchy, later siblings on top), with what drawing and hit testing both
// need: the element's placement in canvas space, the mask rectangle, the group alpha and
// whether groups let hits through.

#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

struct UiElementVisit {
    Graphic* graphic = nullptr;
    Canvas* root = nullptr;
    Matrix4x4 toCanvas;
    bool clipped = false;
    Rect clip;                  // canvas space; meaningful when clipped
    float alpha = 1;            // product of the canvas groups above
    bool blocksRaycasts = true; // every canvas group above lets hits land
    bool interactable = true;   // every canvas group above allows interaction
    int sortingOrder = 0;
};

// Every active, enabled graphic under the root canvases, in draw order (back to front).
std::vector<UiElementVisit> collectElements(const std::vector<Canvas*>& roots);

}  // namespace engine
