#include "core_test_support.h"

#include "engine/core/dump.h"
#include "engine/core/template_ref.h"

using namespace engine;
using coretest::Probe;

namespace {

// Holds a template it reads only when asked.
class Shelf : public Component {
public:
    TemplateRef<Probe> item;
    std::vector<TemplateRef<SceneObject>> spares;
};

class TemplateRefs : public coretest::CoreTest {
protected:
    void SetUp() override {
        TypeRegistry::global().add<Shelf>("Shelf").field("item", &Shelf::item).field("spares", &Shelf::spares);
        CoreTest::SetUp();
    }
    Ref<Shelf> shelf() { return eng().find("Shelf")->getComponent<Shelf>(); }
    Json shelfDump() { return dumpObject(*eng().find("Shelf"))["components"]["Shelf"]; }
};

TEST_F(TemplateRefs, TemplateIsReadOnFirstUseAndKept) {
    writeFile("Items/Cup.json", R"({"name": "Cup", "components": [{"type": "Probe", "fields": {"label": "cup"}}]})");
    writeScene("S", R"({"objects": [{"name": "Shelf", "components": [{"type": "Shelf", "fields": {
        "item": {"template": "Items/Cup"}, "spares": [{"template": "Items/Cup.json"}, null]}}]}]})");
    ASSERT_TRUE(eng().loadSceneNow("S"));
    auto s = shelf();
    EXPECT_TRUE(s->item.isSet());
    EXPECT_FALSE(s->item.isLoaded());
    // Not read by the scene load: a file written afterwards is what the first use sees.
    writeFile("Items/Cup.json", R"({"name": "Mug", "components": [{"type": "Probe", "fields": {"label": "mug"}}]})");
    EXPECT_EQ(shelfDump()["item"], "Items/Cup");

    ASSERT_TRUE(s->item);
    EXPECT_EQ(s->item->label, "mug");
    EXPECT_TRUE(s->item->object()->isTemplate());
    EXPECT_EQ(shelfDump()["item"], "Mug:Probe");
    // The library's one copy, also under the ".json" spelling; an unset entry stays unset.
    EXPECT_EQ(s->spares[0].get().get(), s->item->object());
    EXPECT_FALSE(s->spares[1].isSet());
    EXPECT_FALSE(s->spares[1]);
}

TEST_F(TemplateRefs, MissingFileFailsTheSceneAndBadContentFailsTheUse) {
    log::setEcho(false);
    writeScene("Missing", R"({"objects": [{"name": "Shelf", "components": [{"type": "Shelf", "fields": {
        "item": {"template": "Items/Ghost"}}}]}]})");
    log::clearProblems();
    EXPECT_FALSE(eng().loadSceneNow("Missing"));
    ASSERT_FALSE(log::problems().empty());
    EXPECT_NE(log::problems().back().text.find("fields.item: template not found"), std::string::npos)
        << log::problems().back().text;

    writeScene("Escape", R"({"objects": [{"name": "Shelf", "components": [{"type": "Shelf", "fields": {
        "item": {"template": "../Items/Cup"}}}]}]})");
    EXPECT_FALSE(eng().loadSceneNow("Escape"));
    writeScene("Id", R"({"objects": [{"name": "Shelf", "components": [{"type": "Shelf", "fields": {
        "item": {"ref": "cup"}}}]}]})");
    EXPECT_FALSE(eng().loadSceneNow("Id"));

    // Present but broken, or without the component: unset and logged when used, not before.
    writeFile("Items/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    writeFile("Items/Plain.json", R"({"name": "Plain"})");
    writeScene("S", R"({"objects": [{"name": "Shelf", "components": [{"type": "Shelf", "fields": {
        "item": {"template": "Items/Broken"}, "spares": [{"template": "Items/Plain"}]}}]}]})");
    ASSERT_TRUE(eng().loadSceneNow("S"));
    log::clearProblems();
    EXPECT_FALSE(shelf()->item);
    ASSERT_FALSE(log::problems().empty());
    EXPECT_NE(log::problems().back().text.find("Items/Broken"), std::string::npos);
    EXPECT_TRUE(shelf()->spares[0]);  // any object suits a SceneObject reference
    TemplateRef<Probe> plain(eng(), "Items/Plain");
    EXPECT_FALSE(plain);
}

// A template read on use goes once no reference holds it, with what only it read; what a scene
// or code read, and what such a template read, stays.
TEST_F(TemplateRefs, ATemplateNoReferenceHoldsIsFreed) {
    writeFile("Items/Handle.json", R"({"name": "Handle"})");
    writeFile("Items/Cup.json", R"({"name": "Cup", "components": [{"type": "Probe"}],
        "children": [{"template": "Items/Handle"}]})");
    writeFile("Items/Saucer.json", R"({"name": "Saucer", "children": [{"template": "Items/Handle"}]})");
    writeFile("Items/Plate.json", R"({"name": "Plate", "components": [{"type": "Probe"}]})");
    TemplateLibrary& library = eng().templates();

    TemplateRef<Probe> cup(eng(), "Items/Cup");
    ASSERT_TRUE(cup);
    const Ref<Probe> first = cup.get();
    TemplateRef<Probe> copy = cup;
    cup.release();
    EXPECT_TRUE(cup.isPending());
    EXPECT_EQ(library.releaseUnused(), 0) << "the copy holds it";
    copy.release();
    EXPECT_EQ(library.releaseUnused(), 2) << "the cup, then the handle only it read";
    EXPECT_FALSE(first) << "destroyed";
    EXPECT_FALSE(library.isLoaded("Items/Handle"));
    ASSERT_TRUE(cup) << "read again on the next use";
    EXPECT_NE(cup.get().get(), first.get());

    ASSERT_TRUE(library.load("Items/Saucer"));
    ASSERT_TRUE(library.load("Items/Plate"));
    TemplateRef<Probe> plate(eng(), "Items/Plate");
    ASSERT_TRUE(plate);
    cup.release();
    plate.release();
    // Asked for, the release runs at the end of the frame.
    library.releaseUnusedAtFrameEnd();
    eng().frame(1.0f / 60);
    EXPECT_FALSE(library.isLoaded("Items/Cup"));
    EXPECT_TRUE(library.isLoaded("Items/Handle")) << "the saucer read it";
    EXPECT_TRUE(library.isLoaded("Items/Plate")) << "code read it";
    EXPECT_TRUE(library.isLoaded("Items/Saucer"));
}

}  // namespace
