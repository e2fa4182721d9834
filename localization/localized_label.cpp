#include "localization/localized_label.h"

#include "localization/localization_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

#include <memory>

LocalizedLabel::LocalizedLabel() {
    wantsUpdate_ = false;
    wantsFixedUpdate_ = false;
    wantsLateUpdate_ = false;
}

void LocalizedLabel::onEnable() {
    // Held weakly: the event is shared by the whole game and outlives any label. A label that
    // was deactivated by an earlier listener of the same notification is not refreshed.
    std::weak_ptr<engine::Object> weak = weak_from_this();
    languageListener_ = LocalizationManager::OnLanguageChanged.addListener([weak] {
        auto object = weak.lock();
        if (!object) return;
        auto& self = static_cast<LocalizedLabel&>(*object);
        if (self.languageListener_ != 0) self.LocalizeText();
    });
    LocalizeText();
}

void LocalizedLabel::start() { LocalizeText(); }

void LocalizedLabel::onDisable() {
    LocalizationManager::OnLanguageChanged.removeListener(languageListener_);
    languageListener_ = 0;
}

engine::Ref<engine::Text> LocalizedLabel::label() const {
    auto text = getComponent<engine::Text>();
    if (!text) engine::log::warning(typeName() + " without a text label on " + gameObject().path());
    return text;
}
