#pragma once
// A dropdown list: shows the chosen option in `captionText`; a click opens a scrolling list of
// every option (it fits any number of entries, e.g. 86 languages) above the rest of the UI,
// with a full-screen blocker behind it that closes it. Choosing an option sets `value`, fires
// onValueChanged with the index and closes the list. Setting the value from code fires the
// event too when the value changes (setValueWithoutNotify does not).

#include "engine/core/event.h"
#include "engine/core/record.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"

#include <string>
#include <vector>

namespace engine {

class Text;
class ScrollRect;
class TypeRegistry;
void registerUiTypes(TypeRegistry& registry);

struct OptionData {
    std::string text;
    Ref<Sprite> image;
    static constexpr auto fields() {
        return std::make_tuple(field("text", &OptionData::text), field("image", &OptionData::image));
    }
};

class Dropdown : public Selectable, public PointerClickHandler {
public:
    Ref<Text> captionText;
    std::vector<OptionData> options;
    Event<int> onValueChanged;
    // Look of the open list (canvas units and colours).
    float itemHeight = 40;
    float listHeight = 400;  // at most; shorter lists shrink to their items
    int itemFontSize = 0;    // 0: the caption's size
    Color listColor = Color::white();
    Color itemColor = Color::white();
    Color selectedItemColor{0.82f, 0.88f, 1.0f, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};
    Ref<Sprite> listSprite;

    int value() const { return value_; }
    void setValue(int value);
    void setValueWithoutNotify(int value);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    void Show();
    void Hide();
    bool isExpanded() const { return list_.isSet() && !list_->isDestroyed(); }
    // The open list's scroll view and its item objects (tests, scripted taps).
    Ref<SceneObject> listObject() const { return list_; }
    Ref<SceneObject> itemObject(int index) const;

    void start() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& event) override;

    // Called by the list's items.
    void choose(int index);

private:
    friend void registerUiTypes(TypeRegistry& registry);
    int clampedValue(int value) const;

    int value_ = 0;  // the "value" field
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
    Ref<SceneObject> content_;
};

}  // namespace engine
