/*
 * Registers the device and sends feedback and statistics, each as a sequence on the same path:
 * PostRequest enciphers and posts, the sequence waits for the response, logAnswer records it, and
 * then preferences, callbacks or a follow-up are handled. Feedback and statistics go through
 * registration first while the "ApiInit" preference is not 1. The static statistics record is
 * shared with play code and may change during a wait, so an exchange keeps its own copy of what it
 * sent. awake has to run before the first request, since it fills in the address and device
 * identity.
 */
#include "backend/shredder_api_client.h"

#include "backend/play_statistics.h"
#include "backend/request_encoding.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "foundation/device_key.h"
#include "foundation/velmora_aes.h"

namespace ShredderGame {

namespace {

using ApiModels::Stats;

// Without a DeviceInfo service this is false, so every case other than a known Android device
// takes the iOS key and header.
bool onAndroid(engine::Engine& engine) {
    auto* device = engine.service<engine::DeviceInfo>();
    return device && device->platform() == engine::PlatformKind::Android;
}

// The key of the registration body and of the "deviceid" header on this platform.
const std::optional<std::string>* platformKey(engine::Engine& engine) {
    // The result has three ways of holding no key: a null pointer without a configuration service,
    // an unset optional, and an empty string. PostRequest tests for them in that order. The
    // pointer refers into the service's own configuration, so the caller does not own it.
    auto* config = engine.service<engine::LaunchConfig>();
    if (!config) return nullptr;
    return onAndroid(engine) ? &config->androidKey : &config->iosKey;
}

// The response is already marked done and failed, so a sequence handles a request that was never
// sent just as it handles a network failure.
std::shared_ptr<const engine::HttpResponse> failedAtOnce(std::string why) {
    auto response = std::make_shared<engine::HttpResponse>();
    response->done = true;
    response->isNetworkError = true;
    response->error = std::move(why);
    return response;
}

// An answer's text, deciphered under the device key with its pad bytes still at the end.
CipherResult decryptAnswer(const engine::Engine& engine, const std::string& body) {
    // A missing key is passed on as the result, so callers check one CipherResult for both steps.
    CipherResult key = DeviceKey(engine);
    return key.ok() ? VelmoraAES::AesDecrypt(body, key.text) : key;
}

// The game id of an answer to "stats"; empty with `error` saying why when it has none.
std::string answeredGameId(const engine::Engine& engine, const engine::HttpResponse& response, std::string& error) {
    CipherResult plain = decryptAnswer(engine, response.body);
    Stats::StatResponse answer;
    // A result that is neither ok nor failed is an empty one, hence the two wordings. Each branch
    // sets the error, so an empty return comes with a reason.
    if (!plain.ok()) error = "unreadable answer (" + (plain.failed() ? plain.error : "empty") + ")";
    else if (!readAnswer(plain.text, answer, error)) error = "unreadable answer (" + error + ")";
    else if (answer.data.game_id.empty()) error = "the answer has no data.game_id";
    else return answer.data.game_id;
    return {};
}

std::string applicationVersion(engine::Engine& engine) {
    if (auto* device = engine.service<engine::DeviceInfo>()) return device->applicationVersion();
    return engine::applicationVersionOfBuild();
}

}  // namespace

void ShredderApiClient::awake() {
    instance = self<ShredderApiClient>();
    // A configured address overrides the scene's even when it is empty, which turns the back end
    // off.
    if (auto* config = engine().service<engine::LaunchConfig>(); config && config->backendUrl)
        url = *config->backendUrl;
    if (auto* device = engine().service<engine::DeviceInfo>()) {
        idHeader.device_id = device->uniqueIdentifier();
        deviceBody.device_name = device->model();
    }
    // Comes after the identity has been filled in, because the registration sends the device body
    // and the enciphered device header.
    if (!initialized()) InitializeDevice();

    auto* prefs = engine().service<engine::PreferenceStore>();
    if (prefs && prefs->hasKey("Stats")) {
        std::string error;
        Stats saved;
        if (engine::fromJson(prefs->getString("Stats"), saved, &error)) {
            // The saved record becomes the shared one before the submission, which reads it from
            // there. The preference itself stays until an exchange is accepted, so quitting before
            // that loses nothing of it.
            stats = std::move(saved);
            SubmitStats();
            return;
        }
        engine::log::warning("Preference \"Stats\": " + error + "; the unsent statistics are dropped");
    }
    stats = newStats(engine());
}

bool ShredderApiClient::initialized() const {
    auto* prefs = engine().service<engine::PreferenceStore>();
    return prefs && prefs->getInt("ApiInit", 0) == 1;
}

void ShredderApiClient::InitializeDevice(Callback callback) { startSequence(registration(std::move(callback))); }

void ShredderApiClient::SubmitFeedback(int rating, std::string message, Callback callback) {
    ApiModels::FeedbackBody body;
    body.rating = std::to_string(rating);
    body.msg = std::move(message);
    body.app_version = applicationVersion(engine());
    if (initialized()) {
        startSequence(feedbackExchange(std::move(body), std::move(callback)));
        return;
    }
    // This function returns before the registration ends, so the lambda owns copies of the body
    // and callback, and it tests the client in case that is gone by then. Either the feedback
    // exchange takes over the callback or it gets false here.
    Callback afterRegistration = [client = self<ShredderApiClient>(), body, callback](bool registered) {
        if (registered && client) client->startSequence(client->feedbackExchange(body, callback));
        else if (callback) callback(false);
    };
    InitializeDevice(std::move(afterRegistration));
}

void ShredderApiClient::SubmitStats() {
    if (initialized()) {
        sendStats();
        return;
    }
    Callback afterRegistration = [client = self<ShredderApiClient>()](bool registered) {
        if (registered && client) client->sendStats();
    };
    InitializeDevice(std::move(afterRegistration));
}

// One statistics exchange at a time: a submission while one is under way goes out after it,
// with what the accepted one did not carry, so no entry reaches the back end twice.
void ShredderApiClient::sendStats() {
    // A flag, not a counter: three submissions during one exchange lead to a single follow-up,
    // which carries everything added by then.
    if (statsUnderWay_) {
        statsAgain_ = true;
        return;
    }
    startSequence(statsExchange());
}

// The sequences take their parameters by value because a coroutine keeps those in its own frame; a
// reference could dangle once the caller has returned and the wait is still on.
engine::Sequence ShredderApiClient::registration(Callback callback) {
    auto response = PostRequest("devices/init", wireJson(deviceBody), BodyKey::Platform);
    co_await engine::waitForResponse(response);
    logAnswer("devices/init", *response);
    const bool registered = response->succeeded();
    // A failed attempt also clears an earlier 1, so the next submission registers again.
    if (auto* prefs = engine().service<engine::PreferenceStore>()) prefs->setInt("ApiInit", registered ? 1 : 0);
    // Reads the flag back instead of passing on the response. Without a preference store it is
    // therefore false even after an accepted registration, and the feedback or statistics waiting
    // on it are not sent.
    if (callback) callback(initialized());
}

engine::Sequence ShredderApiClient::feedbackExchange(ApiModels::FeedbackBody body, Callback callback) {
    auto response = PostRequest("feed/submit", wireJson(body), BodyKey::Device);
    co_await engine::waitForResponse(response);
    logAnswer("feed/submit", *response);
    if (callback) callback(response->succeeded());
}

engine::Sequence ShredderApiClient::statsExchange() {
    statsUnderWay_ = true;
    // Play may append to the shared record during the wait. This copy is what the back end
    // receives and what is later subtracted.
    Stats sent = stats;
    auto response = PostRequest("stats", wireJson(sent), BodyKey::Device);
    co_await engine::waitForResponse(response);
    // Cleared before any follow-up starts; otherwise sendStats below would take this finished
    // exchange for a running one and merely set the flag again.
    statsUnderWay_ = false;
    logAnswer("stats", *response);
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (!response->succeeded()) {
        statsAgain_ = false;  // everything waits in "Stats" for the next submission
        // Saves the current record, not the copy that went out, so entries added during the wait
        // are kept as well.
        if (prefs) prefs->setString("Stats", wireJson(stats));
        co_return;
    }

    // Accepted: the entries are stored on the back end even when its answer cannot be read,
    // so they are not sent again; the game id then stays the one the record had.
    std::string error;
    std::string gameId = answeredGameId(engine(), *response, error);
    if (gameId.empty()) {
        engine::log::warning("Back end \"stats\": " + error + "; the game id is kept");
        gameId = sent.game_id;
    }
    // If two levels were sent and a third was added meanwhile, the new record holds only the
    // third.
    stats = statsAfterAcceptance(engine(), stats, sent, std::move(gameId));
    // The copy saved by an earlier failure has to go, or the next awake would submit accepted
    // entries again.
    if (prefs) prefs->deleteKey("Stats");
    if (statsAgain_) {
        // Reset before the follow-up, so a submission made while that one runs is noted afresh.
        // With nothing left to send, no follow-up goes out.
        statsAgain_ = false;
        if (!stats.level_stat.empty() || !stats.object_stat.empty()) sendStats();
    }
}

bool ShredderApiClient::backEndConfigured() const {
    return !url.empty() && engine().service<engine::HttpClient>() != nullptr;
}

std::string ShredderApiClient::address(const std::string& endpoint) const { return endpointAddress(url, endpoint); }

std::shared_ptr<const engine::HttpResponse> ShredderApiClient::PostRequest(const std::string& endpoint,
                                                                          const std::string& body, BodyKey key) {
    // This may be null; backEndConfigured looks the service up too, and its early return keeps a
    // null client from reaching the post.
    auto* http = engine().service<engine::HttpClient>();
    const std::string target = address(endpoint);
    if (!backEndConfigured()) {
        engine::log::info("Back end off (no address configured): \"" + endpoint + "\" is not sent");
        return failedAtOnce("no back-end address configured");
    }
    if (target.empty()) return failedAtOnce("the back-end address \"" + url + "\" is not an absolute address");
    // The platform key is required for every request, even one whose body uses the device key,
    // because the identity header is enciphered with it.
    const std::optional<std::string>* platform = platformKey(engine());
    if (!platform || !*platform || (*platform)->empty())
        return failedAtOnce(std::string("no ") + (onAndroid(engine()) ? "android_key" : "ios_key") + " configured");

    CipherResult bodyKey = key == BodyKey::Platform ? CipherResult::of(**platform) : DeviceKey(engine());
    // A body key that is not ok stands in for the cipher result, so its error reaches the same
    // check as a failed encryption.
    CipherResult cipher = bodyKey.ok() ? VelmoraAES::AesEncrypt(body, bodyKey.text) : bodyKey;
    CipherResult header = VelmoraAES::AesEncrypt(wireJson(idHeader), **platform);
    if (cipher.failed() || header.failed())
        return failedAtOnce("the request could not be enciphered: " + (cipher.failed() ? cipher.error : header.error));
    engine::log::debug(engine::format("\nBody:\n\t{0}\nEncrypted Body:\n\t{1}", body, cipher.text));

    engine::HttpHeaders headers = {{"User-Agent", onAndroid(engine()) ? "Android" : "IOS"}, {"deviceid", header.text}};
    return http->post(target, formEncode(cipher.text), "application/json", std::move(headers),
                      kRequestTimeoutSeconds);
}

void ShredderApiClient::logAnswer(const std::string& endpoint, const engine::HttpResponse& response) const {
    // Deciphered here for the log alone; a failure shows up as a note in parentheses and does not
    // change how the request counts.
    CipherResult plain = decryptAnswer(engine(), response.body);
    const std::string decrypted = plain.failed() ? "(" + plain.error + ")" : plain.text;
    engine::log::debug(engine::format("\nResponse:\n\t{0}\nDecrypted Response:\n\t{1}", response.body, decrypted));
    // Without an address the back end is off, which is no failure worth an error line.
    if (!response.succeeded() && backEndConfigured()) {
        // The resolved address is empty when the configured one is not absolute; the raw setting
        // is logged then, so the line still shows what was tried.
        const std::string target = address(endpoint);
        engine::log::error(
            engine::format("\nRequest failed:\n\t{0}\nError:\n\t{1}", target.empty() ? url : target, response.error));
    }
}

}  // namespace ShredderGame
