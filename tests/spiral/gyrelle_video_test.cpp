// The continue after a rewarded video through the executable: a stored hard level, the ball
// broken on a bad platform, the video watched to its end, the countdown and the fall through
// the removed platform with the score kept; a second break in the same game offers no video.
#include "engine/platform/preference_store.h"
#include "foundation/velmora_aes.h"
#include "tests/support/dump_objects.h"
#include "tests/support/run_shredder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using nlohmann::json;
using testsupport::findObject;

constexpr const char* kDeviceId = "spiral-video-device-3";

json read(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return in ? json::parse(in) : json();
}

const json& gyrelle(const json& d) {
    static const json none;
    const json* tower = findObject(d["objects"], "Tower");
    return tower ? (*tower)["components"]["Gyrelle"] : none;
}

bool active(const json& d, const std::string& name) {
    const json* o = findObject(d["objects"], name);
    return o && (*o)["active"].get<bool>();
}

std::string text(const json& d, const std::string& name) {
    const json* o = findObject(d["objects"], name);
    return o ? o->value("text", "") : "<none>";
}

TEST(GyrelleVideo, ABrokenBallWatchesTheVideoAndFallsOnOnceAGame) {
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("gyrelle-video-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder / "data");
    {
        auto store = engine::PreferenceStore::open(folder / "data" / "prefs.sqlite");
        CipherResult key = VelmoraAES::GenerateKey(kDeviceId);
        ASSERT_TRUE(key.ok());
        store->setString("HelixLevel", VelmoraAES::AesEncrypt(std::to_string(30), key.text).text);
        store->save();
    }
    const std::string script = std::string(SHREDDER_SOURCE_DIR) + "/tests/spiral/gyrelle_video.json";
    auto outcome = testsupport::runProcess(SHREDDER_BINARY,
                                           {"--headless", "--data-dir", (folder / "data").string(), "--device-id",
                                            kDeviceId, "--seed", "5", "--script", script},
                                           folder, folder / "output.log");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const json offer = read(folder / "offer.json"), video = read(folder / "video.json"),
               countdown = read(folder / "countdown.json"), resumed = read(folder / "resumed.json");
    EXPECT_FALSE(gyrelle(offer)["gameActive"].get<bool>()) << "the ball broke";
    ASSERT_TRUE(active(offer, "Watch")) << "the video is offered";
    const int passed = gyrelle(offer)["platformsPassed"], score = gyrelle(offer)["score"];
    EXPECT_FALSE(active(video, "Panel")) << "the popup is closed while the video plays";
    EXPECT_EQ(gyrelle(video)["platformsPassed"], passed);
    // The video's end: the broken platform is gone and the countdown runs.
    EXPECT_EQ(gyrelle(countdown)["platformsPassed"], passed + 1);
    EXPECT_EQ(text(countdown, "Timer"), "3");
    EXPECT_EQ(gyrelle(countdown)["score"], score);
    // After the countdown the ball falls on; its next break offers no second video.
    const json* before = findObject(countdown["objects"], "Ball");
    const json* after = findObject(resumed["objects"], "Ball");
    ASSERT_TRUE(before && after);
    EXPECT_LT((*after)["position"][1].get<float>(), (*before)["position"][1].get<float>());
    EXPECT_EQ(gyrelle(resumed)["score"], score);
    EXPECT_TRUE(active(resumed, "Panel"));
    EXPECT_FALSE(active(resumed, "Watch"));
    std::filesystem::remove_all(folder);
}

}  // namespace
