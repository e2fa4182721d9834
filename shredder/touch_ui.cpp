/*
 * Fills the item tray and turns the first finger's touch into a throw. Init copies the
 * environment's entries under this object, and update then reads their item templates one at a
 * time while passing touch 0 to the began, moved and ended handlers. Those handlers share the
 * picked entry, the hidden copy and the last two drag points: began sets the first two, moved
 * refreshes the points, and ended throws or destroys the copy and clears both references. Both
 * kinds of throw end in throwWith, but only a drag is counted in the statistics.
 */
#include "shredder/touch_ui.h"

#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "foundation/lerper.h"
#include "shredder/audio_manager.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/rotate.h"

namespace ShredderGame {

namespace {

// Compared with the names of the UI objects under the finger in isOverTray. If the scroll view is
// renamed and this is not, every touch counts as outside the tray, so no release is a tap or a
// discard.
constexpr const char* kTrayName = "Scroll View";
// Tray models draw after the UI (queues 3001..4998), so they sit on top of it.
constexpr int kTrayModelQueue = 4999;

// Greys or restores the entry's model and switches its pick collider; the lock image is shown
// only when asked.
void applyLock(BreakableUI& entry, bool locked, bool showLockImage) {
    if (auto renderer = entry.getComponentInChildren<engine::MeshRenderer>()) {
        if (auto material = renderer->material()) material->setInt("_Locked", locked ? 1 : 0);
    }
    if (entry.lockImage) entry.lockImage->setActive(showLockImage);
    // The pick ray in touchBegan looks for this collider, so switching it off is what makes a
    // locked entry unpickable; the grey material is only the visible sign.
    if (entry.uiCollider) entry.uiCollider->setEnabled(!locked);
}

}  // namespace

void TouchUI::awake() {
    instance = self<TouchUI>();
    // dragPoint needs this rectangle for its plane and returns the zero vector without it. A
    // rectangle set beforehand is kept.
    if (!canvasRect) {
        if (auto canvas = getComponentInParent<engine::Canvas>())
            canvasRect = canvas->rootCanvas().getComponent<engine::RectTransform>();
    }
}

void TouchUI::start() {
    // Both slides use this height, which is read once, so a slide before start would run from 0 to
    // 0 and a later change of the tray's height is not followed.
    if (scrollRectTransform) size = scrollRectTransform->rect().height;
}

void TouchUI::Init(int level) {
    // Kept because readNextItemTemplate checks entries against it in later frames, long after the
    // parameter is gone.
    level_ = level;
    // The previous entries' models go with them once they are gone, unless the new ones share them.
    if (transform().childCount() > 0) engine().templates().releaseUnusedAtFrameEnd();
    // Counting upwards relies on destroy leaving the child in the list for now. An immediate
    // removal would shift the rest down and skip every second entry. readNextItemTemplate passes
    // over such children through isDestroyed.
    for (int i = 0; i < transform().childCount(); ++i) engine().destroy(transform().getChild(i).gameObjectRef());
    if (Environment::instance) {
        const engine::Vector3 position = transform().position();
        const engine::Quaternion rotation = transform().rotation();
        for (const auto& original : Environment::instance->breakables) {
            if (!original) continue;
            auto entry = engine().instantiate(original, position, rotation, &transform());
            if (!entry) continue;
            // An entry opens at its own level: one with level 3 is locked while level 2 is played
            // and free from level 3 on.
            const bool locked = entry->level > level;
            if (auto renderer = entry->getComponentInChildren<engine::MeshRenderer>()) {
                if (auto material = renderer->material()) material->setRenderQueue(kTrayModelQueue);
            }
            // Only a lock caused by the level shows the lock image; ToggleSoftLock passes false
            // for it.
            applyLock(*entry, locked, locked);
        }
    }
    if (scrollRect) scrollRect->setHorizontalNormalizedPosition(0);
}

// The value is negated in slide, so with a height of 300 the tray moves from y = -600 up to y = 0.
void TouchUI::Show() { slide(2 * size, 0); }

void TouchUI::Hide() { slide(0, 2 * size); }

void TouchUI::slide(float from, float to) {
    // The callback runs after this method has returned, so it captures its own reference instead
    // of this, and tests it in case the tray has gone meanwhile.
    engine::Ref<engine::RectTransform> tray = scrollRectTransform;
    Tools::Lerper::LerpFloat(from, to, moveSpeed, [tray](float v) {
        if (tray) tray->anchoredPosition = {tray->anchoredPosition.x, -v};
    });
}

// The entries' levels are not consulted, in either direction. Locks by level are set in Init
// alone.
void TouchUI::ToggleSoftLock(bool locked) {
    for (int i = 0; i < transform().childCount(); ++i) {
        if (auto entry = transform().getChild(i).gameObject().getComponent<BreakableUI>()) applyLock(*entry, locked, false);
    }
}

void TouchUI::releaseItems() {
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto entry = transform().getChild(i).gameObject().getComponent<BreakableUI>()) entry->itemTemplate.release();
}

void TouchUI::readNextItemTemplate() {
    if (!Environment::instance) return;
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::SceneObject& child = transform().getChild(i).gameObject();
        if (child.isDestroyed()) continue;
        auto entry = child.getComponent<BreakableUI>();
        // Entries above the current level are not read ahead. Once read, an entry is no longer
        // pending, so the next frame's search moves on to the one after it.
        if (!entry || entry->level > level_ || !entry->itemTemplate.isPending()) continue;
        entry->itemTemplate.get();
        return;
    }
}

void TouchUI::update() {
    // Comes before the early return below, so reading goes on while no finger is down.
    readNextItemTemplate();
    auto* input = engine::Input::of(engine());
    if (!input || input->touchCount() == 0) return;
    const engine::Touch& touch = input->getTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began: touchBegan(touch.position); break;
        // A resting finger is handled like a moving one, because timeTouched has to keep growing;
        // otherwise a long hold on an entry would still end as a tap.
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: touchMoved(touch.position, touch.deltaPosition); break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: touchEnded(touch.position); break;
    }
}

void TouchUI::touchBegan(engine::Vector2 position) {
    if (pickBlocked()) return;
    timeTouched = 0;
    auto* camera = engine::Camera::main(engine());
    auto* physics = engine::PhysicsWorld::of(engine());
    if (camera && physics) {
        const engine::Ray ray = camera->screenPointToRay({position.x, position.y, 0});
        engine::RaycastHit hit;
        if (physics->raycast(ray.origin, ray.direction, hit, engine::kInfiniteDistance,
                             engine::Layers::mask({"BreakableUI"})) &&
            hit.collider) {
            // The collider sits on a child of the entry, so the parent is the object that carries
            // BreakableUI.
            destructibleUI = engine::Ref<engine::Transform>(hit.collider->transform().parent());
        }
    }
    if (!destructibleUI) return;
    breakable = destructibleUI->getComponent<BreakableUI>();
    if (!breakable || !breakable->itemTemplate || !Environment::instance) return;
    // The copy belongs to the environment, not to the tray, so refilling the tray does not destroy
    // an item already thrown.
    throwable = engine().instantiate(breakable->itemTemplate.get(), destructibleUI->position(), destructibleUI->rotation(),
                                     &Environment::instance->transform());
    if (!throwable) return;
    // Hidden and kinematic until throwWith reverses both, so the copy neither shows nor falls
    // while the finger is still over the tray.
    throwable->gameObject().setActive(false);
    throwable->setIsKinematic(true);
}

void TouchUI::touchMoved(engine::Vector2 position, engine::Vector2 movement) {
    const bool overTray = isOverTray(position);
    // Done before the check for a picked entry, so leaving the tray stops the scrolling for any
    // touch. touchEnded switches it on again.
    if (scrollRect) scrollRect->setEnabled(overTray);
    if (!destructibleUI) return;
    if (overTray) timeTouched += engine().time().deltaTime();
    const engine::Vector3 point = dragPoint(position);
    if (throwable) {
        throwable->gameObject().setActive(!overTray);
        throwable->transform().setPosition(point);
    }
    startPos = point;
    // One movement ahead of the finger: at x = 500 with a movement of 20 this is the point under x
    // = 520. The difference from startPos is therefore the last movement measured on the drag
    // plane.
    endPos = dragPoint(position + movement);
}

void TouchUI::touchEnded(engine::Vector2 position) {
    if (scrollRect) scrollRect->setEnabled(true);
    if (!destructibleUI) return;
    if (isOverTray(position)) {
        // Only time over the tray counts: 0.15 seconds makes a tap, 0.25 a slide that discards the
        // copy.
        if (timeTouched < kTapSeconds) {
            tapThrow(position);
        } else if (throwable) {
            engine().destroy(throwable->gameObjectRef());
        }
    } else {
        throwWith(endPos - startPos);
        recordDragThrow();
    }
    destructibleUI.reset();
    throwable.reset();
}

// Straight up the screen, turned a little to either side, as strong as a fixed share of the
// screen height on the drag plane.
void TouchUI::tapThrow(engine::Vector2 position) {
    auto& random = engine().random();
    // At the limit of 0.2 the normalized direction is about (0.196, 0.981), roughly 11 degrees off
    // vertical.
    const float r = random.range(-0.2f, 0.2f);
    const engine::Vector2 direction = (engine::Vector2{0, 1} + engine::Vector2{1, 0} * r).normalized();
    const float s = random.range(0.1f, 0.12f);
    const float screenHeight = float(engine::Screen::of(engine()).height);
    // The difference is the distance one pixel covers on the drag plane. On a screen 1920 pixels
    // high it is scaled by 192 to about 230, so the throw keeps its strength across resolutions.
    throwWith((dragPoint(position + direction) - dragPoint(position)) * s * screenHeight);
    if (AudioManager::instance && AudioManager::instance->soundsSource)
        AudioManager::instance->soundsSource->playOneShot(AudioManager::instance->clickSound);
}

void TouchUI::throwWith(const engine::Vector3& v) {
    if (!throwable) return;
    throwable->gameObject().setActive(true);
    if (auto spin = throwable->getComponent<Rotate>()) spin->setEnabled(false);
    // Has to come before the force and torque, which do not move a kinematic body. The spin is
    // stopped above so that it does not turn the object against the physics.
    throwable->setIsKinematic(false);
    throwable->addForce(v * forceMagnitude, engine::ForceMode::VelocityChange);
    throwable->addTorque(engine().random().onUnitSphere() * forceMagnitude * 0.75f, engine::ForceMode::VelocityChange);
}

// A line per entry and level visit in the pending statistics. An index left over from a record
// that has been replaced since (after a submission) is not trusted: the throw starts a new line.
void TouchUI::recordDragThrow() {
    if (!breakable || !ShredderApiClient::instance) return;
    auto& lines = ShredderApiClient::instance->stats.object_stat;
    const int level = Environment::instance ? Environment::instance->level() : -1;
    const std::string code = breakable->objectCode();
    const int at = breakable->statIndex;
    // The sign is tested before the cast, since -1 as size_t would be a huge index, and the range
    // before the line is read.
    if (at >= 0 && size_t(at) < lines.size() && lines[size_t(at)].object_code == code && lines[size_t(at)].level == level) {
        ++lines[size_t(at)].count;
        return;
    }
    // Taken before push_back, when the size equals the index the new line will get: with three
    // lines present it is 3.
    breakable->statIndex = int(lines.size());
    ApiModels::Stats::ObjectStat line;
    line.level = level;
    line.object_code = code;
    line.count = 1;
    lines.push_back(line);
}

bool TouchUI::pickBlocked() const {
    PickRequest request;
    // The listeners write into this local request by reference; with none attached it stays
    // unblocked.
    PickRequested.invoke(request);
    return request.blocked;
}

bool TouchUI::isOverTray(engine::Vector2 position) const {
    auto* events = engine::EventSystem::current(engine());
    if (!events) return false;
    // Goes through all hits, not just the topmost, because other UI may lie over the scroll view.
    for (const auto& hit : events->raycastAll(position))
        if (hit.name() == kTrayName) return true;
    return false;
}

engine::Vector3 TouchUI::dragPoint(engine::Vector2 position) const {
    auto* camera = engine::Camera::main(engine());
    if (!camera || !canvasRect) return {};
    const engine::Ray ray = camera->screenPointToRay({position.x, position.y, 0});
    const engine::Transform& plane = canvasRect->transform();
    float enter = 0;
    if (!engine::Plane(plane.forward(), plane.position()).raycast(ray, enter)) return {};
    return ray.getPoint(enter);
}

}  // namespace ShredderGame
