#pragma once
// The spiral tower: holds the mini-game's references and shared run state, builds the column of
// platforms for a count, interval and difficulty, computes the target score, stretches the
// central cylinder and places the base. Its events tell the game flow, sounds and interface what
// the ball did. One per scene, on the tower object; reach it through instance().

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Gyrelle {

class HelixBall;
class HelixCam;
class HelixController;
class HelixPlatform;

class Gyrelle : public engine::Component {
public:
    enum class Difficulty : int32_t {
        Boring = 0,
        VeryEasy = 1,
        Easy = 2,
        Regular = 3,
        Challenging = 4,
        Difficult = 5,
        VeryDifficult = 6,
        NearImpossible = 7,
        Impossible = 8,
    };
    // Every value of Difficulty in order; its size is the enumeration's count of values.
    static constexpr std::array kDifficulties = {
        Difficulty::Boring,      Difficulty::VeryEasy,      Difficulty::Easy,
        Difficulty::Regular,     Difficulty::Challenging,   Difficulty::Difficult,
        Difficulty::VeryDifficult, Difficulty::NearImpossible, Difficulty::Impossible};
    static constexpr int difficultyCount() { return int(kDifficulties.size()); }

    // Listeners receive one integer.
    using PlatformEvent = engine::Event<int>;

    static constexpr int kMinPlatforms = 1, kMaxPlatforms = 100;
    static constexpr float kMinInterval = 2, kMaxInterval = 10;
    static constexpr int kMinRotateSpeed = 30, kMaxRotateSpeed = 330, kRotateSpeedStep = 30;
    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* kSecondTowerWarning = "There is another Gyrelle instance in the scene";

    engine::Ref<HelixBall> ball;
    engine::Ref<HelixController> controller;
    engine::Ref<HelixCam> cam;
    engine::Ref<HelixPlatform> platformTemplate;
    engine::Ref<engine::Transform> cylinder;
    engine::Ref<engine::Transform> platformParent;
    engine::Ref<engine::Transform> basePlatform;
    std::vector<engine::Ref<HelixPlatform>> platforms;
    int32_t numberOfPlatforms = 1;      // declared range kMinPlatforms..kMaxPlatforms
    float platformInterval = 2;         // declared range kMinInterval..kMaxInterval
    float platformRotateSpeed = 30;     // kMinRotateSpeed..kMaxRotateSpeed in steps of kRotateSpeedStep
    int32_t platformScore = 1;
    bool platformsStatic = false;
    Difficulty difficulty = Difficulty::Boring;
    int32_t targetScore = 0;            // computed by Build

    // Run state.
    bool gameActive = true;
    int32_t platformsPassed = 0;
    int32_t score = 0;                  // written only through HelixBall's score property

    engine::Event<> onLoadHelix;
    PlatformEvent onHitPlatform;
    engine::Event<> onHitBadPlatform;
    PlatformEvent onSkippedPlatform;
    engine::Event<> onSmashedPlatform;
    PlatformEvent onScoreUpdated;
    engine::Event<> onWon;
    engine::Event<> onTargetNotReached;

    // The registered tower while it exists; otherwise the first tower found in the loaded
    // scenes, which is registered (unset when there is none).
    static engine::Ref<Gyrelle> instance(engine::Engine& engine);
    // The tower registered last; outlives its scene like every published instance.
    static inline engine::Ref<Gyrelle> registered;

    Gyrelle() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void start() override;

    // Finds the ball, controller and camera rig in the scene and the "Cylinder", "Platforms" and
    // "Base" children, then clears the platforms: the scene generator's set-up of a tower.
    void SetUpFromScene();
    // Destroys every platform but the first, at once.
    void ClearPlatforms();
    // Makes the column match numberOfPlatforms, places it and recomputes targetScore.
    void Build();

    // n * p + p * (2 + 3 + ... + (d + 1)), in 32-bit integers.
    static int32_t targetScoreFor(int32_t platformCount, int32_t platformScore, Difficulty difficulty);
};

}  // namespace Gyrelle
