#pragma once
// The consent screen in front of the game. The player accepts the terms once ("userAgreedGDPR"
// = 1); from then on the screen passes straight on to "Main" every time it is shown. The terms
// button opens the terms-of-service page, whose address is a setting of the build kept in the
// consent scene.

#include "engine/core/component.h"

#include <string>

namespace ShredderGame {

class GDPRCompliance : public engine::Component {
public:
    // The maker's terms-of-service page.
    std::string termsOfServiceUrl;

    static constexpr const char* kConsentKey = "userAgreedGDPR";
    static constexpr const char* kNextScene = "Main";

    GDPRCompliance() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;

    void acceptClicked();
    void termsAndServiceClicked();
};

}  // namespace ShredderGame
