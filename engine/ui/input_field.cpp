/*
 * Edits a single line of text from the keyboard while focused and draws a blinking caret over the
 * label. The text is kept as UTF-8, but caret_ counts code points, so an edit converts to UTF-32,
 * changes the text there and hands it to applyText, which limits, stores and announces it. Focus
 * is tied to the event system's selection: activating the field selects it, and losing the
 * selection deactivates it.
 */
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/text/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Removes control characters without putting a space in their place, so a line break between two
// words joins them.
std::u32string singleLine(std::u32string text) {
    std::erase_if(text, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t' || c < 0x20; });
    return text;
}
}  // namespace

void InputField::setText(const std::string& text) { applyText(singleLine(utf8ToUtf32(text)), true); }

void InputField::setTextWithoutNotify(const std::string& text) { applyText(singleLine(utf8ToUtf32(text)), false); }

void InputField::applyText(std::u32string text, bool notify) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) text.resize(static_cast<size_t>(characterLimit));
    std::string encoded = utf32ToUtf8(text);
    caret_ = std::clamp(caret_, 0, static_cast<int>(text.size()));
    // Compares after the limit is applied: with a limit of 3 and "abc" stored, setting "abcd"
    // changes nothing and fires no event.
    if (encoded == text_) return refreshShown();
    text_ = std::move(encoded);
    refreshShown();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::refreshShown() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::start() {
    caret_ = static_cast<int>(utf8ToUtf32(text_).size());
    refreshShown();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !isInteractable()) return;
    // Set before the selection changes, so a nested call from a selection handler returns at once.
    // Selecting this object also deselects the previous one, which ends the edit of another
    // focused field.
    focused_ = true;
    focusTime_ = engine().time().unscaledTime();
    caret_ = static_cast<int>(utf8ToUtf32(text_).size());
    if (auto* events = EventSystem::current(engine()); events && events->currentSelectedGameObject().get() != object())
        events->setSelectedGameObject(gameObjectRef());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit fires, so a listener that deactivates the field again does not
    // trigger a second event.
    focused_ = false;
    if (caretObject_) engine().destroy(caretObject_);
    caretObject_.reset();
    onEndEdit.invoke(text_);
}

void InputField::onPointerClick(PointerEventData&) {
    if (isInteractable()) ActivateInputField();
}

void InputField::onDeselect() { DeactivateInputField(); }

void InputField::onDisable() {
    Selectable::onDisable();
    DeactivateInputField();
}

void InputField::update() {
    Selectable::update();
    if (!focused_) return;
    Input* input = Input::of(engine());
    if (input && !readOnly) {
        std::u32string text = utf8ToUtf32(text_);
        std::u32string typed = singleLine(utf8ToUtf32(input->inputString()));
        bool changed = false;
        auto press = [&](Key key) { return input->getKeyDown(key); };
        // Deletions and caret moves come before typed characters, so in a frame with both,
        // Backspace removes old text and not what was just typed.
        if (press(Key::Backspace) && caret_ > 0) {
            text.erase(static_cast<size_t>(caret_ - 1), 1);
            --caret_;
            changed = true;
        }
        if (press(Key::Delete) && caret_ < static_cast<int>(text.size())) {
            text.erase(static_cast<size_t>(caret_), 1);
            changed = true;
        }
        if (press(Key::Left)) caret_ = std::max(0, caret_ - 1);
        if (press(Key::Right)) caret_ = std::min(static_cast<int>(text.size()), caret_ + 1);
        if (press(Key::Home)) caret_ = 0;
        if (press(Key::End)) caret_ = static_cast<int>(text.size());
        if (!typed.empty()) {
            // Cuts the input to the room left: with a limit of 5 and 3 characters present, 4 typed
            // ones become 2. Left to applyText, the cut would fall on the end of the text instead
            // of on the new characters. The inner max keeps a text already over the limit from
            // giving a negative count.
            if (characterLimit > 0)
                typed.resize(std::min(typed.size(), static_cast<size_t>(std::max(0, characterLimit - static_cast<int>(text.size())))));
            text.insert(static_cast<size_t>(caret_), typed);
            caret_ += static_cast<int>(typed.size());
            changed = changed || !typed.empty();
        }
        // Edits restart the blink; moving the caret alone does not.
        if (changed) {
            focusTime_ = engine().time().unscaledTime();
            applyText(std::move(text), true);
        }
        // Handled after the edit is applied, so onEndEdit gets characters typed in the same frame.
        if (press(Key::Return)) {
            if (auto* events = EventSystem::current(engine()); events && events->currentSelectedGameObject().get() == object())
                events->setSelectedGameObject({});
            // Does nothing if clearing the selection has already ended the edit through
            // onDeselect; needed when the field was not the selected object.
            DeactivateInputField();
            // Going on to updateCaret would create a new caret for a field that has just lost
            // focus.
            return;
        }
    }
    updateCaret();
}

float InputField::caretX() {
    if (!textComponent) return 0;
    RectTransform* rt = textComponent->rectTransform();
    if (!rt) return 0;
    TextSettings settings;
    settings.fontSize = static_cast<float>(textComponent->fontSize);
    settings.language = textComponent->language;
    TextEngine& text = textEngine(engine());
    std::u32string all = utf8ToUtf32(text_);
    const float full = text.measureWidth(text_, settings);
    const float before = text.measureWidth(utf32ToUtf8(all.substr(0, static_cast<size_t>(caret_))), settings);
    const Rect r = rt->rect();
    // The remainder is the horizontal alignment. Centred on 0 with a text 60 wide and 20 of it
    // before the caret, the caret lands at -30 + 20 = -10.
    switch (static_cast<int>(textComponent->alignment) % 3) {
        case 1: return r.center().x - full * 0.5f + before;
        case 2: return r.xMax() - full + before;
        default: return r.x + before;
    }
}

void InputField::updateCaret() {
    if (!textComponent) return;
    // The caret is made on the first update after focusing, since deactivating destroys it.
    if (!caretObject_) {
        auto caret = engine().createObject("Caret", &textComponent->transform());
        auto rt = caret->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0, 0.5f};
        auto image = caret->addComponent<UiImage>();
        image->raycastTarget = false;
        caretObject_ = caret;
    }
    auto rt = caretObject_->getComponent<RectTransform>();
    auto image = caretObject_->getComponent<UiImage>();
    const Rect r = textComponent->rectTransform()->rect();
    // The caret is anchored to the label's centre, while caretX is in the label's own space, hence
    // the subtraction.
    rt->anchoredPosition = {caretX() - r.center().x, 0};
    rt->sizeDelta = {caretWidth, textComponent->fontSize * 1.2f};
    image->color = caretColor;
    // Visible for the first half of each blink period, and always right after typing.
    const double since = engine().time().unscaledTime() - focusTime_;
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    // A rate of 2 gives a period of 0.5 s with the caret shown for the first 0.25 s; a rate of 0
    // or less keeps it on.
    image->setEnabled(period <= 0 || std::fmod(since, period) < period * 0.5);
}

}  // namespace engine
