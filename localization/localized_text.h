#pragma once
// Shows the translation of `key` followed by `extraText` on the text label beside it; while
// `key` is empty it shows `composedText`, a text already composed in the current language from
// looked-up pieces (a number inside a sentence), as it stands. In
// Arabic the label's rows stack upward (line spacing -1), to go with the shaper's
// last-line-first output, unless `dontFlipLine` is set; other languages get spacing 1. The
// label's font hint follows the language, so Han characters take their Chinese, Japanese or
// Korean forms.

#include "localization/localized_label.h"

#include <string>

class LocalizedText : public LocalizedLabel {
public:
    std::string key;
    std::string extraText;
    std::string composedText;
    bool dontFlipLine = false;

    // Refreshes the label from `key`; nothing happens while no localization manager exists.
    void LocalizeText() override;
};
