#include "shredder_test_support.h"

#include "engine/core/dump.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader_catalog.h"
#include "shredder/breakable_ui.h"
#include "shredder/bucket_fix.h"
#include "shredder/camera_angles.h"
#include "shredder/rotate.h"
#include "shredder/shredder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

using namespace engine;
using namespace ShredderGame;

namespace {

// A prop's bounds over its whole slide (a BucketFix moves it along z to finalZPos).
Bounds sweptBounds(engine::SceneObject& prop) {
    Bounds b = prop.getComponent<MeshRenderer>()->bounds();
    if (auto slide = prop.getComponent<ShredderGame::BucketFix>()) {
        const float dz = slide->finalZPos - prop.transform().position().z;
        b.encapsulate({b.center.x, b.center.y, b.min().z + dz});
        b.encapsulate({b.center.x, b.center.y, b.max().z + dz});
    }
    return b;
}

// The generated templates in the build's content folder.
class ContentTemplates : public shreddertest::ShredderTest {
protected:
    void configure(RuntimeOptions& options) override { options.contentFolder = testsupport::builtContent(); }
};

TEST_F(ContentTemplates, EveryItemHasConnectedShardsAndAReward) {
    std::ifstream in(std::string(SHREDDER_CONTENT_DIR) + "/items/index.json");
    auto index = nlohmann::json::parse(in);
    // The index is the source of the codes. The lower bound guards against an empty list, with
    // which the loop would pass without checking anything.
    ASSERT_GE(index["items"].size(), 24u);
    for (const auto& entry : index["items"]) {
        const std::string code = entry["code"];
        SCOPED_TRACE(code);
        std::string error;
        auto item = eng().templates().load("Items/" + code, &error);
        ASSERT_TRUE(item) << error;
        auto breakable = item->getComponent<Breakable>();
        ASSERT_TRUE(breakable);
        EXPECT_GT(breakable->coinReward, 0);
        ASSERT_TRUE(breakable->shards);
        const int shards = breakable->shards->childCount();
        EXPECT_GE(shards, 8);
        EXPECT_LE(shards, 40);
        // Each direct child of the container must be a shard with at least one neighbour. A child
        // without a BreakableShard stops the test, as the next lines would use it.
        for (int i = 0; i < shards; ++i) {
            auto shard = breakable->shards->getChild(i).gameObject().getComponent<BreakableShard>();
            ASSERT_TRUE(shard);
            EXPECT_FALSE(shard->surroundingShards.empty());
            EXPECT_TRUE(shard->getComponent<MeshCollider>());
        }
        EXPECT_TRUE(item->getComponent<Rigidbody>());
        EXPECT_TRUE(item->getComponent<Rotate>());
    }
}

TEST_F(ContentTemplates, EnvironmentsHoldMachineGroundViewpointsAndTray) {
    for (const char* name : {"Environment1", "Environment2", "Environment3", "Environment4", "Environment5", "Tutorial"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto original = eng().templates().load(std::string("Environments/") + name, &error);
        ASSERT_TRUE(original) << error;
        // The checks run on a copy, which is destroyed at the end of each round, so the loaded
        // template itself is not placed or changed.
        auto copy = eng().instantiate(original->self(), nullptr);
        auto env = copy->getComponent<Environment>();
        ASSERT_TRUE(env);
        ASSERT_TRUE(env->shredder);
        EXPECT_FALSE(env->shredder->clockwiseDrums.empty());
        EXPECT_FALSE(env->shredder->counterClockwiseDrums.empty());
        // The name must be exactly this, since items break only inside a zone called "Hotspot".
        EXPECT_TRUE(env->shredder->gameObject().transform().find("Hotspot"));
        EXPECT_TRUE(copy->getComponentInChildren<Ground>());
        ASSERT_TRUE(env->cameraAngles);
        int viewpoints = env->cameraAngles->transform().childCount(), zooms = 0;
        // Counts the viewpoints with "Zoom" in their name, the mark of a close-up that hides the
        // tray. One is expected among three or more.
        for (int i = 0; i < viewpoints; ++i)
            if (env->cameraAngles->transform().getChild(i).gameObject().name().find("Zoom") != std::string::npos) ++zooms;
        EXPECT_GE(viewpoints, 3);
        EXPECT_EQ(zooms, 1);
        EXPECT_GE(env->breakables.size(), 3u);
        for (auto& entry : env->breakables) {
            ASSERT_TRUE(entry);
            EXPECT_TRUE(entry->itemTemplate);
            // An entry's level must lie within the environment's own range, both ends included.
            EXPECT_GE(entry->level, env->minLevel);
            EXPECT_LE(entry->level, env->maxLevel);
        }
        EXPECT_TRUE(Environment::fogEnabledFor(env->fog));
        destroyImmediate(copy);
    }
}

// Each level environment furnishes its own room: props no other environment has, every one
// standing on the floor, on another prop's surface or against a wall, inside the walls and
// clear of the machine and of the throws from the tray to it (sliding props over their
// whole slide). Flat props (rugs) may lie anywhere.
// Both machine materials take the level colour; the drums must still read against the
// housing around them whatever that colour is.
TEST_F(ContentTemplates, DrumsStandOutFromTheHousingInEveryLevelColour) {
    std::string error;
    auto drum = eng().assets().load<Material>("Materials/Drum.json", &error);
    ASSERT_TRUE(drum) << error;
    auto housing = eng().assets().load<Material>("Materials/Housing.json", &error);
    ASSERT_TRUE(housing) << error;
    auto luminance = [](const Color& c) { return c.r * 0.299f + c.g * 0.587f + c.b * 0.114f; };
    for (int level = 0; level < kLevelPaletteSize; ++level) {
        const Color tint = levelPaletteColor(level);
        EXPECT_GT(luminance(tint * housing->color()) - luminance(tint * drum->color()), 0.3f) << "colour " << level;
    }
}

TEST_F(ContentTemplates, EveryRoomHasItsOwnGroundedPropsClearOfTheMachine) {
    constexpr float kFloor = -2.0f, kBackWall = 13.75f, kSideWall = 15.75f, kTouch = 0.02f, kLoose = 0.55f;
    // The machine with a margin, and the space above the floor between it and the camera.
    const Bounds keepOut = Bounds::fromMinMax({-4.2f, -1.9f, -14.0f}, {4.2f, 14.0f, 4.0f});
    std::ifstream in(std::string(SHREDDER_CONTENT_DIR) + "/props/index.json");
    std::map<std::string, float> surfaces;
    const auto index = nlohmann::json::parse(in);
    for (const auto& p : index["props"]) surfaces[p["name"]] = p["surface"];

    struct Placed { std::string name; Bounds bounds, swept; };
    std::map<std::string, std::set<std::string>> propsOf;
    // The tutorial's room is small and shares its furniture; its props follow the same rules.
    for (const std::string name : {"Environment1", "Environment2", "Environment3", "Environment4", "Environment5", "Tutorial"}) {
        SCOPED_TRACE(name);
        const bool level = name != "Tutorial";
        auto original = eng().templates().load("Environments/" + name);
        ASSERT_TRUE(original);
        auto copy = eng().instantiate(original->self(), nullptr);
        Transform* group = copy->transform().find("Props");
        ASSERT_TRUE(group);
        std::vector<Placed> placed;
        for (int i = 0; i < group->childCount(); ++i) {
            auto& prop = group->getChild(i).gameObject();
            auto renderer = prop.getComponent<MeshRenderer>();
            ASSERT_TRUE(renderer) << prop.name();
            placed.push_back({prop.name(), renderer->bounds(), renderer->bounds()});
            if (level) propsOf[name].insert(prop.name());
        }
        if (level) {
            EXPECT_GE(placed.size(), 7u);
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            SCOPED_TRACE(p.name);
            const Vector3 lo = p.bounds.min(), hi = p.bounds.max();
            EXPECT_LE(std::abs(p.bounds.center.x) + p.bounds.extents.x, kSideWall + kTouch);
            EXPECT_LE(hi.z, kBackWall + kTouch);
            bool grounded = std::abs(lo.y - kFloor) < kTouch || std::abs(hi.z - kBackWall) < kTouch ||
                            std::abs(std::abs(p.bounds.center.x) + p.bounds.extents.x - kSideWall) < kTouch;
            for (size_t j = 0; j < placed.size() && !grounded; ++j) {
                const Placed& base = placed[j];
                const float top = base.bounds.min().y + surfaces.at(base.name);
                grounded = j != i && std::abs(lo.y - top) < kTouch &&
                           std::abs(p.bounds.center.x - base.bounds.center.x) <= base.bounds.extents.x &&
                           std::abs(p.bounds.center.z - base.bounds.center.z) <= base.bounds.extents.z;
            }
            EXPECT_TRUE(grounded) << "bottom at " << lo.y;

            const Bounds swept = sweptBounds(group->getChild(int(i)).gameObject());
            const bool flat = hi.y < keepOut.min().y;
            const Vector3 slo = swept.min(), shi = swept.max();
            const bool overlaps = slo.x < keepOut.max().x && shi.x > keepOut.min().x && slo.z < keepOut.max().z &&
                                  shi.z > keepOut.min().z && shi.y > keepOut.min().y;
            EXPECT_TRUE(flat || !overlaps) << "in the way of the machine or the throws";
            placed[i].swept = swept;
        }
        // No two props take the same space, over their whole slides, unless one stands on the
        // other (its bottom on the other's surface) or one lies flat.
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Bounds &a = placed[i].swept, &b = placed[j].swept;
                const auto onTop = [&](const Placed& upper, const Placed& lower) {
                    return std::abs(upper.bounds.min().y - (lower.bounds.min().y + surfaces.at(lower.name))) < kTouch;
                };
                const bool anyFlat = a.max().y < keepOut.min().y || b.max().y < keepOut.min().y;
                // Boxes are loose around round and turned shapes: corners may cross by up to kLoose.
                bool intersect = true;
                for (int axis = 0; axis < 3; ++axis)
                    intersect = intersect && std::min(a.max()[axis] - b.min()[axis], b.max()[axis] - a.min()[axis]) > kLoose;
                EXPECT_TRUE(anyFlat || !intersect || onTop(placed[i], placed[j]) || onTop(placed[j], placed[i]))
                    << placed[i].name << " and " << placed[j].name << " overlap";
            }
        destroyImmediate(copy);
    }
    for (const auto& [env, props] : propsOf) {
        int own = 0;
        for (const auto& prop : props) {
            bool shared = false;
            for (const auto& [other, theirs] : propsOf) shared = shared || (other != env && theirs.count(prop));
            own += shared ? 0 : 1;
        }
        EXPECT_GE(own, 6) << env;
    }
}

// At the first viewpoint the props stay below the top row of buttons and the coin counter (the
// top 8% of the screen) in portrait, landscape and tablet shapes, so none crosses the HUD, and a
// sliding prop stays above the tray (the bottom 17%) over its whole slide.
TEST_F(ContentTemplates, PropsStayClearOfTheTopBarAndTheTrayAtTheFirstViewpoint) {
    struct Shape { int width, height; };
    const Shape shapes[] = {{720, 1280}, {1280, 720}, {1536, 2048}};
    auto cameraObject = eng().createObject("Camera");
    auto camera = cameraObject->addComponent<Camera>();
    camera->fieldOfView = 60;  // the main scene's camera
    for (const char* name : {"Environment1", "Environment2", "Environment3", "Environment4", "Environment5", "Tutorial"}) {
        SCOPED_TRACE(name);
        auto copy = eng().instantiate(eng().templates().load(std::string("Environments/") + name)->self(), nullptr);
        const Transform& first = copy->getComponent<Environment>()->cameraAngles->transform().getChild(0);
        cameraObject->transform().setPositionAndRotation(first.position(), first.rotation());
        Transform* group = copy->transform().find("Props");
        ASSERT_TRUE(group);
        for (const Shape& shape : shapes) {
            Screen::of(eng()) = {shape.width, shape.height, 160};
            for (int i = 0; i < group->childCount(); ++i) {
                auto& prop = group->getChild(i).gameObject();
                const Bounds b = sweptBounds(prop);
                const bool slide = prop.getComponent<ShredderGame::BucketFix>() != nullptr;
                float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
                for (int corner = 0; corner < 8; ++corner) {
                    const Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                    corner & 4 ? b.max().z : b.min().z};
                    const Vector3 v = camera->worldToViewportPoint(p);
                    left = std::min(left, v.x);
                    right = std::max(right, v.x);
                    top = std::max(top, v.y);
                    bottom = std::min(bottom, v.y);
                }
                const bool onScreen = right > 0 && left < 1;
                EXPECT_TRUE(!onScreen || top <= 0.92f)
                    << prop.name() << " reaches " << top << " of the height at " << shape.width << "x" << shape.height;
                EXPECT_TRUE(!slide || !onScreen || bottom >= 0.17f)
                    << prop.name() << " slides down to " << bottom << " of the height at " << shape.width << "x"
                    << shape.height;
            }
        }
        destroyImmediate(copy);
    }
}

// An item from the first environment's tray dropped into its machine breaks and pays.
TEST_F(ContentTemplates, AnItemDroppedIntoTheMachineBreaks) {
    auto holder = eng().createObject("Progress");
    holder->addComponent<AppData>();
    auto original = eng().templates().load("Environments/Environment1");
    ASSERT_TRUE(original);
    auto envObject = eng().instantiate(original->self(), nullptr);
    auto env = envObject->getComponent<Environment>();
    // 30 turns a minute is half a turn per second.
    env->shredder->revolutionsPerMinute = 30;
    runFrames(2);
    auto itemTemplate = env->breakables[0]->itemTemplate;
    // The item starts 2.5 above the origin as a child of the environment, without going through
    // the tray's drag handling.
    auto item = eng().instantiate(itemTemplate->gameObjectRef(), Vector3{0, 2.5f, 0}, Quaternion::identity(),
                                  &envObject->transform());
    auto breakable = item->getComponent<Breakable>();
    int frames = 0;
    // Ends at the break or after 600 frames, so content that never breaks fails the check below
    // instead of hanging the test.
    while (!breakable->hasBroken() && frames < 60 * 10) {
        runFrames(1);
        ++frames;
    }
    EXPECT_TRUE(breakable->hasBroken()) << "after " << frames << " frames";
    // Paying happens when the item leaves, not when it breaks, so these frames give the ground
    // time to remove it.
    runFrames(60 * 12);
    EXPECT_FALSE(item);
    // The amount depends on the generated content, so any reward above zero will do.
    EXPECT_GT(AppData::Coins(), 0);
}

// Hard throws from the machine in every direction: walls and ceiling send them back into the
// room; one over the open front falls into the removal volume and is gone long before the
// ground would have removed it. Nothing falls below the room while it still lives.
TEST_F(ContentTemplates, HardThrowsStayInTheRoomOrAreRemoved) {
    auto original = eng().templates().load("Environments/Environment1");
    ASSERT_TRUE(original);
    auto envObject = eng().instantiate(original->self(), nullptr);
    auto env = envObject->getComponent<Environment>();
    runFrames(2);
    struct Case { const char* name; Vector3 velocity; bool leaves; };
    const Case cases[] = {{"up", {0, 45, 0}, false},    {"back", {0, 8, 45}, false}, {"left", {-45, 8, 0}, false},
                          {"right", {45, 8, 0}, false}, {"front", {0, 12, -40}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = eng().instantiate(env->breakables[0]->itemTemplate->gameObjectRef(), Vector3{0, 4, 0},
                                      Quaternion::identity(), &envObject->transform());
        item->getComponent<Rigidbody>()->setVelocity(c.velocity);
        // A hard hit may sink into a wall's collider for a step or two; it never gets past it.
        Vector3 last;
        int frames = 0;
        for (; item && frames < 60 * 4; ++frames) {
            last = item->transform().position();
            EXPECT_LT(std::abs(last.x), 17.0f) << "frame " << frames;
            EXPECT_LT(last.z, 15.0f) << "frame " << frames;
            EXPECT_LT(last.y, 13.0f) << "frame " << frames;
            runFrames(1);
        }
        EXPECT_EQ(!item, c.leaves) << "last at " << last.x << ", " << last.y << ", " << last.z;
        if (!item) continue;
        EXPECT_LT(std::abs(last.x), 15.75f);
        EXPECT_LT(last.z, 13.75f);
        EXPECT_GT(last.y, -3.0f) << "on the floor, not under it";
        destroyImmediate(item);
    }
}

}  // namespace
