#pragma once
// The rewarded-video network: a network with two mediation partners, a mediation test suite and
// one rewarded-video object that loads a video for an ad unit and shows it. A vendor network on a
// phone can implement these interfaces; ScriptedVideoNetwork is the game's own implementation,
// whose videos' outcomes are chosen by the launch configuration or a script step.
//
//   auto& video = network->rewardedVideo();
//   video.addRewardedHandler([](RewardedVideo&, const VideoReward&) { ... });
//   video.addClosedHandler([](RewardedVideo&) { ... });
//   video.load(AdRequest{}, adUnitId);
//   if (video.isLoaded()) video.show();
//
// Notifications arrive on the main thread (in the frame's input phase), the reward before the
// close. The rewarded-video object belongs to the network and outlives scenes: whoever attaches
// a handler removes it when it goes away.

#include "engine/core/engine_system.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A request with the network's default settings.
struct AdRequest {};

struct VideoReward {
    std::string type = "continue";
    double amount = 1;
};

class RewardedVideo {
public:
    using RewardedHandler = std::function<void(RewardedVideo& sender, const VideoReward& reward)>;
    using ClosedHandler = std::function<void(RewardedVideo& sender)>;

    virtual ~RewardedVideo() = default;
    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded video; nothing happens when none is loaded.
    virtual void show() = 0;

    int addRewardedHandler(RewardedHandler handler);
    int addClosedHandler(ClosedHandler handler);
    void removeHandler(int id);
    size_t handlerCount() const { return rewarded_.size() + closed_.size(); }

protected:
    void notifyRewarded(const VideoReward& reward);
    void notifyClosed();

private:
    std::vector<std::pair<int, RewardedHandler>> rewarded_;
    std::vector<std::pair<int, ClosedHandler>> closed_;
    int nextId_ = 1;
};

// What the mediation test suite says, in the player's language; the game supplies it. An empty
// text is left out.
struct TestSuiteTexts {
    std::string title;
    std::string network;  // the network's name
    std::string firstPartner, secondPartner;
    std::string rewardedVideo;
    std::string initialized, notInitialized;
    std::string loaded, notLoaded;
    std::string close;
};

class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void initializeFirstPartner() = 0;
    virtual void initializeSecondPartner(const std::string& adUnitId) = 0;
    virtual void openMediationTestSuite(const std::string& appId) = 0;
    virtual RewardedVideo& rewardedVideo() = 0;
    // The game's sound volume, 0 (muted) to 1, for the videos' sound.
    virtual void setApplicationVolume(float volume) = 0;
    // The texts of a test suite that has none of its own; a vendor's network may ignore them.
    virtual void setTestSuiteTexts(const TestSuiteTexts& texts) = 0;
};

// The identifiers of the network for each store group and its test identifiers, read from a
// JSON object:
//   {"stores": {"googleplay": {"app_id": .., "rewarded_ad_unit_id": .., "partner_ad_unit_id": ..},
//               "amazon": {..}, "apple": {..}, "other": {..}},
//    "test": {"android": {"rewarded_ad_unit_id": .., "partner_ad_unit_id": ..}, "ios": {..}}}
// A missing group or member is empty.
struct AdIdentifiers {
    struct Group {
        std::string appId;
        std::string rewardedAdUnitId;
        std::string partnerAdUnitId;
    };
    std::map<std::string, Group> stores;
    Group androidTest;
    Group iosTest;

    // The group of `store`, or the "other" group for a store that has none of its own.
    Group forStore(const std::string& store) const;
};

// False with `error` naming the member when `j` is not an identifier object.
bool parseAdIdentifiers(const nlohmann::json& j, AdIdentifiers& identifiers, std::string& error);

// What happens to the videos the network loads, one outcome per load in order; when the queue is
// empty the default outcome applies.
enum class VideoOutcome { Watched, ClosedEarly, NoFill, FailedLoad };
// "watched", "closed_early", "no_fill", "failed_load"; false for another text.
bool parseVideoOutcome(std::string_view text, VideoOutcome& outcome);
const char* videoOutcomeName(VideoOutcome outcome);

// The game's own network. A load completes after `loadFrames` frames (loaded, or failed for the
// two failing outcomes). A shown video plays for `videoFrames` frames, then grants the reward
// (watched) and closes; a video closed early, or by closeVideo(), closes without the reward.
class ScriptedVideoNetwork : public RewardedVideoNetwork, public RewardedVideo, public EngineSystem {
public:
    struct Partner {
        std::string name;
        bool initialized = false;
        std::string adUnitId;
    };

    int loadFrames = 30;
    int videoFrames = 1;
    VideoOutcome defaultOutcome = VideoOutcome::Watched;

    void initialize(const std::string& appId) override;
    void initializeFirstPartner() override;
    void initializeSecondPartner(const std::string& adUnitId) override;
    void openMediationTestSuite(const std::string& appId) override;
    RewardedVideo& rewardedVideo() override { return *this; }
    void setApplicationVolume(float volume) override;
    void setTestSuiteTexts(const TestSuiteTexts& texts) override { testSuiteTexts_ = texts; }

    void load(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return state_ == State::Loaded; }
    void show() override;

    // Outcomes for the next loads, in order.
    void queueOutcome(VideoOutcome outcome) { outcomes_.push_back(outcome); }
    // Ends the video showing now without the reward (the close control).
    void closeVideo();

    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }
    const std::vector<Partner>& partners() const { return partners_; }
    float applicationVolume() const { return applicationVolume_; }
    const TestSuiteTexts& testSuiteTexts() const { return testSuiteTexts_; }
    bool testSuiteOpen() const { return testSuiteOpen_; }
    void closeTestSuite() { testSuiteOpen_ = false; }
    // The order of the calls made to the network, for logs and checks ("partner 1", "partner 2
    // <unit>", "initialize <app>", "test suite <app>", "load <unit>", "show").
    const std::vector<std::string>& calls() const { return calls_; }
    bool showing() const { return state_ == State::Showing; }
    // Frames left of the video showing now.
    int framesLeft() const { return framesLeft_; }
    int loadsStarted() const { return loadsStarted_; }
    const std::string& lastAdUnitId() const { return adUnitId_; }

    void beginFrame() override;

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing };
    void finishShow(bool rewarded);

    State state_ = State::Idle;
    VideoOutcome current_ = VideoOutcome::Watched;
    std::deque<VideoOutcome> outcomes_;
    int framesLeft_ = 0;
    int loadsStarted_ = 0;
    bool initialized_ = false;
    bool testSuiteOpen_ = false;
    float applicationVolume_ = 1;
    TestSuiteTexts testSuiteTexts_;
    std::string appId_;
    std::string adUnitId_;
    std::vector<Partner> partners_{Partner{"partner 1", false, ""}, Partner{"partner 2", false, ""}};
    std::vector<std::string> calls_;
};

}  // namespace engine
