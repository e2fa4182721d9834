/*
 * Carries the finished UI mesh to the renderer by one of two ways, chosen by the root canvas's
 * render mode. Overlay canvases are flattened to pixel vertices by submitOverlay; camera canvases
 * are handed over as world-space triangles when a pass calls CanvasRenderer::collectDraws. Both
 * take their textures from UiRenderResources, so syncGlyphPages has to run after the text is laid
 * out and before either of them looks up a glyph page.
 */
#include "engine/ui/ui_render.h"

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstring>

namespace engine {

// With the overlay queue at 4000, order 5 gives 4005 and order 2000 is held at 4998.
int uiRenderQueue(int sortingOrder) { return RenderQueue::Overlay + std::clamp(sortingOrder, -999, 998); }

void UiRenderResources::syncGlyphPages(Engine& engine) {
    const auto& pages = textEngine(engine).atlas().pages();
    if (glyphPages_.size() > pages.size()) {
        // The atlas started over: its pages are new.
        glyphPages_.clear();
        // The two lists are parallel by page index, so they are cleared together.
        glyphVersions_.clear();
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i == glyphPages_.size()) {
            auto texture = std::make_shared<Texture>(pages[i].width, pages[i].height, TextureFormat::R8);
            texture->filter = TextureFilter::Bilinear;
            texture->wrap = TextureWrap::Clamp;
            glyphPages_.push_back(texture);
            // 0 stands for nothing copied yet; the check below then fills the new texture once the
            // page has a version other than 0.
            glyphVersions_.push_back(0);
        }
        if (glyphVersions_[i] != pages[i].version) {
            auto& pixels = glyphPages_[i]->pixels();
            // R8 holds one byte per pixel, so the page's bytes are copied over as they are.
            pixels.assign(pages[i].pixels.begin(), pages[i].pixels.end());
            glyphPages_[i]->markChanged();
            glyphVersions_[i] = pages[i].version;
        }
    }
}

const Texture* UiRenderResources::textureFor(Engine& engine, const UiDrawCommand& command) {
    switch (command.texture) {
        case UiTexture::Glyphs:
            // A page without a texture yields null, and the callers skip the command.
            if (command.glyphPage >= 0 && command.glyphPage < static_cast<int>(glyphPages_.size()))
                return glyphPages_[static_cast<size_t>(command.glyphPage)].get();
            return nullptr;
        case UiTexture::Sprite:
            if (command.sprite && command.sprite->texture) return command.sprite->texture.get();
            // A sprite without a texture is drawn with the white one, so it shows as a plain
            // coloured rectangle.
            [[fallthrough]];
        case UiTexture::White:
            if (!white_) white_ = Texture::builtin("builtin:white");
            (void)engine;
            return white_.get();
    }
    return nullptr;
}

const Material* UiRenderResources::materialFor(Engine& engine, const UiDrawCommand& command, int queue) {
    const Texture* texture = textureFor(engine, command);
    if (!texture) return nullptr;
    // One material serves a texture at one queue. The key is a raw pointer, which stays
    // unambiguous because the material in the slot holds the texture, so its address cannot pass
    // to another one.
    auto& slot = materials_[{texture, queue}];
    if (!slot) {
        slot = std::make_shared<Material>("Unlit/Transparent");
        slot->setName("UI");
        slot->setRenderQueue(queue);
        // The material keeps the texture alive through its own handle.
        std::shared_ptr<Texture> owner;
        // Must choose the same texture as textureFor did, or the material would show another one
        // than its key says. That earlier call has also checked the page index and created white_
        // where it is needed.
        if (command.texture == UiTexture::Glyphs) owner = glyphPages_[static_cast<size_t>(command.glyphPage)];
        else if (command.texture == UiTexture::Sprite && command.sprite && command.sprite->texture) owner = command.sprite->texture.shared();
        else owner = white_;
        slot->setMainTexture(Ref<Texture>(owner));
    }
    return slot.get();
}

void UiRenderResources::submitOverlay(Engine& engine, const UiMesh& mesh) {
    RenderSystem* renderer = RenderSystem::of(engine);
    if (!renderer) return;
    OverlayDrawList& overlay = renderer->overlay();
    for (const UiDrawCommand& command : mesh.commands) {
        if (!command.canvas || command.canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        // In the overlay list null means plain white, so the next line has to tell that apart from
        // a glyph page that was not found.
        const Texture* texture = command.texture == UiTexture::White ? nullptr : textureFor(engine, command);
        if (command.texture != UiTexture::White && !texture) continue;
        const Matrix4x4& toPixels = command.canvas->transform().localToWorldMatrix();
        // Vertices are already in pixels here, so neighbouring commands can share a batch even
        // across canvases. A batch with a clip is not extended, since its clip would cut these
        // vertices too.
        if (overlay.batches.empty() || overlay.batches.back().texture != texture || overlay.batches.back().clip) {
            OverlayBatch batch;
            batch.texture = texture;
            batch.firstVertex = static_cast<uint32_t>(overlay.vertices.size());
            overlay.batches.push_back(batch);
        }
        // Overlay batches have no indices: a quad's six indices become six vertices, with depth
        // dropped.
        for (uint32_t i = 0; i < command.indexCount; ++i) {
            const UiVertex& v = mesh.vertices[mesh.indices[command.firstIndex + i]];
            Vector3 p = toPixels.multiplyPoint3x4(v.position);
            overlay.vertices.push_back({{p.x, p.y}, v.uv, v.color});
        }
        overlay.batches.back().vertexCount += command.indexCount;
    }
}

Bounds CanvasRenderer::bounds() const {
    auto rt = getComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->rect();
    Bounds local;
    local.center = {r.center().x, r.center().y, 0};
    // The depth of 1 keeps the box of a flat canvas from having no thickness.
    local.extents = {r.width * 0.5f, r.height * 0.5f, 1};
    return transformBounds(local, transform().localToWorldMatrix());
}

void CanvasRenderer::collectDraws(DrawCollector& out) const {
    auto canvas = getComponent<Canvas>();
    UiSystem* ui = UiSystem::of(engine());
    // Overlay canvases are left to submitOverlay; drawing them here as well would show them twice.
    if (!canvas || !ui || canvas->renderMode != RenderMode::ScreenSpaceCamera) return;
    const UiMesh& mesh = ui->mesh();
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Bounds worldBounds = bounds();
    // One centre for every command keeps their order among the transparent draws.
    const Vector3 centre = worldBounds.center;
    std::vector<DynamicVertex> triangles;
    for (const UiDrawCommand& command : mesh.commands) {
        // The mesh is shared by the root canvases, so this one picks out its own commands by
        // pointer.
        if (command.canvas != canvas.get()) continue;
        const Material* material = ui->renderResources().materialFor(engine(), command, uiRenderQueue(command.sortingOrder));
        if (!material) continue;
        triangles.clear();
        for (uint32_t i = 0; i < command.indexCount; ++i) {
            const UiVertex& v = mesh.vertices[mesh.indices[command.firstIndex + i]];
            triangles.push_back({toWorld.multiplyPoint3x4(v.position), v.uv, v.color});
        }
        // The canvas's whole bounds go with the command, not those of its own triangles.
        out.addTriangles(triangles, material, centre, worldBounds);
    }
}

}  // namespace engine
