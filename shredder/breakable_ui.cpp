#include "shredder/breakable_ui.h"

#include "engine/ui/text.h"
#include "localization/localized_text.h"

#include <algorithm>
#include <cctype>

namespace ShredderGame {

// A label with a localized-text component keeps "Lv" in the current language and the number
// after it; without one the label gets the plain text. The children of an object that is
// waking are not marked active yet, so the look-up includes inactive ones.
void BreakableUI::awake() {
    auto label = getComponentInChildren<engine::Text>(true);
    if (!label) return;
    const std::string number = std::to_string(int64_t(level) + 1);
    label->text = "Lv" + number;
    if (auto localized = label->getComponent<LocalizedText>()) {
        localized->key = "Lv";
        localized->extraText = number;
        localized->LocalizeText();
    }
}

std::string BreakableUI::objectCode() const {
    std::string code = gameObject().name();
    std::replace(code.begin(), code.end(), ' ', '-');
    const std::string clone = "(Clone)";
    for (size_t at = code.find(clone); at != std::string::npos; at = code.find(clone)) code.erase(at, clone.size());
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return code;
}

}  // namespace ShredderGame
