/*
 * Describes the game's components to the engine's type registry. Each add call gives a type its
 * registered name, and the calls chained to it pair a string with a member pointer, for data
 * through field and for callable methods through operation. The strings are independent of the C++
 * identifiers, so renaming a member still compiles while its registered name stays as it was. No
 * component is created or run here; the registered members are the same public ones the classes
 * work on at run time, such as the breakables from which TouchUI fills its tray.
 */
#include "shredder/register_shredder_types.h"

#include "engine/core/reflection.h"
#include "shredder/audio_manager.h"
#include "shredder/breakable.h"
#include "shredder/breakable_shard.h"
#include "shredder/breakable_ui.h"
#include "shredder/bucket_fix.h"
#include "shredder/camera_angles.h"
#include "shredder/environment.h"
#include "shredder/ground.h"
#include "shredder/rotate.h"
#include "shredder/sandbox_dropper.h"
#include "shredder/shredder.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

namespace ShredderGame {

// No chain uses the result of another, so a new component is simply one more statement. Its header
// has to be included above, because a pointer to a member needs the complete class.
void registerShredderTypes(engine::TypeRegistry& registry) {
    // The turning rate in degrees is not registered, since speed() derives it from
    // revolutionsPerMinute: the default of 1 gives 1 * 360 / 60 = 6 degrees per second.
    registry.add<Shredder>("Shredder")
        .field("revolutionsPerMinute", &Shredder::revolutionsPerMinute)
        .field("clockwiseDrums", &Shredder::clockwiseDrums)
        .field("counterClockwiseDrums", &Shredder::counterClockwiseDrums)
        .field("body", &Shredder::body)
        .field("drumMaterial", &Shredder::drumMaterial)
        .field("clockwiseModels", &Shredder::clockwiseModels)
        .field("counterClockwiseModels", &Shredder::counterClockwiseModels);
    registry.add<BreakableShard>("BreakableShard")
        .field("surroundingShards", &BreakableShard::surroundingShards)
        .field("broken", &BreakableShard::broken);
    registry.add<Breakable>("Breakable")
        .field("particlesTemplate", &Breakable::particlesTemplate)
        .field("coinReward", &Breakable::coinReward)
        .field("shards", &Breakable::shards)
        .field("fullMesh", &Breakable::fullMesh)
        .field("breakThreshold", &Breakable::breakThreshold)
        .field("pressure", &Breakable::pressure)
        .field("brittleness", &Breakable::brittleness)
        .field("minTimer", &Breakable::minTimer)
        .field("maxTimer", &Breakable::maxTimer)
        .field("destroyAfter", &Breakable::destroyAfter)
        .field("colors", &Breakable::colors)
        .field("type", &Breakable::type)
        .field("hitMagnitude", &Breakable::hitMagnitude);
    // TouchUI::tapThrow plays clickSound through soundsSource, so both have to be set for a tap to
    // be heard.
    registry.add<AudioManager>("AudioManager")
        .field("shredderSource", &AudioManager::shredderSource)
        .field("soundsSource", &AudioManager::soundsSource)
        .field("hitSource", &AudioManager::hitSource)
        .field("sounds", &AudioManager::sounds)
        .field("clickSound", &AudioManager::clickSound)
        .field("coinSound", &AudioManager::coinSound)
        .field("cheerSound", &AudioManager::cheerSound)
        .field("maxCount", &AudioManager::maxCount)
        .field("disabledMarker", &AudioManager::disabledMarker)
        .operation("ToggleSound", &AudioManager::ToggleSound);
    // The order of breakables is the order of the tray entries, because TouchUI::Init copies them
    // one by one and skips empty references.
    registry.add<Environment>("Environment")
        .field("minLevel", &Environment::minLevel)
        .field("maxLevel", &Environment::maxLevel)
        .field("fog", &Environment::fog)
        .field("skybox", &Environment::skybox)
        .field("reflectionMap", &Environment::reflectionMap)
        .field("shredder", &Environment::shredder)
        .field("cameraAngles", &Environment::cameraAngles)
        .field("breakables", &Environment::breakables)
        .operation("DestroyEnvironment", &Environment::DestroyEnvironment);
    // Ground and RemovalVolume hold no data, only a contact callback, so their names are all there
    // is to register.
    registry.add<Ground>("Ground");
    registry.add<RemovalVolume>("RemovalVolume");
    registry.add<BucketFix>("BucketFix")
        .field("totalTime", &BucketFix::totalTime)
        .field("finalZPos", &BucketFix::finalZPos);
    // At the default speed of 45 degrees per second a full turn takes 8 seconds. TouchUI switches
    // this component off on a copy it throws.
    registry.add<Rotate>("Rotate").field("speed", &Rotate::speed);
    // The timer, the drop counter and the next index are private run state and stay out of the
    // registry.
    registry.add<SandboxDropper>("SandboxDropper")
        .field("interval", &SandboxDropper::interval)
        .field("dropPoint", &SandboxDropper::dropPoint)
        .field("spread", &SandboxDropper::spread)
        .field("maxItems", &SandboxDropper::maxItems)
        .field("burst", &SandboxDropper::burst);
    // Begin, ItemBroken and Finish are not registered as operations, so they are reached from C++
    // only. The state and objectIndex fields are also rewritten by the tutorial itself as it
    // advances.
    registry.add<Tutorial>("Tutorial")
        .field("state", &Tutorial::state)
        .field("animator", &Tutorial::animator)
        .field("objectParent", &Tutorial::objectParent)
        .field("camButton", &Tutorial::camButton)
        .field("backButton", &Tutorial::backButton)
        .field("tapText", &Tutorial::tapText)
        .field("objectIndex", &Tutorial::objectIndex)
        .operation("DragObject", &Tutorial::DragObject)
        .operation("TapShredder", &Tutorial::TapShredder);
    // The operations differ in signature: Init takes the level number, ToggleSoftLock a bool, and
    // Show and Hide nothing.
    registry.add<TouchUI>("TouchUI")
        .field("forceMagnitude", &TouchUI::forceMagnitude)
        .field("moveSpeed", &TouchUI::moveSpeed)
        .field("scrollRectTransform", &TouchUI::scrollRectTransform)
        .field("scrollRect", &TouchUI::scrollRect)
        .field("canvasRect", &TouchUI::canvasRect)
        .operation("Init", &TouchUI::Init)
        .operation("Show", &TouchUI::Show)
        .operation("Hide", &TouchUI::Hide)
        .operation("ToggleSoftLock", &TouchUI::ToggleSoftLock);
    registry.add<CameraAngles>("CameraAngles")
        .field("time", &CameraAngles::time)
        .field("smooth", &CameraAngles::smooth)
        .operation("MoveCameraToCurrentAngle", &CameraAngles::MoveCameraToCurrentAngle)
        .operation("CycleCamera", &CameraAngles::CycleCamera);
    // TouchUI compares level with the level being played to lock an entry. It also writes
    // statIndex at run time, as the position of the entry's line in the pending statistics.
    registry.add<BreakableUI>("BreakableUI")
        .field("level", &BreakableUI::level)
        .field("itemTemplate", &BreakableUI::itemTemplate)
        .field("lockImage", &BreakableUI::lockImage)
        .field("uiCollider", &BreakableUI::uiCollider)
        .field("statIndex", &BreakableUI::statIndex);
}

}  // namespace ShredderGame
