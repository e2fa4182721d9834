#pragma once
// The star rating dialog, opened once after secondsOfPlay seconds in one level. It sits on the
// dialog's root, whose full-screen backdrop image tells whether the dialog is open. This is
// the dialog's frame (open, close, open state); the stars page and the feedback form hang
// below it in the scene.

#include "engine/core/component.h"
#include "engine/ui/ui_image.h"

namespace ShredderGame {

class RateUs : public engine::Component {
public:
    float secondsOfPlay = 60;

    // Present (integer 1) once the player has rated: the dialog is not offered again.
    static constexpr const char* kRateKey = "Rate";

    RateUs() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    // Opens the dialog on its stars page.
    void OpenStars();
    // Closes the dialog from the stars page.
    void CloseStars();
    // True while the backdrop image on the dialog's own object is enabled.
    bool open() const;

    int timesOpened() const { return timesOpened_; }

private:
    void setShown(bool shown);
    int timesOpened_ = 0;
};

}  // namespace ShredderGame
