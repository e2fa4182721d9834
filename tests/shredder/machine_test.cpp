/*
 * Checks how fast and which way the shredder's drums turn, that destroyed drums do no harm, and
 * that each copy of a machine has its own drum material. Each test builds an inactive machine with
 * makeMachine, activates it or copies of it, and steps frames of a fixed length. Bodies turn with
 * the physics steps and models with the frames, so their angles differ by one step after the same
 * run.
 */
#include "shredder_test_support.h"

#include "engine/render/mesh_renderer.h"
#include "shredder/shredder.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class Machine : public shreddertest::ShredderTest {
protected:
    // A machine template with one drum body and one drum model per family.
    Ref<SceneObject> makeMachine(float rpm) {
        auto root = eng().createObject("Machine");
        // Kept inactive while the drum lists and the material are filled in, so the component does
        // not wake with empty fields.
        root->setActive(false);
        auto machine = root->addComponent<Shredder>();
        machine->revolutionsPerMinute = rpm;
        machine->drumMaterial = Ref<Material>(std::make_shared<Material>("Standard"));
        auto part = [&](const char* name, bool body) {
            auto o = eng().createObject(name, &root->transform());
            o->addComponent<MeshRenderer>();
            if (body) {
                auto rb = o->addComponent<Rigidbody>();
                rb->setIsKinematic(true);
                o->addComponent<BoxCollider>();
                return std::pair{o, rb};
            }
            return std::pair{o, Ref<Rigidbody>()};
        };
        auto [cwBody, cwRb] = part("CwDrum", true);
        auto [ccwBody, ccwRb] = part("CcwDrum", true);
        auto [cwModel, unused1] = part("CwModel", false);
        auto [ccwModel, unused2] = part("CcwModel", false);
        machine->clockwiseDrums = {cwRb};
        machine->counterClockwiseDrums = {ccwRb};
        machine->clockwiseModels = {Ref<Transform>(&cwModel->transform())};
        machine->counterClockwiseModels = {Ref<Transform>(&ccwModel->transform())};
        return root;
    }
    // A turn by t about X takes the up vector to (0, cos t, sin t), and atan2 gives t back in
    // degrees. The result wraps at 180, so tests must keep to small turns; the largest here is
    // 13.2.
    static float angleAboutX(const Transform& t) {
        Vector3 up = t.rotation() * Vector3::up();
        return std::atan2(up.z, up.y) * kRad2Deg;
    }
};

TEST_F(Machine, DrumsTurnAtTheSpeedInBothDirections) {
    struct Case { float rpm; float degreesPerStep; };
    // At 10 rpm a drum turns 10 * 360 / 60 = 60 degrees per second, which is 1.2 degrees in a step
    // of 0.02 s. A negative speed swaps the directions.
    const Case cases[] = {{10, 1.2f}, {-10, -1.2f}, {0, 0}};
    for (const Case& c : cases) {
        auto root = makeMachine(c.rpm);
        auto machine = root->getComponent<Shredder>();
        EXPECT_FLOAT_EQ(machine->speed(), c.rpm * 6);
        root->setActive(true);
        eng().frame(0.02f);  // start (after that frame's physics step) and the first model turn
        for (int i = 0; i < 10; ++i) eng().frame(0.02f);  // one physics step and one frame each
        const Transform& cwBody = machine->clockwiseDrums[0]->transform();
        const Transform& ccwBody = machine->counterClockwiseDrums[0]->transform();
        const Transform& cwModel = *machine->clockwiseModels[0];
        EXPECT_NEAR(angleAboutX(cwBody), 10 * c.degreesPerStep, 0.05f) << c.rpm;
        EXPECT_NEAR(angleAboutX(ccwBody), -10 * c.degreesPerStep, 0.05f) << c.rpm;
        // Ten steps turn the bodies by 12 degrees, but the model also turned in the starting
        // frame, so it stands at 11 * 1.2 = 13.2.
        EXPECT_NEAR(angleAboutX(cwModel), 11 * c.degreesPerStep, 0.05f) << c.rpm;
        destroyImmediate(root);
    }
}

TEST_F(Machine, DestroyedDrumsAreSkipped) {
    auto root = makeMachine(10);
    auto machine = root->getComponent<Shredder>();
    root->setActive(true);
    // Destroyed after activation but before the first frame, so starting and turning both meet
    // lists with dead entries.
    destroyImmediate(machine->clockwiseDrums[0]->gameObjectRef());
    destroyImmediate(machine->clockwiseModels[0]->gameObjectRef());
    for (int i = 0; i < 10; ++i) eng().frame(0.02f);  // the first frame starts it after its step
    // Ten frames give nine effective steps, and 9 * 1.2 = 10.8 degrees, negative for the
    // counter-clockwise side.
    EXPECT_NEAR(angleAboutX(machine->counterClockwiseDrums[0]->transform()), -10.8f, 0.1f);
}

TEST_F(Machine, CopiesKeepTheirOwnDrumColour) {
    auto original = makeMachine(1);
    auto shared = original->getComponent<Shredder>()->drumMaterial;
    // The original stays inactive like a template; its copies wake when activated.
    auto first = eng().instantiate(original, nullptr)->getComponent<Shredder>();
    auto second = eng().instantiate(original, nullptr)->getComponent<Shredder>();
    first->gameObject().setActive(true);
    second->gameObject().setActive(true);
    first->drumMaterial->setInt("_ShredderColor", 3);
    second->drumMaterial->setInt("_ShredderColor", 7);
    auto drumRenderer = [](const Ref<Shredder>& m) {
        return m->clockwiseModels[0]->gameObject().getComponent<MeshRenderer>()->sharedMaterial();
    };
    EXPECT_EQ(drumRenderer(first)->getInt("_ShredderColor"), 3);
    EXPECT_EQ(drumRenderer(second)->getInt("_ShredderColor"), 7);
    // The template's material still reads 0, so neither copy wrote through to it. Within one copy,
    // the model and the opposite drum body share a single material.
    EXPECT_EQ(shared->getInt("_ShredderColor"), 0);
    EXPECT_TRUE(drumRenderer(first) == first->counterClockwiseDrums[0]->gameObject().getComponent<MeshRenderer>()->sharedMaterial());
}

}  // namespace
