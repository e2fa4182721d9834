/*
 * Provides the handler lists for rewarded videos, the strict parser for ad identifiers, and a
 * scripted network that plays out video outcomes by counting frames. The scripted network moves
 * from loading to loaded or failed, then on show() to showing and back to idle. load() and show()
 * only start a phase; beginFrame() counts it down and ends it. The end of a show reaches the
 * handlers through finishShow(), the reward first and the close after it.
 */
#include "engine/platform/rewarded_video.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

int RewardedVideo::addRewardedHandler(RewardedHandler handler) {
    // Both handler lists draw ids from the same counter, so an id belongs to one list only and
    // removeHandler() can search both.
    rewarded_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

int RewardedVideo::addClosedHandler(ClosedHandler handler) {
    closed_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void RewardedVideo::removeHandler(int id) {
    std::erase_if(rewarded_, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(closed_, [id](const auto& entry) { return entry.first == id; });
}

// Copies: a handler may remove itself or attach another while it runs.
void RewardedVideo::notifyRewarded(const VideoReward& reward) {
    // A handler removed by an earlier one during this round is still called, since it remains in
    // the copy.
    auto handlers = rewarded_;
    for (auto& [id, handler] : handlers) handler(*this, reward);
}

void RewardedVideo::notifyClosed() {
    auto handlers = closed_;
    for (auto& [id, handler] : handlers) handler(*this);
}

// An unlisted store gets the "other" group, and without that entry an empty group, so the caller
// must expect blank identifiers.
AdIdentifiers::Group AdIdentifiers::forStore(const std::string& store) const {
    auto found = stores.find(store);
    if (found == stores.end()) found = stores.find("other");
    return found == stores.end() ? Group{} : found->second;
}

namespace {

// Unknown names are errors, so a misspelt member is reported instead of leaving an identifier
// blank. Members read before an error remain in group, and where becomes the path in the message,
// as in "stores.other.app_id: expected a string".
bool readGroup(const nlohmann::json& j, const std::string& where, bool withApp, AdIdentifiers::Group& group,
               std::string& error) {
    if (!j.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    for (auto& [name, value] : j.items()) {
        std::string* target = nullptr;
        // Without withApp, as for the test groups, "app_id" finds no target and is rejected as
        // unknown.
        if (name == "app_id" && withApp) target = &group.appId;
        else if (name == "rewarded_ad_unit_id") target = &group.rewardedAdUnitId;
        else if (name == "partner_ad_unit_id") target = &group.partnerAdUnitId;
        if (!target) {
            error = where + ": unknown member \"" + name + "\"";
            return false;
        }
        if (!value.is_string()) {
            error = where + "." + name + ": expected a string";
            return false;
        }
        *target = value.get<std::string>();
    }
    return true;
}

}  // namespace

bool parseAdIdentifiers(const nlohmann::json& j, AdIdentifiers& identifiers, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    // Filled separately and moved out only at the end, so a failed parse leaves the caller's
    // identifiers unchanged.
    AdIdentifiers result;
    for (auto& [name, value] : j.items()) {
        if (name == "stores") {
            if (!value.is_object()) {
                error = "stores: expected an object";
                return false;
            }
            for (auto& [store, group] : value.items())
                if (!readGroup(group, "stores." + store, true, result.stores[store], error)) return false;
        } else if (name == "test") {
            if (!value.is_object()) {
                error = "test: expected an object";
                return false;
            }
            for (auto& [system, group] : value.items()) {
                if (system != "android" && system != "ios") {
                    error = "test: unknown member \"" + system + "\"";
                    return false;
                }
                if (!readGroup(group, "test." + system, false, system == "ios" ? result.iosTest : result.androidTest,
                               error))
                    return false;
            }
        } else {
            error = "unknown member \"" + name + "\"";
            return false;
        }
    }
    identifiers = std::move(result);
    return true;
}

namespace {
// One table serves both directions, which keeps parsing and naming in step. An outcome missing
// here would not parse and would be named "?".
constexpr std::pair<VideoOutcome, const char*> kOutcomeNames[] = {{VideoOutcome::Watched, "watched"},
                                                                  {VideoOutcome::ClosedEarly, "closed_early"},
                                                                  {VideoOutcome::NoFill, "no_fill"},
                                                                  {VideoOutcome::FailedLoad, "failed_load"}};
}

// The match is exact and case-sensitive; on false, outcome keeps its previous value.
bool parseVideoOutcome(std::string_view text, VideoOutcome& outcome) {
    for (auto& [value, name] : kOutcomeNames) {
        if (text == name) {
            outcome = value;
            return true;
        }
    }
    return false;
}

const char* videoOutcomeName(VideoOutcome outcome) {
    for (auto& [value, name] : kOutcomeNames)
        if (value == outcome) return name;
    return "?";
}

void ScriptedVideoNetwork::initialize(const std::string& appId) {
    // The network methods append their calls to calls_ in order, so the sequence of requests can
    // be followed.
    calls_.push_back("initialize " + appId);
    initialized_ = true;
    appId_ = appId;
}

void ScriptedVideoNetwork::initializeFirstPartner() {
    calls_.push_back("partner 1");
    partners_[0].initialized = true;
}

void ScriptedVideoNetwork::initializeSecondPartner(const std::string& adUnitId) {
    calls_.push_back("partner 2 " + adUnitId);
    partners_[1].initialized = true;
    partners_[1].adUnitId = adUnitId;
}

void ScriptedVideoNetwork::openMediationTestSuite(const std::string& appId) {
    calls_.push_back("test suite " + appId);
    testSuiteOpen_ = true;
}

void ScriptedVideoNetwork::setApplicationVolume(float volume) { applicationVolume_ = std::clamp(volume, 0.0f, 1.0f); }

// Starts a load in any state but Showing, replacing one that is pending or already loaded. The
// call is recorded even when it is ignored.
void ScriptedVideoNetwork::load(const AdRequest&, const std::string& adUnitId) {
    calls_.push_back("load " + adUnitId);
    if (state_ == State::Showing) {
        log::warning("Rewarded video: a load was asked while a video shows; ignored");
        return;
    }
    adUnitId_ = adUnitId;
    ++loadsStarted_;
    // Each accepted load uses up one queued outcome, then falls back to the default. With only
    // NoFill queued, the first load fails and the second ends as defaultOutcome says.
    current_ = defaultOutcome;
    if (!outcomes_.empty()) {
        current_ = outcomes_.front();
        outcomes_.pop_front();
    }
    state_ = State::Loading;
    framesLeft_ = loadFrames;
}

void ScriptedVideoNetwork::show() {
    // Without a loaded video the call does nothing and is not recorded.
    if (state_ != State::Loaded) return;
    calls_.push_back("show");
    state_ = State::Showing;
    // An early close comes after a third of the length: 90 frames become 30. The minimum of 1
    // covers short videos, where 2 / 3 is 0.
    framesLeft_ = current_ == VideoOutcome::ClosedEarly ? std::max(1, videoFrames / 3) : videoFrames;
}

void ScriptedVideoNetwork::closeVideo() {
    // Closing by hand gives no reward, even when the scripted outcome is Watched.
    if (state_ == State::Showing) finishShow(false);
}

void ScriptedVideoNetwork::finishShow(bool rewarded) {
    // The state is reset before the handlers run, so a handler may call load() for the next video;
    // while Showing, that load would be ignored.
    state_ = State::Idle;
    framesLeft_ = 0;
    if (rewarded) notifyRewarded(VideoReward{});
    notifyClosed();
}

void ScriptedVideoNetwork::beginFrame() {
    // The counter drops only in the matching state, because && skips the decrement otherwise. With
    // loadFrames at 3 the third call ends the load; at 0 the first one does.
    if (state_ == State::Loading && --framesLeft_ <= 0) {
        const bool fails = current_ == VideoOutcome::NoFill || current_ == VideoOutcome::FailedLoad;
        state_ = fails ? State::Failed : State::Loaded;
        if (fails)
            log::info(std::string("Rewarded video: the load failed (") + videoOutcomeName(current_) + ")");
    } else if (state_ == State::Showing && --framesLeft_ <= 0) {
        // ClosedEarly reaches this point too, after its shorter run, and notifies the close
        // without a reward.
        finishShow(current_ == VideoOutcome::Watched);
    }
}

}  // namespace engine
