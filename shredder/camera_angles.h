#pragma once
// The environment's camera viewpoints: its direct children, in order; a child whose name
// contains "Zoom" is a close-up, on which the tray slides out. The camera button cycles through
// them with a smooth move (a press during a move is dropped). On the very first play, the first
// move to a viewpoint that is no close-up ends the tutorial (TutorialEnded), and ten seconds
// later its closing message is due (TutorialMessageDue) unless the environment is gone by then.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"

namespace ShredderGame {

class CameraAngles : public engine::Component {
public:
    float time = 1;
    bool smooth = false;

    static constexpr float kTutorialPopupDelay = 10;

    // Raised at the tutorial's end, after the tray's soft lock is released and before the
    // closing message is scheduled and the tutorial stored as done.
    static inline engine::Event<CameraAngles&> TutorialEnded;
    // Raised kTutorialPopupDelay seconds after TutorialEnded, by the same cycler.
    static inline engine::Event<CameraAngles&> TutorialMessageDue;

    CameraAngles() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void start() override;
    void onDestroy() override;

    // Moves the main camera to the current viewpoint over `overrideTime` seconds (a negative
    // value: `time`).
    void MoveCameraToCurrentAngle(float overrideTime);
    // The camera button: on to the next viewpoint, wrapping to the first.
    void CycleCamera();
    // Ends a running move where the camera is; called when the environment is torn down.
    void StopMoving();

    // Run state, for tests and the state dump.
    int currentIndex() const { return index; }
    bool isMoving() const { return moving; }

private:
    void endTutorial();
    engine::Sequence ShowTutorialPopupDelayed(float delay);

    int index = 0;
    engine::Ref<engine::Transform> currentAngle;
    bool moving = false;
    int move_ = 0;  // the number of the latest move; older moves' tweens write nothing
};

}  // namespace ShredderGame
