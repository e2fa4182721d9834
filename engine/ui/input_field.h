#pragma once
// A single-line text input. A click focuses it; while focused it takes typed text and the
// editing keys (Backspace, Delete, Left, Right, Home, End) from the input service, shows a
// blinking caret, and Return or selecting something else ends editing (onEndEdit). The
// placeholder shows while the text is empty. `characterLimit` counts characters (0: none).

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

#include <string>

namespace engine {

class Text;
class TypeRegistry;
void registerUiTypes(TypeRegistry& registry);

class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 2;
    Color caretColor{0.196f, 0.196f, 0.196f, 1};
    bool readOnly = false;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret index in characters (codepoints).
    int caretPosition() const { return caret_; }
    // Caret position in the text component's local space (its x), for drawing and tests.
    float caretX();

    void start() override;
    void update() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& event) override;
    void onDeselect() override;

private:
    friend void registerUiTypes(TypeRegistry& registry);
    void applyText(std::u32string text, bool notify);
    void refreshShown();
    void updateCaret();

    std::string text_;  // the "text" field
    bool focused_ = false;
    int caret_ = 0;
    double focusTime_ = 0;
    Ref<SceneObject> caretObject_;
};

}  // namespace engine
