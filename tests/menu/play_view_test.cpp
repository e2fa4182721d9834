// The shipped play screen at every viewpoint of every environment but the close-up, on a
// portrait phone, in landscape and on a tablet: the drums are in sight over the hopper's rim,
// the whole machine stands clear of the tray and the top bar, and a flick from the tray up to
// the machine lands the item in the hopper, where it breaks.
#include "menu_test_support.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/canvas_geometry.h"
#include "foundation/lerper.h"
#include "shredder/breakable.h"
#include "shredder/breakable_ui.h"
#include "shredder/camera_angles.h"
#include "shredder/touch_ui.h"

#include <algorithm>
#include <limits>
#include <ostream>

using namespace menutest;

namespace {

struct ScreenSize {
    int width, height;
    friend std::ostream& operator<<(std::ostream& out, const ScreenSize& s) {
        return out << s.width << "x" << s.height;
    }
};

class PlayViewTest : public MenuTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void configure(RuntimeOptions& options) override {
        MenuTest::configure(options);
        options.contentFolder = testsupport::builtContent();
        options.services.physics = true;
        options.window.width = GetParam().width;
        options.window.height = GetParam().height;
    }
    void SetUp() override {
        MenuTest::SetUp();
        prefs().setInt("TutorialDone", 1);
        ASSERT_TRUE(eng().loadSceneNow("Main"));
        frames(2);
        ASSERT_TRUE(Menu::instance);
    }
    void TearDown() override {
        TouchUI::instance.reset();
        Tools::Lerper::instance.reset();
        MenuTest::TearDown();
    }

    Camera& camera() { return *Camera::main(eng()); }
    Vector2 screenOf(const Vector3& world) {
        const Vector3 p = camera().worldToScreenPoint(world);
        return {p.x, p.y};
    }
    Rect screenRect(const std::string& path) {
        Rect r;
        auto object = eng().find(path);
        EXPECT_TRUE(object) << path;
        if (object) {
            EXPECT_TRUE(screenRectOf(*object->getComponent<RectTransform>(), r)) << path;
        }
        return r;
    }
    void touch(TouchPhase phase, Vector2 at) {
        runtime().input()->pushTouch(0, phase, at);
        frames(1);
    }

    // Starts the environment of `level` (-1: the tutorial's) and waits until it has settled on
    // its first viewpoint with the tray slid in.
    Shredder& start(int level) {
        if (level < 0)
            Menu::instance->LoadTutorial();
        else
            Menu::instance->LoadShredder(level);
        frames(45);
        return *Environment::instance->gameObject().getComponentInChildren<Shredder>();
    }

    // The viewpoints that show the tray (all but the close-up), in order.
    std::vector<const Transform*> viewpoints() {
        std::vector<const Transform*> views;
        const Transform& angles = Environment::instance->cameraAngles->transform();
        for (int i = 0; i < angles.childCount(); ++i)
            if (angles.getChild(i).gameObject().name().find("Zoom") == std::string::npos)
                views.push_back(&angles.getChild(i));
        return views;
    }
    // Puts the camera on the viewpoint, and the canvases in front of it.
    void lookFrom(const Transform& view) {
        camera().transform().setPositionAndRotation(view.position(), view.rotation());
        frames(1);
    }

    // The screen box of every vertex of the machine's housing.
    Rect machineOnScreen(const Shredder& machine) {
        const Transform& body = machine.body->transform();
        const MeshData& mesh = body.gameObject().getComponent<MeshFilter>()->mesh->data();
        Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi = lo * -1.0f;
        for (const Vector3& p : mesh.positions) {
            const Vector2 s = screenOf(body.localToWorldMatrix().multiplyPoint3x4(p));
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        return Rect::fromMinMax(lo, hi);
    }
};

const int kLevels[] = {-1, 0, 4, 8, 12, 16};

TEST_P(PlayViewTest, TheViewpointsShowTheDrumsAndFrameTheMachineClearOfTheHud) {
    for (int level : kLevels) {
        SCOPED_TRACE(level);
        Shredder& machine = start(level);
        const ScreenSize screen = GetParam();
        const auto views = viewpoints();
        EXPECT_EQ(views.front(), &Environment::instance->cameraAngles->transform().getChild(0))
            << "the first";
        for (const Transform* view : views) {
            SCOPED_TRACE(view->gameObject().name());
            lookFrom(*view);

            // Lines of sight from the camera to points along each drum's axis meet that drum, or
            // the other one, before any part of the housing or the room.
            std::vector<const Rigidbody*> drums;
            for (const auto& d : machine.clockwiseDrums) drums.push_back(d.get());
            for (const auto& d : machine.counterClockwiseDrums) drums.push_back(d.get());
            auto& physics = *PhysicsWorld::of(eng());
            const Vector3 eye = camera().transform().position();
            for (const Rigidbody* drum : drums) {
                for (float x : {-1.5f, 0.0f, 1.5f}) {
                    const Vector3 point =
                        drum->transform().position() + machine.transform().rotation() * Vector3{x, 0, 0};
                    RaycastHit hit;
                    ASSERT_TRUE(physics.raycast(eye, (point - eye).normalized(), hit, kInfiniteDistance,
                                                kDefaultRaycastLayers, QueryTriggers::Ignore));
                    EXPECT_TRUE(std::find(drums.begin(), drums.end(), hit.rigidbody.get()) != drums.end())
                        << "at x " << x << " the sight line meets " << hit.collider->gameObject().name();
                }
            }

            // The housing fits between the screen's sides, above the tray and below the top bar
            // and its buttons.
            const Rect box = machineOnScreen(machine);
            const float trayTop = screenRect("Canvas/Safe Area/Scroll View").yMax();
            const float hudBottom = std::min({screenRect("Canvas/Safe Area/Play Screen/Camera Button").y,
                                              screenRect("Canvas/Safe Area/Play Screen/Back Button").y,
                                              screenRect("Front Canvas/Safe Area/Top Bar").y});
            EXPECT_GT(box.x, 0.01f * screen.width);
            EXPECT_LT(box.xMax(), 0.99f * screen.width);
            EXPECT_GT(box.y, trayTop);
            EXPECT_LT(box.yMax(), hudBottom);
        }
        Menu::instance->DestroyEnvironment();
        frames(2);
    }
}

TEST_P(PlayViewTest, AFlickFromTheTrayToTheMachineBreaksTheItemInTheHopper) {
    for (int level : kLevels) {
        SCOPED_TRACE(level);
        Shredder& machine = start(level);
        machine.revolutionsPerMinute = 30;
        for (const Transform* view : viewpoints()) {
            SCOPED_TRACE(view->gameObject().name());
            lookFrom(*view);
            auto& tray = *TouchUI::instance;
            const Vector2 from = screenOf(tray.transform().getChild(0).position());
            const Vector2 to = screenOf(machine.transform().find("Hotspot")->position());
            touch(TouchPhase::Began, from);
            auto copy = tray.heldCopy();
            ASSERT_TRUE(copy);
            auto item = copy->getComponent<Breakable>();
            ASSERT_TRUE(item);
            // Out of the tray to below the machine, then a flick straight up to it at a tenth of the
            // screen's height a frame.
            const Vector2 below = to - Vector2{0, 0.3f * float(GetParam().height)};
            for (int i = 1; i <= 3; ++i) touch(TouchPhase::Moved, from + (below - from) * (i / 3.0f));
            for (int i = 1; i <= 3; ++i) touch(TouchPhase::Moved, below + (to - below) * (i / 3.0f));
            touch(TouchPhase::Ended, to);
            int frame = 0;
            while (item && !item->hasBroken() && frame++ < 6 * 60) frames(1);
            ASSERT_TRUE(item) << "removed before it broke";
            EXPECT_TRUE(item->hasBroken()) << "landed at " << copy->transform().position();
            destroyImmediate(item->gameObjectRef());
        }
        Menu::instance->DestroyEnvironment();
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayViewTest,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1280, 720},
                                           ScreenSize{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
