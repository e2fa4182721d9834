#pragma once
// Shows `value` (a number in Western digits) on the text label beside it in the current
// language's digits. An empty value first takes the label's own text, so a number typed into
// the label in the scene becomes the value.

#include "localization/localized_label.h"

#include <string>

class LocalizedNumber : public LocalizedLabel {
public:
    std::string value;

    // Refreshes the label from `value`.
    void LocalizeText() override;
    // value = number, then LocalizeText().
    void UpdateValue(std::string number);
};
