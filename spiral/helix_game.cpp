/*
 * Runs a round from the stored level to its closing popup. LoadCurrentConfig picks a regular level
 * or infinite mode and has the tower built to match; the loss and win handlers stop play through
 * gameActive, store progress and show a popup. A loss on a bad platform can lead to a video, whose
 * outcome comes back through watchedFullVideo or didNotWatchFullVideo. Retrying reloads the scene,
 * so progress must be stored before the popup offers it.
 */
#include "spiral/helix_game.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "foundation/app_data.h"
#include "localization/localization_manager.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ads_script.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_chunk.h"
#include "spiral/helix_levels.h"
#include "spiral/helix_platform.h"
#include "spiral/helix_stored_number.h"
#include "spiral/helix_text.h"

#include <cmath>

namespace Gyrelle {

namespace {

std::string number(int64_t n) { return LocalizationManager::ConvertNumber(std::to_string(n)); }

void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// Switches the parent rather than the text, so whatever else sits under that parent appears and
// disappears with it.
void setParentActive(const engine::Ref<engine::Text>& text, bool active) {
    if (!text) return;
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().setActive(active);
}

}  // namespace

void HelixGame::start() { UpdateScore(0); }

Gyrelle& HelixGame::tower() const { return *Gyrelle::instance(const_cast<HelixGame*>(this)->engine()); }

int32_t HelixGame::levelCount() const { return levels ? levels->levelCount() : 0; }

// The mode is read from the scene, not stored: an unset or hidden regular score text means
// infinite mode.
bool HelixGame::regularMode() const { return regularScoreText && regularScoreText->gameObject().activeInHierarchy(); }

engine::Text* HelixGame::scoreText() const {
    return regularMode() ? regularScoreText.get() : infiniteScoreText.get();
}

std::string HelixGame::levelTitle(int32_t n) const {
    // The shaped Arabic word is in display order: the number goes on its left, as in the menu.
    if (LocalizationManager::LanguageName == "Arabic") return number(n) + " " + LocalizationManager::LookUp("Level ");
    return LocalizationManager::LookUp("Level ") + number(n);
}

// level_ counts from zero while titles count from one. With ten rows, a stored 9 plays "Level 10"
// and a stored 10 starts infinite mode. An unreadable number leaves level_ unchanged.
void HelixGame::LoadCurrentConfig() {
    StoredNumber stored = ReadStoredNumber(engine(), kLevelKey);
    if (stored.readable()) level_ = stored.value;
    if (level_ < levelCount()) {
        setText(levelText, levelTitle(level_ + 1));
        StartRegular();
    } else {
        setText(levelText, LocalizationManager::LookUp("Infinite"));
        StartInfinite();
    }
}

void HelixGame::StartRegular() {
    Gyrelle& t = tower();
    // A negative stored level plays the first row.
    const HelixLevel& row = (*levels)[level_ < 0 ? 0 : level_];
    t.numberOfPlatforms = row.numberOfPlatforms;
    t.difficulty = row.difficulty;
    t.ClearPlatforms();
    // Build computes targetScore from the row's values, so the target label is filled in only
    // afterwards.
    t.Build();
    setParentActive(targetText, true);
    setParentActive(infiniteScoreText, false);
    setText(targetText, number(t.targetScore));
}

void HelixGame::StartInfinite() {
    StoredNumber stored = ReadStoredNumber(engine(), kHighscoreKey);
    if (stored.readable()) highscore_ = stored.value;
    // When a stored high score exists but cannot be read, writing is held back, so that it is not
    // replaced until this run beats highscore_.
    highscoreWritable_ = stored.status != StoredNumber::Status::Unreadable;

    Gyrelle& t = tower();
    t.numberOfPlatforms = kInfinitePlatforms;
    t.difficulty = Gyrelle::Difficulty::Easy;
    t.Build();
    setParentActive(targetText, false);
    setParentActive(infiniteScoreText, true);

    // Each call adds another set of listeners, so this must run once per tower; a second call
    // would grow the column twice for each platform passed.
    t.onSkippedPlatform.addListener([this](int) { IncreaseInfinite(); });
    t.onSmashedPlatform.addListener([this] { IncreaseInfinite(); });
    t.onScoreUpdated.addListener([this](int) {
        if (highscore_ < tower().score) {
            highscore_ = tower().score;
            highscoreWritable_ = true;
        }
    });
    t.onHitBadPlatform.addListener([this] { UpdateHighscore(); });
    t.onTargetNotReached.addListener([this] { UpdateHighscore(); });
}

// Passing a platform adds one to the column, so these events do not shorten what lies below the
// ball. With a change number of 10, going from 29 to 30 platforms raises the difficulty one step,
// up to the last value. A change number of 0 keeps the difficulty fixed and avoids a division by
// zero.
void HelixGame::IncreaseInfinite() {
    Gyrelle& t = tower();
    t.numberOfPlatforms += 1;
    const int last = Gyrelle::difficultyCount() - 1;
    if (infiniteDifficultyChangeNumber != 0 && t.numberOfPlatforms % infiniteDifficultyChangeNumber == 0 &&
        int(t.difficulty) < last)
        t.difficulty = Gyrelle::Difficulty(int(t.difficulty) + 1);
    t.Build();
}

void HelixGame::UpdateScore(int32_t addedScore) {
    if (engine::Text* text = scoreText()) text->text = number(tower().score);
    if (platformText) platformText->SetScore(addedScore);
}

void HelixGame::UpdateHighscore() {
    if (highscoreWritable_) WriteStoredNumber(engine(), kHighscoreKey, highscore_);
}

// An empty action means no offer. The offer ends after one video, watched or skipped, and also
// after a failed attempt to show one.
ShredderGame::Popup::Action HelixGame::watchOffer() {
    if (watchedAd_ || videoUnavailable_) return {};
    return [this] { WatchVideo(); };
}

void HelixGame::LostPlatform() {
    Gyrelle& t = tower();
    t.gameActive = false;
    if (regularMode()) {
        SimplePopup("You hit a bad platform", "Retry", "Go to menu", "", watchOffer());
        return;
    }
    std::string message = LocalizationManager::LookUp("You reached a score of ") + number(t.score);
    // A space keeps the sentence off the number ("... of 30 You set ...").
    if (t.score >= highscore_) message += " " + LocalizationManager::LookUp("You set a new high score!");
    SimplePopup(ShredderGame::PopupText::Composed(message), "Retry", "Go to menu", "Game Over", watchOffer());
}

void HelixGame::LostEnd() {
    tower().gameActive = false;
    const std::string target = targetText ? targetText->text : std::string();
    const std::string message =
        LocalizationManager::LookUp("You did not reach the target score of ") + LocalizationManager::ConvertNumber(target);
    SimplePopup(ShredderGame::PopupText::Composed(message), "Retry", "Go to menu", "", {});
}

void HelixGame::Won() {
    tower().gameActive = false;
    // Stored before the popup, because its first button reloads the scene and the next level is
    // read from the store. Winning with level_ 3 stores 4 and shows the title "Level 4" with a
    // "Level 5" button.
    level_ += 1;
    WriteStoredNumber(engine(), kLevelKey, level_);
    if (level_ < levelCount()) {
        SimplePopup("Congratulations, you've finished!", ShredderGame::PopupText::Composed(levelTitle(level_ + 1)),
                    "Go to menu", ShredderGame::PopupText::Composed(levelTitle(level_)), {});
        return;
    }
    // The holder of the menu scene stays published after its scene is gone.
    if (!ShredderGame::AppData::instance.isSet())
        engine::log::warning("HelixGame: no progress holder; the shredder levels stay as they are");
    ShredderGame::AppData::SetUnlockedLevelIndex(kAllShredderLevels);
    SimplePopup("You unlocked all the shredder levels and infinite mode", "Play Infinitely", "Go to menu",
                "Congratulations!", {});
}

void HelixGame::SimplePopup(const ShredderGame::PopupText& message, const ShredderGame::PopupText& okButtonLabel,
                            const std::string& cancelButtonLabel, ShredderGame::PopupText title,
                            ShredderGame::Popup::Action adCallback) {
    // An empty title falls back to the level being played, so callers can pass "" for it.
    if (title.key.empty() && title.composed.empty()) title = ShredderGame::PopupText::Composed(levelTitle(level_ + 1));
    popup->ShowPopup(title, message, okButtonLabel, cancelButtonLabel, [this] { ReloadScene(); },
                     [this] { GoToMenu(); }, std::move(adCallback));
}

void HelixGame::GoToMenu() {
    engine().loadScene(kMenuScene);
    UpdateHighscore();
}

void HelixGame::ReloadScene() { engine().loadScene(kSpiralScene); }

// When a video starts, nothing more happens here; the ads component reports the result after the
// close. Otherwise videoUnavailable_ makes the returning popup leave out the offer.
void HelixGame::WatchVideo() {
    popup->ClosePopup();
    auto ads = engine().findObjectOfType<HelixAdsScript>();
    if (ads && ads->showRewardedAd()) return;
    // No video to show: the player is told so, then the broken popup comes back without the offer.
    engine::log::info("HelixGame: no rewarded video is loaded");
    videoUnavailable_ = true;
    NoticeBeforeBrokenPopup("No Video", "No video is ready to watch right now");
}

// The notice closes itself before LostPlatform opens the broken popup again, since both use the
// same popup. Its cancel and video actions are empty.
void HelixGame::NoticeBeforeBrokenPopup(const std::string& title, const std::string& message) {
    popup->ShowPopup(title, message, "Okay", std::string(),
                     [this] {
                         popup->ClosePopup();
                         LostPlatform();
                     },
                     {}, {});
}

// Continues past the platform that broke the ball without scoring it or raising a skip event. The
// platform count and the rest height must move together: SkipPlatform lowers only the height, so
// the count is raised here.
void HelixGame::watchedFullVideo() {
    watchedAd_ = true;
    Gyrelle& t = tower();
    if (t.platformsPassed >= 0 && size_t(t.platformsPassed) < t.platforms.size() && t.platforms[size_t(t.platformsPassed)])
        t.platforms[size_t(t.platformsPassed)]->Explode();
    t.platformsPassed += 1;

    HelixBall& ball = *t.ball;
    if (auto renderer = ball.ballRenderer()) renderer->setEnabled(true);
    ball.SkipPlatform();
    ball.skippedPlatforms = 0;
    ball.velocity = 0;
    if (ball.chunks) {
        // The group is hidden first, because ResetChunk activates each piece; the pieces stay
        // unseen until the ball breaks again.
        ball.chunks->setActive(false);
        engine::Transform& group = ball.chunks->transform();
        for (int i = 0; i < group.childCount(); ++i)
            if (auto chunk = group.getChild(i).getComponent<HelixChunk>()) chunk->ResetChunk();
    }
    // The two sequences run side by side for the same time: one only draws the countdown, the
    // other makes the game active again.
    startSequence(ShowTimer());
    startSequence(ResumeAfter(kContinueSeconds));
}

void HelixGame::didNotWatchFullVideo() {
    watchedAd_ = true;
    NoticeBeforeBrokenPopup("Ad Skipped", "You must watch the whole ad to continue");
}

engine::Sequence HelixGame::ShowTimer() {
    if (timerBacking) timerBacking->setActive(true);
    for (float t = kContinueSeconds; t > 0; t -= engine().time().deltaTime()) {
        // Rounding up shows 2.4 seconds left as 3, and the loop ends before a 0 could appear.
        setText(timerText, number(int64_t(std::ceil(t))));
        co_await engine::nextFrame();
    }
    setText(timerText, "");
    if (timerBacking) timerBacking->setActive(false);
}

engine::Sequence HelixGame::ResumeAfter(float seconds) {
    co_await engine::waitSeconds(seconds);
    ResumeGame();
}

void HelixGame::ResumeGame() { tower().gameActive = true; }

}  // namespace Gyrelle
