#pragma once
// The progress holder of the main scene. All progress goes through the static Coins and
// UnlockedLevelIndex properties, which save at once under the "Progress" preference as the
// record's JSON enciphered with the device key.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "foundation/data.h"

namespace engine {
class Engine;
class PreferenceStore;
}

namespace ShredderGame {

class AppData : public engine::Component {
public:
    // The live holder: the last one that woke. Not cleared when its scene goes away.
    static inline engine::Ref<AppData> instance;

    // The menu's coin display; its LocalizedNumber is refreshed on every balance change.
    engine::Ref<engine::SceneObject> coinsText;
    Data data;

    AppData();
    void awake() override;

    static int32_t Coins();
    static void SetCoins(int32_t value);
    // Pays a reward: Coins + reward, held within the 32-bit range, written through SetCoins,
    // then CoinsEarned.
    static void EarnCoins(int32_t reward);
    static inline engine::Event<> CoinsEarned;
    // Coins paid but not shown yet: the display shows Coins() less the held-back amount (never
    // below zero) until it is released, so a reward's show can count the display up when the
    // reward arrives. The balance itself is never held back.
    static void HoldBackShownCoins(int32_t amount);
    static void ReleaseShownCoins(int32_t amount);
    static int32_t ShownCoins();
    static int32_t UnlockedLevelIndex();
    static void SetUnlockedLevelIndex(int32_t value);

    // Writes instance.data to "Progress"; false (logged) when the device key cannot be made.
    static bool Save();
    // Replaces instance.data with the stored record when there is one. False (logged) when the
    // entry cannot be read: the record is left as it was.
    static bool Load();

    static constexpr const char* kProgressKey = "Progress";

private:
    static engine::PreferenceStore* store();
    void refreshCoinsText() const;
    int32_t shownCoins() const;

    // Kept so saves still reach the store after this holder's scene is gone.
    engine::Engine* engine_ = nullptr;
    int64_t heldBack_ = 0;
};

}  // namespace ShredderGame
