/*
 * Checks what the asset loader hands back for built-in names and for files, and how the image
 * helpers compare and shrink pixels. The tests that read files first write them below root_, then
 * load them by a path relative to it through eng().assets().load. A failed load has to come back
 * false, and where the message is checked it must name what was wrong. ImageTest runs without an
 * engine, on images held in memory.
 */
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace {

using engine::Mesh;
using engine::Texture;
using engine::Vector3;
using rendertest::expectNear;

class AssetsTest : public rendertest::RenderTest {};

TEST_F(AssetsTest, BuiltinMeshesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        Vector3 extents;
        bool closed;
    };
    const Case cases[] = {
        {"builtin:cube", {0.5f, 0.5f, 0.5f}, true},
        {"builtin:sphere", {0.5f, 0.5f, 0.5f}, true},
        {"builtin:cylinder", {0.5f, 1, 0.5f}, true},
        {"builtin:plane", {5, 0, 5}, false},
        {"builtin:quad", {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = eng().assets().load<Mesh>(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->data().validate(), "");
        expectNear(mesh->bounds().extents, c.extents, 1e-4f);
        expectNear(mesh->bounds().center, {}, 1e-4f);
        // Clockwise front faces: cross(b - a, c - a) points out of the shape, like the normals.
        const auto& d = mesh->data();
        int wrong = 0;
        for (const auto& list : d.submeshes)
            for (size_t t = 0; t + 2 < list.size(); t += 3) {
                Vector3 a = d.positions[list[t]], b = d.positions[list[t + 1]], cc = d.positions[list[t + 2]];
                Vector3 face = Vector3::cross(b - a, cc - a);
                // A closed shape is centred on the origin, so the centroid of a triangle points
                // outwards: on the cube's top face it has y = 0.5. A flat mesh has no inside, so
                // the first corner's normal serves instead.
                Vector3 out = c.closed ? (a + b + cc) / 3.0f : d.normals[list[t]];
                if (Vector3::dot(face, out) <= 0 || Vector3::dot(face, d.normals[list[t]]) <= 0) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    // Loading one name twice must give the same object, so users of a built-in mesh share it.
    EXPECT_EQ(eng().assets().load<Mesh>("builtin:cube").get(), eng().assets().load<Mesh>("builtin:cube").get());
    std::string error;
    EXPECT_FALSE(eng().assets().load<Mesh>("builtin:teapot", &error));
    EXPECT_NE(error.find("teapot"), std::string::npos);
}

TEST_F(AssetsTest, MeshFilesLoadAndRendererBoundsFollowTheTransform) {
    engine::MeshData data = engine::makeCubeMesh();
    std::filesystem::create_directories(root_ / "models");
    ASSERT_TRUE(engine::saveMesh(data, (root_ / "models/box.mesh").string()));
    auto renderer = addMesh("Box", "models/box.mesh", {}, {1, 2, 3});
    renderer->transform().setLocalScale({2, 4, 2});
    renderer->transform().setRotation(engine::Quaternion::euler(0, 45, 0));
    engine::Bounds b = renderer->bounds();
    expectNear(b.center, {1, 2, 3}, 1e-4f);
    // Scaled by (2, 4, 2), the cube has half extents (1, 2, 1). Turned 45 degrees about y, its box
    // reaches cos 45 + sin 45 = sqrt(2) along x and z, while y stays 2.
    expectNear(b.extents, {std::sqrt(2.0f), 2, std::sqrt(2.0f)}, 1e-4f);
    std::string error;
    EXPECT_FALSE(eng().assets().load<Mesh>("models/none.mesh", &error));
}

TEST_F(AssetsTest, TexturesFromPngCubeRecipesAndBuiltins) {
    engine::Image image(2, 2);
    image.pixel(1, 0)[0] = 255;
    image.pixel(1, 0)[3] = 255;
    std::filesystem::create_directories(root_ / "textures");
    ASSERT_TRUE(engine::savePng(image, (root_ / "textures/dot.png").string()));
    auto png = eng().assets().load<Texture>("textures/dot.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 2);
    EXPECT_EQ(png->pixels()[4], 255) << "top row, second pixel, red";

    writeFile("sky/dusk.cubemap.json", R"({"size": 8, "top": "#0000FF", "horizon": "#FFFFFF", "bottom": "#FF0000"})");
    auto cube = eng().assets().load<Texture>("sky/dusk.cubemap.json");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->shape(), engine::TextureShape::Cube);
    EXPECT_EQ(cube->faceCount(), 6);
    // Row 4, column 4 of an 8 x 8 face is byte (4 * 8 + 4) * 4 = 144. So near the face's centre
    // the direction is almost straight up or down, which leaves little of the white horizon in the
    // colour.
    const uint8_t* up = &cube->pixels(2)[(4 * 8 + 4) * 4];
    const uint8_t* down = &cube->pixels(3)[(4 * 8 + 4) * 4];
    EXPECT_GT(up[2], 200);
    EXPECT_LT(up[0], 60);
    EXPECT_GT(down[0], 200);
    EXPECT_LT(down[2], 60);
    // Side faces: the top row looks up, the bottom row down.
    const auto& side = cube->pixels(4);
    // Blue is full in both the top and horizon colours and zero in the bottom one, so it must drop
    // between row 0 and row 7.
    EXPECT_GT(side[2], side[(7 * 8) * 4 + 2]);

    auto particle = eng().assets().load<Texture>("builtin:particle");
    ASSERT_TRUE(particle);
    // Row 32, column 32 with 64 pixels to a row; the + 3 picks alpha.
    EXPECT_GT(particle->pixels()[(32 * 64 + 32) * 4 + 3], 240) << "opaque centre";
    EXPECT_EQ(particle->pixels()[3], 0) << "clear corner";
    std::string error;
    EXPECT_FALSE(eng().assets().load<Texture>("textures/dot.bmp", &error));
    // A recipe with one face cannot make a cube, and the message has to carry the JSON path of the
    // bad field.
    writeFile("sky/bad.cubemap.json", R"({"faces": ["a.png"]})");
    EXPECT_FALSE(eng().assets().load<Texture>("sky/bad.cubemap.json", &error));
    EXPECT_NE(error.find("$.faces"), std::string::npos);
}

TEST(ImageTest, CompareAndDownscale) {
    engine::Image a(4, 2), b(4, 2);
    for (auto& v : a.rgba) v = 100;
    b.rgba = a.rgba;
    auto same = engine::compareImages(a, b, 10);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.meanAbsolute, 0);
    b.pixel(3, 1)[1] = 160;
    auto diff = engine::compareImages(a, b, 10);
    EXPECT_EQ(diff.maxChannel, 60);
    // One channel of one pixel went from 100 to 160. That is 60, above the threshold of 10, so 1
    // of the 4 * 2 = 8 pixels is bad.
    EXPECT_DOUBLE_EQ(diff.badPixelFraction, 1.0 / 8);
    EXPECT_FALSE(engine::compareImages(a, engine::Image(2, 2), 10).sameSize);
    engine::Image half = b.downscaled(2, 1);
    EXPECT_EQ(half.width, 2);
    // Each target pixel averages a 2 x 2 block. The right one holds 100, 100, 100 and 160 in
    // green, which gives 460 / 4 = 115.
    EXPECT_EQ(half.pixel(1, 0)[1], 115);
}

}  // namespace
