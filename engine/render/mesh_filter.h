#pragma once
// The mesh a MeshRenderer on the same object draws.

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;

    MeshFilter() {
        wantsUpdate_ = false;
        wantsFixedUpdate_ = false;
        wantsLateUpdate_ = false;
    }
};

}  // namespace engine
