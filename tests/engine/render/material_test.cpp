/*
 * Checks how renderers share, copy and instantiate materials, how material JSON files load, and
 * how the shader catalogue and its palette answer lookups. The renderer tests get their renderers
 * from the fixture's addMesh and compare raw pointers to tell a shared material from a private
 * instance. They then write to one material and read the others to see how far the change reaches.
 * The file tests write JSON into the temporary content folder, load it through the engine's assets
 * and read the log's problem list.
 */
#include "engine/render/material.h"
#include "render_test_support.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Ref;

// Each call allocates a separate Material, so tests can compare pointers to tell two materials
// apart.
Ref<Material> makeMaterial(const std::string& shader = "Standard") { return Ref<Material>(std::make_shared<Material>(shader)); }

class MaterialTest : public rendertest::RenderTest {};

TEST_F(MaterialTest, MaterialAccessMakesOneInstancePerRenderer) {
    auto shared = makeMaterial();
    shared->setColor({1, 0, 0});
    auto a = addMesh("A", "builtin:cube", shared);
    auto b = addMesh("B", "builtin:cube", shared);

    // The first material() call puts a private copy into the renderer, so sharedMaterial() returns
    // that copy from here on.
    Ref<Material> own = a->material();
    EXPECT_NE(own.get(), shared.get());
    EXPECT_EQ(a->material().get(), own.get()) << "the instance is made once";
    EXPECT_EQ(a->sharedMaterial().get(), own.get()) << "the renderer now draws with its instance";
    EXPECT_EQ(own->color(), Color(1, 0, 0));
    // Writes to the instance must stay out of its source: shared still reads 0 for the integer and
    // keeps its red, and b still draws with shared.
    own->setInt("_ShredderColor", 4);
    own->setColor({0, 1, 0});
    EXPECT_EQ(shared->getInt("_ShredderColor"), 0);
    EXPECT_EQ(shared->color(), Color(1, 0, 0));
    EXPECT_EQ(b->sharedMaterial().get(), shared.get());

    // Assigning a material replaces the instance; the next access copies the new one.
    auto other = makeMaterial("Unlit/Color");
    a->setMaterial(other);
    EXPECT_EQ(a->sharedMaterial().get(), other.get());
    // The shader name differs from the "Standard" of the first material, which shows that this
    // instance was copied from other and not from the earlier instance.
    Ref<Material> second = a->material();
    EXPECT_NE(second.get(), other.get());
    EXPECT_EQ(second->shaderName(), "Unlit/Color");
}

TEST_F(MaterialTest, OneCopySharedByManyRenderersColoursThemAll) {
    // A machine's drums: one private copy of the drum material set on every drum renderer.
    auto asset = makeMaterial("Shredder/LevelColor");
    auto copy = Ref<Material>(std::make_shared<Material>(*asset));
    std::vector<Ref<engine::MeshRenderer>> drums;
    for (int i = 0; i < 3; ++i) drums.push_back(addMesh("Drum", "builtin:cylinder", asset));
    // setMaterial must keep this very pointer, because the integer is written through copy only
    // after the drums have received it.
    for (auto& d : drums) d->setMaterial(copy);
    copy->setInt("_ShredderColor", 5);
    for (auto& d : drums) EXPECT_EQ(d->sharedMaterial()->getInt("_ShredderColor"), 5);
    EXPECT_EQ(asset->getInt("_ShredderColor"), 0);
}

TEST_F(MaterialTest, CopyKeepsShaderPropertiesAndQueue) {
    auto m = makeMaterial("Standard/Transparent");
    EXPECT_EQ(m->renderQueue(), 3000) << "the shader's default";
    // 4999 differs from the shader's default of 3000, so the copy can only show it if the override
    // itself is copied.
    m->setRenderQueue(4999);
    m->setFloat("_Glossiness", 0.25f);
    m->setInt("_Locked", 1);
    m->setColor("_Color2", {0, 0, 1});
    m->setVector("_MainTex_ST", {2, 2, 0, 0});
    Material copy(*m);
    EXPECT_EQ(copy.shaderName(), "Standard/Transparent");
    EXPECT_EQ(copy.renderQueue(), 4999);
    EXPECT_EQ(copy.getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(copy.getInt("_Locked"), 1);
    EXPECT_EQ(copy.getColor("_Color2"), Color(0, 0, 1));
    EXPECT_EQ(copy.mainTextureScaleOffset().x, 2);
    EXPECT_TRUE(copy.assetPath().empty());
    // -1 removes the override, so the queue falls back from 4999 to the shader's 3000.
    copy.setRenderQueue(-1);
    EXPECT_EQ(copy.renderQueue(), 3000);
    // Missing properties read as defaults; ints and floats read each other.
    EXPECT_EQ(copy.getInt("_Nothing"), 0);
    EXPECT_EQ(copy.getFloat("_Locked"), 1.0f);
    EXPECT_EQ(copy.getColor("_Nothing"), Color::white());
    EXPECT_FALSE(copy.hasProperty("_Nothing"));
}

TEST_F(MaterialTest, InstantiatedCopiesGetTheirOwnInstance) {
    auto shared = makeMaterial();
    auto original = addMesh("Item", "builtin:cube", shared);
    // Calling material() before instantiate gives the original a private instance, so the test can
    // see what a clone does with one.
    Ref<Material> own = original->material();
    auto clone = eng().instantiate(original->gameObjectRef());
    auto cloneRenderer = clone->getComponent<engine::MeshRenderer>();
    // The clone starts out sharing the original's instance and gets its own on its first
    // material() call. The order of these checks matters, because that call replaces what
    // sharedMaterial() returns.
    EXPECT_EQ(cloneRenderer->sharedMaterial().get(), own.get());
    EXPECT_NE(cloneRenderer->material().get(), own.get());
}

TEST_F(MaterialTest, MaterialFilesLoadWithEveryPropertyKind) {
    writeFile("materials/drum.json", R"({"shader": "Shredder/LevelColor", "renderQueue": 2100,
        "colors": {"_Color": "#FF8000", "_Color2": [0, 0.5, 1, 1]}, "floats": {"_Glossiness": 0.4},
        "ints": {"_ShredderColor": 3}, "textures": {"_MainTex": "builtin:checker"},
        "vectors": {"_MainTex_ST": [4, 2, 0, 0]}})");
    auto m = eng().assets().load<Material>("materials/drum.json");
    ASSERT_TRUE(m);
    // The name is the file name without folder and extension.
    EXPECT_EQ(m->name(), "drum");
    EXPECT_EQ(m->shaderName(), "Shredder/LevelColor");
    EXPECT_TRUE(m->shader().levelColor);
    EXPECT_EQ(m->renderQueue(), 2100);
    // Green is the hex pair 80, which is 128 of 255 or about 0.502; the tolerance absorbs
    // rounding.
    EXPECT_NEAR(m->color().g, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(m->getColor("_Color2"), Color(0, 0.5f, 1, 1));
    EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.4f);
    EXPECT_EQ(m->getInt("_ShredderColor"), 3);
    EXPECT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTextureScaleOffset().y, 2);
    EXPECT_TRUE(engine::log::problems().empty());
}

TEST_F(MaterialTest, BadMaterialMembersAreLoggedAndSkipped) {
    // Echo is off just around the load that is meant to log problems; they are still collected for
    // the checks below.
    engine::log::setEcho(false);
    writeFile("materials/bad.json", R"({"shader": "Toon/Outline", "ints": {"_Locked": "yes"},
        "colors": {"_Color": "green"}, "textures": {"_MainTex": "textures/none.png"}})");
    auto m = eng().assets().load<Material>("materials/bad.json");
    engine::log::setEcho(true);
    ASSERT_TRUE(m) << "a material with bad members still loads";
    // Comparing addresses shows that an unknown shader name falls back to the standard shader
    // object itself, not to a copy of it.
    EXPECT_EQ(&m->shader(), &engine::standardShader());
    EXPECT_EQ(m->getInt("_Locked"), 0);
    EXPECT_EQ(m->color(), Color::white());
    const auto& problems = engine::log::problems();
    // The file has four bad members: the shader, the integer, the colour and the texture. The
    // assertion also guards the indexing below, which expects the shader's problem first and the
    // integer's second.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].text.find("materials/bad.json: $.shader"), std::string::npos);
    EXPECT_NE(problems[1].text.find("$.ints._Locked"), std::string::npos);
    std::string error;
    EXPECT_FALSE(eng().assets().load<Material>("materials/missing.json", &error));
    EXPECT_FALSE(eng().assets().load<Material>("builtin:nothing", &error));
    // Text that does not parse gives no material at all, unlike a bad member, which leaves the
    // rest usable.
    writeFile("materials/broken.json", "{not json");
    EXPECT_FALSE(eng().assets().load<Material>("materials/broken.json", &error));
}

TEST(ShaderCatalog, PaletteAndLockedLook) {
    // Palette indices wrap in both directions: the size itself gives entry 0, and -1 gives the
    // last entry.
    EXPECT_EQ(engine::levelPaletteColor(0), engine::levelPaletteColor(engine::kLevelPaletteSize));
    EXPECT_EQ(engine::levelPaletteColor(-1), engine::levelPaletteColor(engine::kLevelPaletteSize - 1));
    EXPECT_NE(engine::levelPaletteColor(0), engine::levelPaletteColor(1));
    // The locked look puts one value in red, green and blue, keeps the alpha of 0.5 and comes out
    // darker than mid grey.
    Color grey = engine::lockedColor({0.9f, 0.2f, 0.1f, 0.5f});
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_EQ(grey.a, 0.5f);
    EXPECT_LT(grey.r, 0.5f);
    ASSERT_NE(engine::findShader("Particles/Additive"), nullptr);
    EXPECT_EQ(engine::findShader("Particles/Additive")->blend, engine::BlendMode::Additive);
    EXPECT_EQ(engine::findShader("Unknown"), nullptr);
}

}  // namespace
