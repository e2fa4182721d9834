#pragma once
// The game's one general-purpose modal dialog: a title, a message, up to three buttons and
// their actions, filled in by one call. Its animator opens it ("Open") and closes it
// ("Close"); the open animation enables the backdrop image on the dialog's own object and the
// close animation disables it, so `open()` follows the dialog. The buttons do not close the
// dialog themselves: an action that should end it calls ClosePopup().

#include "engine/core/component.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "localization/localized_text.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace ShredderGame {

// A text of the dialog: a catalogue key, which the dialog looks up, or a text already composed in
// the current language from looked-up pieces ("Level " and a number), which it shows as it is.
struct PopupText {
    PopupText(const char* key) : key(key) {}
    PopupText(std::string key) : key(std::move(key)) {}
    static PopupText Composed(std::string text) {
        PopupText t{std::string()};
        t.composed = std::move(text);
        return t;
    }
    std::string key;
    std::string composed;
};

class Popup : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Animator> animator;
    engine::Ref<LocalizedText> titleText;
    engine::Ref<LocalizedText> messageText;
    engine::Ref<LocalizedText> okText;
    engine::Ref<LocalizedText> cancelText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Button> adButton;

    // Side paddings of the button row with and without the cancel button.
    static constexpr int kPaddingWithCancel = 20;
    static constexpr int kPaddingWithoutCancel = 100;

    Popup() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Every string is looked up as a localization key (a text that is no key shows as it is);
    // composed texts are shown as they are. An empty cancel label hides the cancel button; a
    // missing one (nullopt) counts as non-empty. Absent actions leave their buttons without an
    // action; without a watch-video action the watch-video button is hidden.
    void ShowPopup(const PopupText& title, const PopupText& message, const PopupText& okButtonLabel,
                   const std::optional<std::string>& cancelButtonLabel, Action okCallback, Action cancelCallback,
                   Action watchAdCallback);
    // Its buttons take no presses from here until the next ShowPopup.
    void ClosePopup();
    // True while the backdrop image is enabled.
    bool open() const;

private:
    void rewire(const engine::Ref<engine::Button>& button, const Action& action);
    engine::UiImage* image() const;
    bool closing_ = false;
    mutable engine::Ref<engine::UiImage> _image;
};

}  // namespace ShredderGame
