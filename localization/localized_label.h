#pragma once
// Base of the components that keep the text label beside them in the current language. They
// refresh when they become active, at their first frame and on every language change while
// they are active: the subscription to LocalizationManager::OnLanguageChanged is held exactly
// while the component is active, so hidden labels refresh when they are shown again.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class LocalizedLabel : public engine::Component {
public:
    LocalizedLabel();

    void onEnable() override;
    void start() override;
    void onDisable() override;

    // Refreshes the label.
    virtual void LocalizeText() = 0;

protected:
    // The text label of this object; unset (logged) when the object has none.
    engine::Ref<engine::Text> label() const;

private:
    int languageListener_ = 0;
};
