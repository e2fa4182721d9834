/*
 * Drives the tray with simulated touches and checks what can be picked, how a picked item is
 * thrown and what the statistics record. A test fills the tray through an environment, waits for
 * the slide to end, then presses, moves and releases at the screen position of an entry. Between
 * press and release the tray holds a hidden kinematic copy, whose visibility, velocity or
 * disappearance gives the result. A second, parameterised fixture projects the shipped entries
 * through the camera at several window sizes and compares their screen boxes.
 */
#include "play_test_support.h"

#include "engine/render/mesh_filter.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "menu/popup.h"
#include "shredder/rotate.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class TrayTest : public shreddertest::PlayTest {
protected:
    // The tray filled for level 2 with entries available from levels 1, 2 and 3, slid in.
    void startLevelTwo() {
        // The number beside each name is the entry's level, shown to the player as one more: 1, 2
        // and 3 appear as Lv2, Lv3 and Lv4. With the player at level 2 only the 3 is locked.
        env_ = startEnvironment({{"Rubber Duck", 1}, {"Soda Can", 2}, {"Toy Blocks", 3}}, 2);
        // Longer than the slide, which is half done after 0.25 s and complete by 0.55 s; positions
        // read earlier would still be moving.
        seconds(0.6f);
    }
    // World size of one screen pixel on the drag plane (5 m in front of a 60 degree camera).
    static float metresPerPixel() { return 2 * 5 * std::tan(30 * kDeg2Rad) / 1280; }
    Vector3 cameraUp() { return camera_->transform().rotation() * Vector3::up(); }

    // Kept so that tests can check the parent of a held copy, reach the environment's own
    // templates, or destroy the environment between cases.
    Ref<Environment> env_;
};

TEST_F(TrayTest, EntriesShowTheirLevelAndLockAboveThePlayersLevel) {
    startLevelTwo();
    ASSERT_EQ(tray_->transform().childCount(), 3);
    struct Case {
        const char* label;
        const char* code;
        bool locked;
    };
    const Case cases[] = {{"Lv2", "rubber-duck", false}, {"Lv3", "soda-can", false}, {"Lv4", "toy-blocks", true}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        auto e = entry(i);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getComponentInChildren<Text>()->text, c.label);
        EXPECT_EQ(e->objectCode(), c.code);
        // Minus one means that the entry has no line in the statistics yet; the first counted drag
        // throw replaces it.
        EXPECT_EQ(e->statIndex, -1);
        auto material = e->getComponentInChildren<MeshRenderer>()->material();
        EXPECT_EQ(material->getInt("_Locked"), c.locked ? 1 : 0);
        EXPECT_EQ(material->renderQueue(), 4999);
        EXPECT_EQ(e->lockImage->activeSelf(), c.locked);
        EXPECT_EQ(e->uiCollider->enabled(), !c.locked);
    }
    EXPECT_EQ(tray_->trayHeight(), 320);
    EXPECT_FLOAT_EQ(tray_->scrollRectTransform->anchoredPosition.y, 0) << "slid in";

    // The locked entry cannot be picked; the one of the player's level can.
    touch(TouchPhase::Began, entryOnScreen(2));
    EXPECT_FALSE(tray_->heldCopy());
    touch(TouchPhase::Ended, entryOnScreen(2));
    // This entry's level equals the player's, the highest that is still unlocked.
    touch(TouchPhase::Began, entryOnScreen(1));
    auto copy = tray_->heldCopy();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->gameObject().activeSelf()) << "the copy stays hidden until it leaves the tray";
    EXPECT_TRUE(copy->isKinematic());
    EXPECT_EQ(copy->transform().parent(), &env_->transform());
    EXPECT_TRUE(copy->getComponent<Breakable>());

    // A new level start replaces the entries; statistics indices start again.
    tray_->Init(3);
    // Three children again, not six: the new entries took the place of the old ones. The player's
    // level 3 now reaches the third entry, so its padlock goes.
    frames(1);
    ASSERT_EQ(tray_->transform().childCount(), 3);
    EXPECT_TRUE(entry(2)->uiCollider->enabled());
    EXPECT_FALSE(entry(2)->lockImage->activeSelf());
}

// The items are read after the tray is filled, one a frame in tray order, and only those the
// level offers.
TEST_F(TrayTest, ItemsAreReadOneAFrameAfterTheTrayIsFilled) {
    env_ = startEnvironment({{"Rubber Duck", 1}, {"Mug", 2, "Items/mug"}, {"Hammer", 3, "Items/hammer"}}, 2);
    ASSERT_EQ(tray_->transform().childCount(), 3);
    // One letter per entry in tray order, so a single comparison shows which items are read and
    // which are not.
    auto read = [&] {
        std::string states;
        for (int i = 0; i < 3; ++i) states += entry(i)->itemTemplate.isLoaded() ? 'r' : '-';
        return states;
    };
    EXPECT_EQ(read(), "r--") << "the filling frame reads the first";
    // Presses the entry whose item was still unread a moment ago. It is read by the time the copy
    // is needed, and the copy's name shows that it was made from that item.
    touch(TouchPhase::Began, entryOnScreen(1));
    EXPECT_EQ(read(), "rr-");
    ASSERT_TRUE(tray_->heldCopy());
    EXPECT_EQ(tray_->heldCopy()->gameObject().name(), "Mug(Clone)");
    touch(TouchPhase::Ended, entryOnScreen(1));
    // More frames than there are entries left to read, so an item read merely late would show up
    // here.
    frames(3);
    EXPECT_EQ(read(), "rr-") << "the locked entry's item is never read";
    EXPECT_TRUE(env_->breakables[2]->itemTemplate.isPending()) << "nor is the template's own reference";
}

TEST_F(TrayTest, AQuickTapFlingsTheItemUpwardsWithTheClick) {
    startLevelTwo();
    // Press and release use the same point, which leaves no finger movement to throw with; the
    // speed has to come from the tap itself.
    const Vector2 at = entryOnScreen(0);
    touch(TouchPhase::Began, at);
    auto copy = tray_->heldCopy();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(sounds_->isPlaying());
    touch(TouchPhase::Ended, at);
    EXPECT_FALSE(tray_->heldCopy());
    EXPECT_TRUE(copy->gameObject().activeSelf());
    EXPECT_FALSE(copy->isKinematic());
    EXPECT_FALSE(copy->getComponent<Rotate>()->enabled());
    EXPECT_TRUE(sounds_->isPlaying()) << "the click";
    frames(1);  // the pick colliders of the tray do not stop it
    // A sideways part of 0.2 against 1 upwards still gives a cosine of 1 / sqrt(1.04), about 0.98,
    // so the limit of 0.95 holds for the widest turn.
    const Vector3 v = copy->velocity();
    // Up the screen, turned at most 0.2 to a side, at 0.1 to 0.12 screen heights on the drag
    // plane times the force.
    EXPECT_GT(Vector3::dot(v.normalized(), cameraUp()), 0.95f);
    // The visible height at 5 m is 2 * 5 * tan(30 degrees), about 5.77 m. The slowest fling is
    // then 5.77 * 0.1 * 15, about 8.7 m/s, and the fastest 5.77 * 0.12 * 15 * 1.02, about 10.6
    // m/s, where sqrt(1.04) is the length added by the sideways part. The factors 0.98 and 1.02
    // leave room for the frame simulated since the release.
    const float planeHeight = metresPerPixel() * 1280;
    EXPECT_GE(v.magnitude(), planeHeight * 0.1f * 15 * 0.98f);
    EXPECT_LE(v.magnitude(), planeHeight * 0.12f * 15 * std::sqrt(1.04f) * 1.02f);
    EXPECT_GT(copy->angularVelocity().magnitude(), 0);
    EXPECT_TRUE(objectStats().empty()) << "taps are not counted";
}

// Finger time over the tray decides between a tap (fling) and a scroll (nothing thrown).
TEST_F(TrayTest, SlidingAlongTheTrayForAFifthOfASecondThrowsNothing) {
    struct Case {
        int movedFrames;
        bool thrown;
    };
    // At 60 frames a second 9 moves last 0.15 s and 14 last 0.23 s, one on either side of the
    // limit.
    for (const Case c : {Case{9, true}, Case{14, false}}) {
        SCOPED_TRACE(c.movedFrames);
        startLevelTwo();
        Vector2 at = entryOnScreen(0);
        touch(TouchPhase::Began, at);
        auto copy = tray_->heldCopy();
        ASSERT_TRUE(copy);
        for (int i = 0; i < c.movedFrames; ++i) {
            // Only x changes, so the finger stays over the tray and the copy has no reason to
            // appear.
            at.x += 4;
            touch(TouchPhase::Moved, at);
            EXPECT_FALSE(copy->gameObject().activeSelf());
        }
        touch(TouchPhase::Ended, at);
        frames(1);
        // The reference turns false once its object is destroyed, which is how a discarded copy is
        // told from a thrown one.
        EXPECT_EQ(bool(copy), c.thrown);
        EXPECT_TRUE(tray_->scrollRect->enabled());
        if (c.thrown) {
            EXPECT_FALSE(copy->isKinematic());
        }
        EXPECT_TRUE(objectStats().empty());
        // The next case fills the tray from a new environment, so this one must be gone first, at
        // once and not at some later frame.
        destroyImmediate(env_->gameObjectRef());
    }
}

TEST_F(TrayTest, ADragShowsTheItemUnderTheFingerAndThrowsItWithTheLastMovement) {
    startLevelTwo();
    const Vector2 start = entryOnScreen(0);
    touch(TouchPhase::Began, start);
    auto copy = tray_->heldCopy();
    ASSERT_TRUE(copy);
    // The tray is 320 high, so 500 is clearly above it; x is kept, which leaves the height alone
    // to decide.
    touch(TouchPhase::Moved, {start.x, 500});
    EXPECT_TRUE(copy->gameObject().activeSelf()) << "outside the tray";
    EXPECT_FALSE(tray_->scrollRect->enabled()) << "no scrolling while dragging outside the tray";
    const Vector2 seen = screenOf(copy->transform().position());
    EXPECT_NEAR(seen.x, start.x, 0.5f);
    EXPECT_NEAR(seen.y, 500, 0.5f);
    EXPECT_NEAR(camera().worldToScreenPoint(copy->transform().position()).z, 5, 1e-3f) << "on the drag plane";
    EXPECT_TRUE(copy->isKinematic());

    touch(TouchPhase::Moved, start);
    EXPECT_FALSE(copy->gameObject().activeSelf()) << "hidden again over the tray";
    EXPECT_TRUE(tray_->scrollRect->enabled());

    touch(TouchPhase::Moved, {start.x, 600});
    touch(TouchPhase::Moved, {start.x + 30, 640});  // the last movement: (30, 40) pixels
    touch(TouchPhase::Ended, {start.x + 30, 640});
    EXPECT_FALSE(copy->isKinematic());
    EXPECT_FALSE(sounds_->isPlaying()) << "no click for a drag throw";
    frames(1);
    // The movement (30, 40) is 50 pixels long. At about 0.0045 m per pixel that is 0.226 m, and
    // times the force of 15 about 3.4 m/s, turned from screen axes into world axes by the camera's
    // rotation. The earlier jump from the tray to 600 must not count.
    const Vector3 expected =
        (camera_->transform().rotation() * Vector3{30, 40, 0}) * metresPerPixel() * 15;
    EXPECT_NEAR(Vector3::distance(copy->velocity(), expected), 0, 0.25f) << copy->velocity() << " vs " << expected;

    ASSERT_EQ(objectStats().size(), 1u);
    EXPECT_EQ(objectStats()[0].level, 2);
    EXPECT_EQ(objectStats()[0].object_code, "rubber-duck");
    EXPECT_EQ(objectStats()[0].count, 1);
    // The entry now remembers the position of its line, so that a later throw can raise the count
    // there.
    EXPECT_EQ(entry(0)->statIndex, 0);
}

TEST_F(TrayTest, DragThrowsCountPerEntryInOrderOfTheirFirstThrow) {
    startLevelTwo();
    // A full drag throw: out of the tray, one more upward movement of 100 pixels, then release
    // where the finger rests.
    auto dragOut = [&](int index) {
        const Vector2 at = entryOnScreen(index);
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Moved, {at.x, 600});
        touch(TouchPhase::Moved, {at.x, 700});
        touch(TouchPhase::Ended, {at.x, 700});
        seconds(0.5f);  // the content springs back after the scroll view lost the drag
    };
    dragOut(1);
    dragOut(1);
    dragOut(0);
    dragOut(1);
    ASSERT_EQ(objectStats().size(), 2u);
    EXPECT_EQ(objectStats()[0].object_code, "soda-can");
    EXPECT_EQ(objectStats()[0].count, 3);
    EXPECT_EQ(objectStats()[1].object_code, "rubber-duck");
    EXPECT_EQ(objectStats()[1].count, 1);
    EXPECT_EQ(entry(1)->statIndex, 0);
    EXPECT_EQ(entry(0)->statIndex, 1);

    // After a submission replaced the record, an entry's old index is not used: a new line.
    ShredderApiClient::instance->stats = ApiModels::Stats{};
    // The entry still holds index 1 from the old record while the new one is empty; the throw must
    // append a line and set the index to 0.
    dragOut(0);
    ASSERT_EQ(objectStats().size(), 1u);
    EXPECT_EQ(objectStats()[0].object_code, "rubber-duck");
    EXPECT_EQ(objectStats()[0].count, 1);
    EXPECT_EQ(entry(0)->statIndex, 0);
}

TEST_F(TrayTest, TouchesThatBeginWhileADialogIsOpenPickNothing) {
    auto popupObject = eng().createObject("Popup");
    // The enabled state of this image stands for the dialog being open, so both dialogs start
    // closed and each case switches them separately.
    popupObject->addComponent<UiImage>()->setEnabled(false);
    menu_->popup = popupObject->addComponent<Popup>();
    auto rateBackdrop = rate_->gameObject().addComponent<UiImage>();
    rateBackdrop->setEnabled(false);
    startLevelTwo();
    struct Case {
        const char* name;
        bool popup, rating;
    };
    // The last case has both dialogs closed and must pick; without it the first two would also
    // pass if the touch missed the entry.
    for (const Case& c : {Case{"popup", true, false}, Case{"rating", false, true}, Case{"none", false, false}}) {
        SCOPED_TRACE(c.name);
        popupObject->getComponent<UiImage>()->setEnabled(c.popup);
        rateBackdrop->setEnabled(c.rating);
        const Vector2 at = entryOnScreen(0);
        touch(TouchPhase::Began, at);
        EXPECT_EQ(bool(tray_->heldCopy()), !c.popup && !c.rating);
        touch(TouchPhase::Ended, at);
    }
}

TEST_F(TrayTest, TheSoftLockGreysEveryEntryAndItsReleaseUnlocksEveryOne) {
    startLevelTwo();
    tray_->ToggleSoftLock(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entry(i)->getComponentInChildren<MeshRenderer>()->material()->getInt("_Locked"), 1);
        // The soft lock shows no padlock, not even on the third entry, which had one for its level
        // before.
        EXPECT_FALSE(entry(i)->lockImage->activeSelf());
        EXPECT_FALSE(entry(i)->uiCollider->enabled());
    }
    touch(TouchPhase::Began, entryOnScreen(0));
    EXPECT_FALSE(tray_->heldCopy());
    touch(TouchPhase::Ended, entryOnScreen(0));

    // The release does not bring back the locks by level: the third entry, level 3 against the
    // player's 2, comes out unlocked as well.
    tray_->ToggleSoftLock(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entry(i)->getComponentInChildren<MeshRenderer>()->material()->getInt("_Locked"), 0);
        EXPECT_FALSE(entry(i)->lockImage->activeSelf());
    }
    touch(TouchPhase::Began, entryOnScreen(2));
    EXPECT_TRUE(tray_->heldCopy()) << "also the entry above the player's level";
    touch(TouchPhase::Ended, entryOnScreen(2));
}

TEST_F(TrayTest, SlidesStartFromTheirStartValue) {
    startLevelTwo();
    auto& rect = *tray_->scrollRectTransform;
    tray_->Hide();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
    seconds(0.25f);
    // Halfway through the slide, so about half of 640, which is twice the tray's height. The
    // tolerance of 12 covers frame timing.
    EXPECT_NEAR(rect.anchoredPosition.y, -320, 12);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -640);
    tray_->Show();
    tray_->Show();  // a second slide does not cancel the first; both end shown
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -640);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
    // Show always begins at its start value of -640, wherever the tray is at the time.
    tray_->Show();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -640) << "a shown tray jumps out and slides in again";
}

// The shipped tray entries at portrait phone, landscape and tablet sizes: every model, seen
// through the camera, stays inside its card, at the card's centre as much as at the screen's
// edges, and still fills a good part of it, clear of the padlock on locked cards. Models in front
// of the card plane used to drift outwards with the perspective.
class TrayAspectTest : public shreddertest::PlayTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The base options are applied first so that the window size of the parameter has the last
    // word.
    void configure(RuntimeOptions& options) override {
        PlayTest::configure(options);
        options.window.width = GetParam().first;
        options.window.height = GetParam().second;
    }
};

TEST_P(TrayAspectTest, EveryModelStaysInsideItsCard) {
    auto root = eng().createObject("Environment");
    // Inactive while the entries and camera angles are filled in, so the environment does not
    // start with half of them.
    root->setActive(false);
    auto env = root->addComponent<Environment>();
    for (const char* code : {"rubber_duck", "guitar", "pencil", "chair", "table_lamp", "television", "toy_rocket",
                             "wine_glass", "basketball"}) {
        auto entry = eng().templates().load(std::string("TrayItems/") + code);
        ASSERT_TRUE(entry) << code;
        env->breakables.push_back(entry->getComponent<BreakableUI>());
        // Every second entry, four of the nine, is put far above the player's level 0 so that
        // padlocks can be checked too.
        if (env->breakables.size() % 2 == 0) env->breakables.back()->level = 50;  // locked
    }
    // The only view repeats the camera's present pose, so starting the environment should leave
    // the camera where the fixture put it.
    auto angles = eng().createObject("Camera Angles", &root->transform());
    auto view = eng().createObject("Front", &angles->transform());
    view->transform().setPosition(camera_->transform().position());
    view->transform().setRotation(camera_->transform().rotation());
    env->cameraAngles = angles->addComponent<CameraAngles>();
    root->setActive(true);
    tray_->Init(0);
    seconds(0.6f);

    auto* camera = Camera::main(eng());
    ASSERT_TRUE(camera);
    const float screenWidth = float(GetParam().first);
    // Widens a screen box to take in a point; the depth in p.z plays no part.
    auto grow = [](Vector2& lo, Vector2& hi, const Vector3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    int onScreen = 0, nearEdge = 0, locked = 0;
    for (int i = 0; i < tray_->transform().childCount(); ++i) {
        auto card = entry(i);
        SCOPED_TRACE(card->gameObject().name());
        auto rect = card->getComponent<RectTransform>();
        const Rect r = rect->rect();
        // Starts inside out, so that the first point sets both corners.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vector2 c : {r.min(), r.max(), Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}}) {
            const Vector3 p = camera->worldToScreenPoint(rect->transform().transformPoint({c.x, c.y, 0}));
            grow(lo, hi, p);
        }
        auto model = card->getComponentInChildren<MeshFilter>();
        ASSERT_TRUE(model && model->mesh);
        const Bounds b = model->mesh->bounds();
        Vector2 mlo{1e9f, 1e9f}, mhi{-1e9f, -1e9f};
        // The three bits of k choose the signs of x, y and z, which visits all eight corners of
        // the bounds: k = 5 gives (+, -, +). Depth matters because perspective spreads the near
        // corners further than the far ones.
        for (int k = 0; k < 8; ++k) {
            const Vector3 local = b.center + Vector3::scale(b.extents, {k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f,
                                                                        k & 4 ? 1.0f : -1.0f});
            const Vector3 p = camera->worldToScreenPoint(model->transform().transformPoint(local));
            // A point behind the camera has no meaningful screen position and would spoil the box.
            ASSERT_GT(p.z, 0) << "in front of the camera";
            grow(mlo, mhi, p);
        }
        EXPECT_GE(mlo.x, lo.x - 0.5f);
        EXPECT_GE(mlo.y, lo.y - 0.5f);
        EXPECT_LE(mhi.x, hi.x + 0.5f);
        EXPECT_LE(mhi.y, hi.y + 0.5f);
        // The larger of the two shares counts, because a long thin model can fill only one
        // direction: 30 % of the width and 70 % of the height passes.
        EXPECT_GT(std::max((mhi.x - mlo.x) / (hi.x - lo.x), (mhi.y - mlo.y) / (hi.y - lo.y)), 0.6f)
            << "fills its card";
        // Nor does it reach under the padlock in the card's corner.
        auto lock = card->lockImage;
        ASSERT_TRUE(lock);
        if (lock->activeInHierarchy()) {
            ++locked;
            auto lockRect = lock->getComponent<RectTransform>();
            const Rect l = lockRect->rect();
            Vector2 llo{1e9f, 1e9f}, lhi{-1e9f, -1e9f};
            for (Vector2 c : {l.min(), l.max(), Vector2{l.x, l.yMax()}, Vector2{l.xMax(), l.y}})
                grow(llo, lhi, camera->worldToScreenPoint(lockRect->transform().transformPoint({c.x, c.y, 0})));
            // Clear of the padlock means wholly to its left, above it or below it, with half a
            // pixel of tolerance. A model to its right is not accepted.
            EXPECT_TRUE(mhi.x <= llo.x + 0.5f || mlo.y >= lhi.y - 0.5f || mhi.y <= llo.y + 0.5f)
                << "the model reaches under the padlock";
        }
        if (hi.x > 0 && lo.x < screenWidth) ++onScreen;
        // At a width of 720 this counts cards that reach past 540 and start before 720.
        // Perspective drift is strongest there.
        if (hi.x > screenWidth * 0.75f && lo.x < screenWidth) ++nearEdge;
    }
    // Without these counts an empty tray, or one with no card near the edge, would pass the loop
    // unchecked.
    EXPECT_GE(onScreen, 3);
    EXPECT_GE(nearEdge, 1) << "a card near the screen's edge is among them";
    EXPECT_GE(locked, 3) << "locked cards are among them";
}

INSTANTIATE_TEST_SUITE_P(Screens, TrayAspectTest,
                         testing::Values(std::pair{720, 1280}, std::pair{1280, 720}, std::pair{1536, 2048}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence an
                             // x between the numbers, as in 720x1280.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
