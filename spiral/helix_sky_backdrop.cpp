/*
 * Keeps the card's vertex colours in step with the sky material by comparing its version with the
 * last one applied, so the mesh is rewritten only after a change.
 */
#include "spiral/helix_sky_backdrop.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/core/scene_object.h"
#include "spiral/helix_theme.h"

#include <memory>

namespace Gyrelle {

void HelixSkyBackdrop::start() { recolour(); }

void HelixSkyBackdrop::lateUpdate() {
    if (sky && sky->version() != seenVersion_) recolour();
}

void HelixSkyBackdrop::recolour() {
    auto filter = gameObject().getComponent<engine::MeshFilter>();
    // Returning before the version is noted lets a later lateUpdate try again.
    if (!sky || !filter || !filter->mesh) return;
    seenVersion_ = sky->version();
    // The card's own copy: the shared mesh keeps its colours.
    if (!mesh_ || filter->mesh.get() != mesh_.get()) {
        // Also reached when the filter has since been given another mesh, which is then copied in
        // turn.
        mesh_ = engine::Ref<engine::Mesh>(std::make_shared<engine::Mesh>(filter->mesh->data()));
        filter->mesh = mesh_;
    }
    engine::MeshData data = mesh_->data();
    const engine::Color top = sky->getColor(HelixTheme::kSkyStartProperty);
    const engine::Color bottom = sky->getColor(HelixTheme::kSkyEndProperty);
    data.colors.resize(data.vertexCount());
    for (size_t i = 0; i < data.vertexCount(); ++i) {
        // A v of 0 gives the bottom colour and 1 the top; a vertex without texture coordinates
        // gets the midpoint.
        const float v = i < data.uvs.size() ? data.uvs[i].y : 0.5f;
        data.colors[i] = engine::Color::lerp(bottom, top, v);
    }
    mesh_->setData(std::move(data));
}

}  // namespace Gyrelle
