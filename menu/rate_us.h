#pragma once
// The star rating dialog, opened once after secondsOfPlay seconds in one level. It sits on the
// dialog's root (RateUsPopUp), whose full-screen backdrop image tells whether it is open. Five
// stars send the player to the store page of the build's store; fewer open the comment form,
// whose text goes to the back end with the star count. "Rate" is written once the player has
// rated in the store or the back end has accepted the feedback; then the dialog never comes
// back. The animator's triggers ("OpenStars", "CloseStars", "OpenComment", "CloseComment")
// show the pages.

#include "engine/core/component.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_image.h"

#include <string>
#include <vector>

namespace ShredderGame {

class RateUs : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    // The lit-star images, first star first; the star buttons are siblings in the same order.
    std::vector<engine::Ref<engine::SceneObject>> stars;
    engine::Ref<engine::Button> starSubmitButton;
    engine::Ref<engine::InputField> messageField;
    float secondsOfPlay = 60;
    engine::Ref<engine::SceneObject> RateUsPopUp;
    engine::Ref<engine::SceneObject> StarsPopUp;
    // Store settings of the build.
    std::string googleplayBundleId;
    std::string amazonAsinId;
    std::string iosAppId;
    std::string appStoreHost = "itunes.apple.com";
    // Opened for any other store.
    std::string webPageUrl;
    int starCount = 0;

    // Present (integer 1) once the player has rated: the dialog is not offered again.
    static constexpr const char* kRateKey = "Rate";

    RateUs() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Opens the dialog on its stars page, no star lit.
    void OpenStars();
    // Bound to each star button: lights the pressed star and those before it.
    void StarRate();
    // Bound to the stars page's submit button.
    void SubmitStars();
    void CloseStars();
    void GoToComment();
    // Bound to the comment form's send button: closes the form and sends the feedback.
    void SubmitComment();
    void CloseComment();

    // True while the backdrop image on the dialog's own object is enabled.
    bool open() const;
    // The store page of the build's store (preference "store").
    std::string internalAppLink() const;

    int timesOpened() const { return timesOpened_; }

private:
    void setShown(bool shown);
    void trigger(const char* name);
    void lightStars(int count);
    int timesOpened_ = 0;
};

}  // namespace ShredderGame
