/*
 * Keeps a clamped index into a list of options and builds the popup for choosing one anew each
 * time it opens. Show puts a blocker under the root canvas and a scrolling list under the dropdown
 * itself; Hide destroys both. A click on an entry comes back through choose, a click on the
 * blocker through Hide. Whether the dropdown is open is not a separate flag but follows from the
 * list reference, which Show sets last and Hide resets.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

#include <algorithm>

namespace engine {

namespace {

// The open list draws above everything; its blocker right below it.
constexpr int kListSortingOrder = 30000;

// One entry of the open list. It takes the press itself (not the dropdown it sits in), so a
// release over it clicks it.
class DropdownItem : public Component, public PointerDownHandler, public PointerClickHandler {
public:
    DropdownItem() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    Ref<Dropdown> owner;
    int index = 0;
    void onPointerDown(PointerEventData&) override {}
    void onPointerClick(PointerEventData&) override {
        if (owner) owner->choose(index);
    }
};

// Catches every press outside the open list and closes it.
class DropdownBlocker : public Component, public PointerClickHandler {
public:
    DropdownBlocker() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    Ref<Dropdown> owner;
    void onPointerClick(PointerEventData&) override {
        if (owner) owner->Hide();
    }
};

Ref<RectTransform> makeRect(Engine& engine, const std::string& name, Transform& parent, Vector2 anchorMin,
                            Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    auto object = engine.createObject(name, &parent);
    object->setLayer(parent.gameObject().layer());
    auto rt = object->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = sizeDelta;
    return rt;
}

Ref<Canvas> addSortingCanvas(SceneObject& object, int order) {
    auto canvas = object.addComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    return canvas;
}

}  // namespace

// The empty case needs its own answer, because std::clamp with an upper bound of -1 below its
// lower bound of 0 is undefined.
int Dropdown::clampedValue(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// Compares after clamping: with 3 options and a value of 2, setValue(9) becomes 2 and neither
// refreshes nor fires. The event goes out last, so listeners see the new value and caption.
void Dropdown::setValue(int v) {
    v = clampedValue(v);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.invoke(value_);
}

// Refreshes even when the index is unchanged, so the caption also picks up an edited option text.
void Dropdown::setValueWithoutNotify(int v) {
    value_ = clampedValue(v);
    RefreshShownValue();
}

// Clamps once more because `options` is public and may have shrunk since the value was set; value_
// itself is not corrected here.
void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(clampedValue(value_))].text;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

// Goes back to index 0 without firing onValueChanged, even if another option was chosen.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::start() { RefreshShownValue(); }

// The blocker hangs under the root canvas, not under the dropdown, so it would stay and keep
// catching clicks if it were not removed here.
void Dropdown::onDisable() {
    Selectable::onDisable();
    Hide();
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

// Relies on the content having just the items as children, created in option order. Gives an empty
// reference while closed or for an index out of range.
Ref<SceneObject> Dropdown::itemObject(int index) const {
    if (!content_ || index < 0 || index >= static_cast<int>(content_->children().size())) return {};
    return content_->children()[static_cast<size_t>(index)]->self();
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled() || options.empty()) return;
    auto ownRect = getComponent<RectTransform>();
    Canvas* root = rootCanvasOf(gameObject());
    if (!ownRect || !root) return;
    Engine& e = engine();

    // Behind the list: a see-through blocker over the whole canvas.
    auto blocker = makeRect(e, "Blocker", root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    addSortingCanvas(blocker->gameObject(), kListSortingOrder - 1);
    // Invisible but needed: the hit test finds graphics only, so without an image the blocker
    // would catch no clicks.
    blocker->gameObject().addComponent<UiImage>()->color = Color::clear();
    blocker->gameObject().addComponent<DropdownBlocker>()->owner = self<Dropdown>();
    blocker_ = blocker->gameObjectRef();

    // The list below the dropdown, or above it when there is more room there.
    const float height = std::min(listHeight, itemHeight * static_cast<float>(options.size()) + 4);
    Vector2 corners[4];
    canvasCorners(*ownRect, *root, corners);
    const Vector2 canvasSize = root->size();
    // Canvas coordinates have their origin in the centre. On a canvas 1080 high, a bottom edge at
    // -400 leaves 140 below and a top edge at -360 leaves 900 above, so a list 244 high opens
    // upwards.
    const float roomBelow = corners[0].y + canvasSize.y * 0.5f;
    const float roomAbove = canvasSize.y * 0.5f - corners[1].y;
    // When the list fits on neither side, the roomier one wins, and a tie goes below.
    const bool below = roomBelow >= height || roomBelow >= roomAbove;
    // Stretches to the dropdown's width. Below, the list's top edge is pinned to the dropdown's
    // bottom edge; above, its bottom edge to the dropdown's top edge.
    auto list = makeRect(e, "Dropdown List", transform(), below ? Vector2{0, 0} : Vector2{0, 1},
                         below ? Vector2{1, 0} : Vector2{1, 1}, below ? Vector2{0.5f, 1} : Vector2{0.5f, 0}, {0, 0},
                         {0, height});
    SceneObject& listObject = list->gameObject();
    addSortingCanvas(listObject, kListSortingOrder);
    auto background = listObject.addComponent<UiImage>();
    background->color = listColor;
    if (listSprite) {
        background->sprite = listSprite;
        background->type = ImageType::Sliced;
    }
    auto scroll = listObject.addComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;

    // 4 units smaller than the list and shifted by 2, which leaves a border of 2 all round. The
    // list's height and the view height below both count on these 4 units.
    auto viewport = makeRect(e, "Viewport", list->transform(), {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-4, -4});
    viewport->anchoredPosition = {2, -2};
    viewport->gameObject().addComponent<RectMask2D>();
    auto content = makeRect(e, "Content", viewport->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                            {0, itemHeight * static_cast<float>(options.size())});
    scroll->viewport = viewport;
    scroll->content = content;
    content_ = content->gameObjectRef();

    const int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 20);
    for (size_t i = 0; i < options.size(); ++i) {
        // Items are placed by hand from the top down: with a height of 40, item 3 sits at y -120.
        auto item = makeRect(e, "Item " + std::to_string(i) + ": " + options[i].text, content->transform(), {0, 1},
                             {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
        auto itemBackground = item->gameObject().addComponent<UiImage>();
        itemBackground->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        auto handler = item->gameObject().addComponent<DropdownItem>();
        handler->owner = self<Dropdown>();
        handler->index = static_cast<int>(i);
        auto label = makeRect(e, "Item Label", item->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, 0});
        auto text = label->gameObject().addComponent<Text>();
        text->text = options[i].text;
        text->fontSize = fontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        text->raycastTarget = false;
    }
    // Open with the chosen entry in view.
    const float viewHeight = height - 4;
    // Scrolls so that the chosen entry is centred, within the scrollable range. With 20 entries of
    // 40, a view of 396 and value 10, the offset is 400 - 178 = 222, under the limit of 404. A
    // list that fits entirely has a limit of 0.
    const float contentHeight = itemHeight * static_cast<float>(options.size());
    const float wanted = itemHeight * static_cast<float>(value_) - (viewHeight - itemHeight) * 0.5f;
    content->anchoredPosition.y = std::clamp(wanted, 0.0f, std::max(0.0f, contentHeight - viewHeight));
    list_ = list->gameObjectRef();
}

// Works on a closed dropdown too, since unset parts are skipped; onDisable calls it without
// checking.
void Dropdown::Hide() {
    for (Ref<SceneObject>* part : {&list_, &blocker_}) {
        if (*part) {
            (*part)->setActive(false);
            engine().destroy(*part);
        }
        part->reset();
    }
    content_.reset();
}

// Closes first, so listeners of onValueChanged find the dropdown already collapsed. Picking the
// current entry just closes the list, as setValue ignores an unchanged index.
void Dropdown::choose(int index) {
    Hide();
    setValue(index);
}

}  // namespace engine
