#pragma once
// One game of the spiral scene. When the tower has loaded, it reads the stored level: below the
// table's size it plays that row of the table (the regular mode, with a target score); from the
// table's size on it plays the endless mode, where every platform passed adds one below, the
// difficulty rises every `infiniteDifficultyChangeNumber` platforms and a high score is kept.
// It shows the score, target and level, answers the three ends of a game with the scene's
// popup (retry or next level, back to the menu, once per game a continue after a video), stores
// the level after every win and unlocks every shredder level after the last one.

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "menu/popup.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
class Text;
}

namespace Gyrelle {

class Gyrelle;
class HelixLevels;
class HelixText;

class HelixGame : public engine::Component {
public:
    static constexpr const char* kLevelKey = "HelixLevel";
    static constexpr const char* kHighscoreKey = "HelixHighscore";
    static constexpr const char* kMenuScene = "Main";
    static constexpr const char* kSpiralScene = "Gyrelle";
    // The shredder game's unlock index that opens every level.
    static constexpr int32_t kAllShredderLevels = 2147483647;
    static constexpr int32_t kInfinitePlatforms = 10;
    static constexpr float kContinueSeconds = 3;

    engine::Ref<engine::Text> infiniteScoreText;
    engine::Ref<engine::Text> regularScoreText;
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> timerText;
    // Shown behind the countdown while it runs (optional).
    engine::Ref<engine::SceneObject> timerBacking;
    engine::Ref<HelixText> platformText;
    engine::Ref<ShredderGame::Popup> popup;
    engine::Ref<HelixLevels> levels;
    int32_t infiniteDifficultyChangeNumber = 25;

    HelixGame() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void start() override;

    void LoadCurrentConfig();
    void StartRegular();
    void StartInfinite();
    void UpdateScore(int32_t addedScore);
    void LostPlatform();
    void LostEnd();
    void Won();
    void GoToMenu();
    void ReloadScene();
    void WatchVideo();
    void watchedFullVideo();
    void didNotWatchFullVideo();

    int32_t level() const { return level_; }
    int32_t highscore() const { return highscore_; }
    bool watchedAd() const { return watchedAd_; }
    // True while the regular score is shown (the regular mode).
    bool regularMode() const;

private:
    engine::Text* scoreText() const;
    Gyrelle& tower() const;
    int32_t levelCount() const;
    // localized "Level " followed by the number n.
    std::string levelTitle(int32_t n) const;
    // An empty title is the level title.
    void SimplePopup(const ShredderGame::PopupText& message, const ShredderGame::PopupText& okButtonLabel,
                     const std::string& cancelButtonLabel, ShredderGame::PopupText title,
                     ShredderGame::Popup::Action adCallback);
    ShredderGame::Popup::Action watchOffer();
    // A one-button notice whose button brings back the broken popup.
    void NoticeBeforeBrokenPopup(const std::string& title, const std::string& message);
    void UpdateHighscore();
    void IncreaseInfinite();
    engine::Sequence ShowTimer();
    engine::Sequence ResumeAfter(float seconds);
    void ResumeGame();

    int32_t highscore_ = 0;
    int32_t level_ = 0;
    bool watchedAd_ = false;
    // The player asked for a video when none had loaded: the offer is gone for this game.
    bool videoUnavailable_ = false;
    // The high score may be written: the endless mode has read a readable (or no) stored value,
    // or the player has since set a score. An unreadable stored value is never overwritten by 0.
    bool highscoreWritable_ = false;
};

}  // namespace Gyrelle
