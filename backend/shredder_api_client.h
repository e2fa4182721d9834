#pragma once
// The game's back-end client. It registers the device ("devices/init"), sends the rating
// dialog's feedback ("feed/submit") and the play statistics ("stats"). Every request is a POST
// whose JSON body is enciphered (the platform key for the registration, the device key
// otherwise) and form-encoded, with the device's identity in the enciphered "deviceid" header.
// Nothing waits for it: failures are logged and leave only the "ApiInit" flag and the unsent
// statistics in "Stats".
//
// The address and the two platform keys come from the launch configuration ("backend_url",
// "android_key", "ios_key"); `url` is the scene's address when the configuration has none.
// Keys are never logged.

#include "backend/api_models.h"
#include "engine/core/component.h"
#include "engine/platform/http_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ShredderGame {

class ShredderApiClient : public engine::Component {
public:
    // The client the shared operations use: the most recently created one.
    static inline engine::Ref<ShredderApiClient> instance;
    // The statistics being collected (play code appends to its lists).
    static inline ApiModels::Stats stats;

    std::string url;
    ApiModels::DeviceHeader idHeader;
    ApiModels::DeviceBody deviceBody;

    using Callback = std::function<void(bool)>;

    ShredderApiClient() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;

    // True when preference "ApiInit" holds 1.
    bool initialized() const;

    // Registers the device; the callback gets true when it now counts as registered.
    void InitializeDevice(Callback callback = {});
    // Sends a rating and comment (registering first when needed); the callback gets true when
    // the back end accepted them. It runs once, when the exchange ends.
    void SubmitFeedback(int rating, std::string message, Callback callback = {});
    // Sends `stats` (registering first when needed). A failure keeps it in "Stats"; an accepted
    // submission starts a new record with the answer's game id.
    void SubmitStats();

    static constexpr float kRequestTimeoutSeconds = 4;

private:
    enum class BodyKey { Platform, Device };

    // Sends one request; a request that cannot be made comes back failed at once.
    std::shared_ptr<const engine::HttpResponse> PostRequest(const std::string& endpoint, const std::string& body,
                                                            BodyKey key);
    std::string address(const std::string& endpoint) const;
    bool backEndConfigured() const;
    void logAnswer(const std::string& endpoint, const engine::HttpResponse& response) const;
    void sendStats();

    engine::Sequence registration(Callback callback);
    engine::Sequence feedbackExchange(ApiModels::FeedbackBody body, Callback callback);
    engine::Sequence statsExchange();

    bool statsUnderWay_ = false;
    bool statsAgain_ = false;
};

}  // namespace ShredderGame
