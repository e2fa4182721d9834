#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_render.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using engine::UiTexture;

// Corners of every quad of the mesh in canvas space, with their textures and colours.
struct QuadInfo {
    engine::Rect rect;
    UiTexture texture;
    engine::Color color;
};
std::vector<QuadInfo> quadsOf(const engine::UiMesh& mesh) {
    std::vector<QuadInfo> out;
    for (const auto& command : mesh.commands)
        for (uint32_t i = 0; i < command.indexCount; i += 6) {
            const auto& a = mesh.vertices[mesh.indices[command.firstIndex + i]];
            const auto& c = mesh.vertices[mesh.indices[command.firstIndex + i + 2]];
            out.push_back({engine::Rect::fromMinMax({a.position.x, a.position.y}, {c.position.x, c.position.y}),
                           command.texture, a.color});
        }
    return out;
}

TEST_F(UiTest, MeshHoldsImagesAndTextInDrawOrderClippedByMasks) {
    auto canvas = makeCanvas();
    auto panel = makeImage("Panel", canvas->transform(), {0, 0}, {400, 200});
    panel->color = {0.2f, 0.4f, 0.6f, 1};
    panel->gameObject().addComponent<engine::RectMask2D>();
    auto inside = makeImage("Inside", panel->transform(), {150, 0}, {200, 100});  // pokes out on the right
    auto label = makeRect("Label", panel->transform(), {0, 0}, {400, 200})->gameObject().addComponent<engine::Text>();
    label->text = "Hi";
    label->fontSize = 40;
    auto group = panel->gameObject().addComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    frames();

    auto quads = quadsOf(ui_->mesh());
    ASSERT_EQ(quads.size(), 4u);  // panel, clipped child, two glyphs
    EXPECT_EQ(quads[0].rect, engine::Rect(-200, -100, 400, 200));
    EXPECT_EQ(quads[0].texture, UiTexture::White);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);  // the group's alpha
    EXPECT_EQ(quads[1].rect, engine::Rect(50, -50, 150, 100));  // cut at the mask's right edge
    EXPECT_EQ(quads[2].texture, UiTexture::Glyphs);
    EXPECT_EQ(quads[3].texture, UiTexture::Glyphs);
    EXPECT_LT(quads[2].rect.x, quads[3].rect.x);
    EXPECT_GT(quads[2].rect.yMax(), 50);  // upper-left alignment: near the top
    inside->gameObject().setActive(false);
    group->alpha = 0;
    frames();
    EXPECT_TRUE(quadsOf(ui_->mesh()).empty());  // invisible quads are dropped
}

TEST_F(UiTest, SlicedSpritesKeepTheirBorders) {
    auto sprite = eng().assets().load<engine::Sprite>("generated:rounded?radius=16&size=64");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->border, engine::Vector4(16, 16, 16, 16));
    auto canvas = makeCanvas();
    auto image = makeImage("Button", canvas->transform(), {0, 0}, {300, 100});
    image->sprite = sprite;
    image->type = engine::ImageType::Sliced;
    frames();
    auto quads = quadsOf(ui_->mesh());
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].rect, engine::Rect(-150, -50, 16, 16));   // a corner at its own size
    EXPECT_EQ(quads[4].rect, engine::Rect(-134, -34, 268, 68));  // the stretched centre
    // The generated texture is a rounded square: clear in the corner, solid in the middle.
    const auto& texture = *sprite->texture;
    EXPECT_EQ(texture.pixels()[3], 0);
    EXPECT_EQ(texture.pixels()[(32 * 64 + 32) * 4 + 3], 255);
}

TEST_F(UiTest, CameraCanvasFillsTheViewAtItsPlaneDistance) {
    auto* backend = &static_cast<engine::NullRenderBackend&>(withRenderer().backend());
    auto cameraObject = eng().createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({1, 2, -3});
    cameraObject->transform().setEulerAngles({10, 20, 0});
    auto camera = cameraObject->addComponent<engine::Camera>();
    auto canvas = makeCanvas();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 2;
    auto corner = makeRect("Corner", canvas->transform(), {0, 0}, {100, 50}, {1, 1}, {1, 1});
    corner->pivot = {1, 1};
    corner->gameObject().addComponent<engine::UiImage>();
    frames();

    // The element's world corners project back onto the screen where the UI puts them.
    auto& t = corner->transform();
    const engine::Rect r = corner->rect();
    engine::Vector3 topRight = camera->worldToScreenPoint(t.transformPoint({r.xMax(), r.yMax(), 0}));
    engine::Vector3 bottomLeft = camera->worldToScreenPoint(t.transformPoint({r.x, r.y, 0}));
    EXPECT_NEAR(topRight.x, 1080, 0.05);
    EXPECT_NEAR(topRight.y, 1920, 0.05);
    EXPECT_NEAR(bottomLeft.x, 980, 0.05);
    EXPECT_NEAR(bottomLeft.y, 1870, 0.05);
    EXPECT_NEAR(topRight.z, 2, 1e-3);
    // The canvas plane is a plane in the world: a ray through a screen point meets the element.
    engine::Ray ray = camera->screenPointToRay({1030, 1895, 0});
    engine::Plane plane(t.forward(), t.position());
    float enter = 0;
    ASSERT_TRUE(plane.raycast(ray, enter));
    engine::Vector3 local = t.inverseTransformPoint(ray.getPoint(enter));
    EXPECT_TRUE(r.contains({local.x, local.y}));
    EXPECT_EQ(namesAt({1030, 1895}), std::vector<std::string>{"Corner"});

    // The renderer draws the UI in the camera's pass at the UI queue.
    const auto& draws = backend->lastDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].size(), 1u);
    EXPECT_EQ(draws[0][0].queue, 4000);
    EXPECT_EQ(draws[0][0].material->mainTexture()->width(), engine::Texture::builtin("builtin:white")->width());
}

TEST_F(UiTest, OverlayCanvasFillsTheRenderersOverlayList) {
    auto& renderer = withRenderer();
    auto canvas = makeCanvas();
    makeImage("Box", canvas->transform(), {0, 0}, {100, 100});
    auto label = makeRect("Label", canvas->transform(), {0, 300}, {400, 100})->gameObject().addComponent<engine::Text>();
    label->text = "Overlay";
    label->fontSize = 30;
    eng().frame(kFrame);  // layout fills the list, the render phase draws and clears it
    EXPECT_TRUE(renderer.overlay().batches.empty());
    // Fill once more without rendering to look at it.
    ui_->layout();
    const auto& overlay = renderer.overlay();
    ASSERT_EQ(overlay.batches.size(), 2u);
    EXPECT_EQ(overlay.batches[0].texture, nullptr);  // plain colour
    EXPECT_EQ(overlay.batches[0].vertexCount, 6u);
    EXPECT_EQ(overlay.vertices[0].position, Vector2(490, 910));  // screen pixels
    ASSERT_NE(overlay.batches[1].texture, nullptr);
    EXPECT_EQ(overlay.batches[1].texture->format(), engine::TextureFormat::R8);
    EXPECT_EQ(overlay.batches[1].vertexCount, 6u * 7);
}

}  // namespace
}  // namespace uitest
