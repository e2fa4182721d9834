/*
 * Checks the camera's conversions between world and screen, its viewport, the search for the main
 * camera and ray casts against a plane. Cameras come from makeCamera, which tags and places an
 * object before adding the component. Pixel values rest on a screen of 720 x 1280 with its origin
 * at the bottom left, so the centre of a full view is (360, 640).
 */
#include "engine/render/camera.h"
#include "render_test_support.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;
using rendertest::expectNear;

class CameraTest : public rendertest::RenderTest {
protected:
    // The default tag makes the new camera a candidate for Camera::main; pass another tag to keep
    // it out.
    engine::Ref<Camera> makeCamera(const Vector3& position, const Quaternion& rotation, const std::string& tag = "MainCamera") {
        auto object = eng().createObject("Camera");
        object->setTag(tag);
        object->transform().setPositionAndRotation(position, rotation);
        return object->addComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
    struct Pose {
        const char* what;
        Vector3 position;
        Vector3 euler;
        bool orthographic;
    };
    const Pose poses[] = {
        {"level", {0, 0, -10}, {0, 0, 0}, false},
        {"tilted down and turned", {3, 6, -8}, {30, -20, 0}, false},
        {"rolled", {-2, 1, 4}, {10, 200, 15}, false},
        {"orthographic", {0, 5, -5}, {45, 0, 0}, true},
    };
    const Vector3 offsets[] = {{0, 0, 6}, {1.5f, -0.5f, 9}, {-2, 2, 4}, {0.3f, 1, 20}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.what);
        auto cam = makeCamera(pose.position, Quaternion::euler(pose.euler));
        cam->orthographic = pose.orthographic;
        for (const Vector3& offset : offsets) {
            Vector3 world = cam->transform().transformPoint(offset);
            Vector3 screen = cam->worldToScreenPoint(world);
            // The offset is in camera space, so screen.z must be the depth along the view axis and
            // not the distance. For (1.5, -0.5, 9) that is 9, although the point is about 9.14
            // away.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f);
            // A pixel alone only fixes a ray; the depth kept in screen.z is what lets the point be
            // found again.
            expectNear(cam->screenToWorldPoint(screen), world, 2e-3f);
            engine::Ray ray = cam->screenPointToRay(screen);
            // The ray passes through the point, and starts on the near plane.
            float along = Vector3::dot(world - ray.origin, ray.direction);
            expectNear(ray.getPoint(along), world, 2e-3f);
            // Projected on the forward axis, because an off-centre perspective ray starts further
            // than nearClipPlane from the camera, yet at that depth.
            EXPECT_NEAR(Vector3::dot(ray.origin - pose.position, cam->transform().forward()), cam->nearClipPlane, 1e-3f);
        }
        engine::destroyImmediate(cam->gameObjectRef());
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    auto cam = makeCamera({0, 0, 0}, Quaternion::identity());
    // 720 x 1280: the view centre, then above and to the right of it.
    expectNear(cam->worldToScreenPoint({0, 0, 10}), {360, 640, 10}, 1e-2f);
    Vector3 upRight = cam->worldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 360);
    EXPECT_GT(upRight.y, 640);
    // Positive pitch looks down: a point below and ahead sits at the centre.
    cam->transform().setRotation(Quaternion::euler(45, 0, 0));
    // The point lies on the axis of a camera pitched by 45 degrees, so its depth equals its
    // distance, sqrt(25 + 25) = 5 * sqrt(2).
    expectNear(cam->worldToScreenPoint({0, -5, 5}), {360, 640, 5 * std::sqrt(2.0f)}, 1e-2f);
    // A viewport on the right half of the screen.
    cam->rect = {0.5f, 0, 0.5f, 1};
    Vector3 centre = cam->worldToScreenPoint({0, -5, 5});
    // The viewport covers x from 360 to 720, so the same point moves to the middle of that span.
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    engine::Ray ray = cam->screenPointToRay({540, 640, 0});
    expectNear(ray.direction, Vector3(0, -1, 1).normalized(), 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(eng()), nullptr);
    auto other = makeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(eng()), nullptr);
    auto main = makeCamera({}, {});
    EXPECT_EQ(Camera::main(eng()), main.get());
    main->setEnabled(false);
    EXPECT_EQ(Camera::main(eng()), nullptr);
    main->setEnabled(true);
    // The component itself stays enabled here; an inactive object must rule it out all the same.
    main->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(eng()), nullptr);
    main->gameObject().setActive(true);
    EXPECT_EQ(Camera::main(eng()), main.get());
    other->depth = -1;
    auto all = Camera::allCameras(eng());
    ASSERT_EQ(all.size(), 2u);
    // allCameras ignores tags, so the untagged camera is listed too, and its depth of -1 puts it
    // first.
    EXPECT_EQ(all[0], other.get());
}

TEST_F(CameraTest, PlaneRaycastFindsTheDragPoint) {
    auto cam = makeCamera({0, 10, 0}, Quaternion::euler(90, 0, 0));
    engine::Plane ground({0, 1, 0}, {0, 2, 0});
    float enter = 0;
    ASSERT_TRUE(ground.raycast(cam->screenPointToRay({360, 640, 0}), enter));
    // The camera looks straight down from y = 10 and the plane lies at y = 2, so the centre ray
    // meets it 8 units below.
    expectNear(cam->screenPointToRay({360, 640, 0}).getPoint(enter), {0, 2, 0}, 1e-3f);
    // At y = 20 the plane is above a camera that looks down: the ray could only meet it backwards,
    // which must not count as a hit.
    engine::Plane behind({0, 1, 0}, {0, 20, 0});
    EXPECT_FALSE(behind.raycast(cam->screenPointToRay({360, 640, 0}), enter));
}

}  // namespace
