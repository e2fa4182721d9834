/*
 * Fills one reusable dialog and drives its animator. ShowPopup writes the labels, replaces the
 * button actions, lays out the row and fires "Open"; ClosePopup fires "Close" and sets closing_,
 * the flag that the button listeners test before acting.
 */
#include "menu/popup.h"

#include "engine/core/scene_object.h"
#include "engine/ui/horizontal_layout_group.h"

namespace ShredderGame {

namespace {

void showText(const engine::Ref<LocalizedText>& label, const PopupText& text) {
    if (!label) return;
    label->key = text.key;
    label->composedText = text.composed;
    label->LocalizeText();
}

}  // namespace

// A press counts only while the dialog is not closing: the confirm that closed it (or a second
// tap during the close animation) acts once.
void Popup::rewire(const engine::Ref<engine::Button>& button, const Action& action) {
    if (!button) return;
    button->onClick.removeAllListeners();
    if (!action) return;
    button->onClick.addListener([dialog = self<Popup>(), action] {
        if (dialog && dialog->closing_) return;
        action();
    });
}

void Popup::ShowPopup(const PopupText& title, const PopupText& message, const PopupText& okButtonLabel,
                      const std::optional<std::string>& cancelButtonLabel, Action okCallback, Action cancelCallback,
                      Action watchAdCallback) {
    // Cleared first, so an action that closes this dialog and then shows the next one leaves the
    // new buttons working.
    closing_ = false;
    showText(titleText, title);
    showText(messageText, message);
    showText(okText, okButtonLabel);
    showText(cancelText, cancelButtonLabel.value_or(std::string()));

    rewire(okButton, okCallback);
    rewire(cancelButton, cancelCallback);

    // An empty label hides the button and widens the side padding from 20 to 100; nullopt shows
    // the button with blank text and keeps 20.
    const bool withCancel = !cancelButtonLabel || !cancelButtonLabel->empty();
    if (cancelButton) cancelButton->gameObject().setActive(withCancel);
    if (auto row = gameObject().getComponentInChildren<engine::HorizontalLayoutGroup>(true)) {
        row->padding.left = row->padding.right = withCancel ? kPaddingWithCancel : kPaddingWithoutCancel;
    }

    if (adButton) {
        adButton->gameObject().setActive(bool(watchAdCallback));
        if (watchAdCallback) rewire(adButton, watchAdCallback);
    }

    if (animator) animator->SetTrigger("Open");
}

void Popup::ClosePopup() {
    closing_ = true;
    if (animator) animator->SetTrigger("Close");
}

engine::UiImage* Popup::image() const {
    // Only a successful lookup is kept; while the image is absent, each call searches again.
    if (!_image) _image = getComponent<engine::UiImage>();
    return _image.get();
}

bool Popup::open() const {
    const engine::UiImage* backdrop = image();
    return backdrop && backdrop->enabled();
}

}  // namespace ShredderGame
