/*
 * Runs the rating dialog from opening to the stored "Rate" mark. A star press sets starCount, and
 * SubmitStars reads it to choose between the store page and the comment form, whose feedback
 * carries the same count. The animator triggers change the pages, while setShown switches the root
 * and its backdrop.
 */
#include "menu/rate_us.h"

#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/event_system.h"

#include <algorithm>

namespace ShredderGame {

namespace {

// starCount is capped at the size of `stars`, so the store branch can be reached only with at
// least five entries in that list.
constexpr int kStoreStars = 5;

void markRated(engine::Engine& engine) {
    if (auto* prefs = engine.service<engine::PreferenceStore>()) prefs->setInt(RateUs::kRateKey, 1);
}

}  // namespace

void RateUs::OpenStars() {
    ++timesOpened_;
    setShown(true);
    if (StarsPopUp) StarsPopUp->setActive(true);
    trigger("OpenStars");
    lightStars(0);
    // Nothing to submit before a star is chosen.
    if (starSubmitButton) starSubmitButton->interactable = false;
}

void RateUs::StarRate() {
    auto* events = engine::EventSystem::current(engine());
    engine::Ref<engine::SceneObject> pressed = events ? events->currentSelectedGameObject() : nullptr;
    if (!pressed) {
        engine::log::warning("RateUs.StarRate: no star button is selected");
        return;
    }
    // Sibling indices start at 0: the third button has index 2 and gives a count of 3. Another
    // child placed before the star buttons would shift the rating.
    lightStars(pressed->transform().siblingIndex() + 1);
    if (starSubmitButton) starSubmitButton->interactable = true;
}

void RateUs::SubmitStars() {
    if (starSubmitButton) starSubmitButton->interactable = false;
    if (starCount < kStoreStars) {
        GoToComment();
        return;
    }
    markRated(engine());
    if (auto* device = engine().service<engine::DeviceInfo>()) device->openUrl(internalAppLink());
    CloseStars();
}

// The root stays shown here. CloseStars would also deactivate it and disable the backdrop, so
// open() would turn false while the player is still writing.
void RateUs::GoToComment() {
    trigger("OpenComment");
    trigger("CloseStars");
}

void RateUs::CloseStars() {
    trigger("CloseStars");
    setShown(false);
}

void RateUs::CloseComment() {
    trigger("CloseComment");
    setShown(false);
}

void RateUs::SubmitComment() {
    CloseComment();
    auto client = ShredderApiClient::instance;
    if (!client) return;
    const std::string message = messageField ? messageField->text() : std::string();
    // The callback holds the client instead of this dialog, which is already hidden by then. A
    // refused submission leaves "Rate" unwritten, so the prompt can be offered in a later session.
    client->SubmitFeedback(starCount, message, [client](bool accepted) {
        if (accepted && client) markRated(client->engine());
    });
}

bool RateUs::open() const {
    auto backdrop = getComponent<engine::UiImage>();
    return backdrop && backdrop->enabled();
}

std::string RateUs::internalAppLink() const {
    auto* prefs = engine().service<engine::PreferenceStore>();
    const std::string store = prefs ? prefs->getString("store", "") : std::string();
    if (store == "googleplay") return "market://details?id=" + googleplayBundleId;
    if (store == "amazon") return "amzn://apps/android?asin=" + amazonAsinId;
    if (store == "apple") return "itms-apps://" + appStoreHost + "/app/id" + iosAppId;
    return webPageUrl;
}

// The dialog's root is RateUsPopUp, which carries this component and the backdrop.
void RateUs::setShown(bool shown) {
    engine::SceneObject& root = RateUsPopUp ? *RateUsPopUp : gameObject();
    root.setActive(shown);
    // open() reads the image's enabled flag, not the object's active state, so both must be
    // switched together.
    if (auto backdrop = root.getComponent<engine::UiImage>()) backdrop->setEnabled(shown);
}

void RateUs::trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void RateUs::lightStars(int count) {
    starCount = std::clamp(count, 0, int(stars.size()));
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->setActive(int(i) < starCount);
}

}  // namespace ShredderGame
