/*
 * Fills a TypeRegistry with UI component types, giving each a string name and binding further
 * strings to pointers to its data members (fields) and member functions (operations). The strings
 * are independent of the C++ names, so `UiImage` goes by "Image" and `Dropdown::value_` by
 * "value". A second template argument names a base type, whose own entry comes earlier and carries
 * the shared fields. Runtime state, such as the spring in PressFeedback or the velocity in
 * ScrollRect, gets no entry. The asset loaders come last and do not go through the registry.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/model_rect_fitter.h"
#include "engine/ui/press_feedback.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_render.h"

namespace engine {

// Each statement is one chain, so a field belongs to the type at its head. The compiler catches a
// member that was renamed or removed, but not a misspelt string.
void registerUiTypes(TypeRegistry& registry) {
    // offsetMin() and offsetMax() need no entry because they are computed from these five: size
    // delta 100, pivot 0.5 and anchored position 0 give -50 and 50 on each axis.
    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
    registry.add<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting);
    registry.add<CanvasScaler>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
    registry.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // Registered without fields, so the registry knows these two by name but binds nothing to set
    // on them.
    registry.add<RectMask2D>("RectMask2D");
    registry.add<CanvasRenderer>("CanvasRenderer");

    // `color` and `raycastTarget` are bound once here; Image and Text name Graphic as their base
    // and list only what they add.
    registry.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    registry.add<UiImage, Graphic>("Image")
        .field("sprite", &UiImage::sprite)
        .field("type", &UiImage::type)
        .field("fillCenter", &UiImage::fillCenter)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
    // Text::currentLayout() compares these values with those of its last layout, so a direct write
    // is noticed at the next call without a setter. `minFontScale` counts only while `shrinkToFit`
    // is on: font size 20 with scale 0.5 gives a minimum of 10.
    registry.add<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .field("language", &Text::language)
        .field("shrinkToFit", &Text::shrinkToFit)
        .field("minFontScale", &Text::minFontScale);

    // `follow` is scaled by frame time and capped at 1: a first pressed frame of 1/60 s takes the
    // scale from 1 to 0.972 (0.35 of the way to 0.92), while one of 1/20 s reaches 0.92 at once.
    // Triggering a shake or bounce whose time is 0 does nothing, because update() divides by that
    // time only while some is left.
    registry.add<PressFeedback>("PressFeedback")
        .field("pressedScale", &PressFeedback::pressedScale)
        .field("follow", &PressFeedback::follow)
        .field("shakeTime", &PressFeedback::shakeTime)
        .field("shakeDegrees", &PressFeedback::shakeDegrees)
        .field("bounceTime", &PressFeedback::bounceTime)
        .field("bounceScale", &PressFeedback::bounceScale)
        .field("bounceDegrees", &PressFeedback::bounceDegrees)
        .field("onRefused", &PressFeedback::onRefused)
        .operation("Shake", &PressFeedback::Shake)
        .operation("Bounce", &PressFeedback::Bounce);

    // `interactable` is the control's own flag only; isInteractable() can still be false while it
    // is true, because of a canvas group above.
    registry.add<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("colorMultiplier", &Selectable::colorMultiplier)
        .field("fadeDuration", &Selectable::fadeDuration);
    registry.add<Button, Selectable>("Button").field("onClick", &Button::onClick).operation("Press", &Button::Press);
    // "value" is bound straight to the member `value_`, so a write to it does not run setValue();
    // the operation "SetValue" does.
    registry.add<Dropdown, Selectable>("Dropdown")
        .field("captionText", &Dropdown::captionText)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("listHeight", &Dropdown::listHeight)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("selectedItemColor", &Dropdown::selectedItemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .field("listSprite", &Dropdown::listSprite)
        .operation("Show", &Dropdown::Show)
        .operation("Hide", &Dropdown::Hide)
        .operation("RefreshShownValue", &Dropdown::RefreshShownValue)
        .operation("SetValue", &Dropdown::setValue);
    // As with the dropdown, "text" reaches the member `text_` itself. The tint colours and
    // `interactable` are left to the Selectable entry.
    registry.add<InputField, Selectable>("InputField")
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("text", &InputField::text_)
        .field("characterLimit", &InputField::characterLimit)
        .field("caretBlinkRate", &InputField::caretBlinkRate)
        .field("caretWidth", &InputField::caretWidth)
        .field("caretColor", &InputField::caretColor)
        .field("readOnly", &InputField::readOnly)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .operation("ActivateInputField", &InputField::ActivateInputField)
        .operation("DeactivateInputField", &InputField::DeactivateInputField);
    // `movementType` is an enum with the fixed values 0, 1 and 2; renumbering it would change the
    // meaning of any number already saved as data.
    registry.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("onValueChanged", &ScrollRect::onValueChanged);
    // `padding` and `spacing` are listed both here and for the grid because neither statement
    // names a common base.
    registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .field("padding", &HorizontalLayoutGroup::padding)
        .field("spacing", &HorizontalLayoutGroup::spacing)
        .field("childAlignment", &HorizontalLayoutGroup::childAlignment)
        .field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
    registry.add<GridLayoutGroup>("GridLayoutGroup")
        .field("padding", &GridLayoutGroup::padding)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("maxColumns", &GridLayoutGroup::maxColumns)
        .field("fitHeight", &GridLayoutGroup::fitHeight);
    registry.add<ModelRectFitter>("ModelRectFitter")
        .field("area", &ModelRectFitter::area)
        .field("padding", &ModelRectFitter::padding)
        .field("keepClearOf", &ModelRectFitter::keepClearOf)
        .field("fill", &ModelRectFitter::fill);
    registry.add<ContentSizeFitter>("ContentSizeFitter")
        .field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
    registry.add<EventSystem>("EventSystem").field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .operation("SetTrigger", &Animator::SetTrigger)
        .operation("ResetTrigger", &Animator::ResetTrigger)
        .operation("Play", &Animator::Play);

    // Neither call takes the registry: the sprite loader is handed to AssetLibrary by a static
    // call. It has to be in place before the first sprite is loaded by path.
    registerAnimationLoaders();
    registerSpriteLoader();
}

}  // namespace engine
