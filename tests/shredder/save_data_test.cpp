/*
 * Checks how player progress is kept in the encrypted "Progress" preference by AppData. Waking a
 * holder either loads the stored record or, on a first start, writes the holder's own values.
 * After that the static setters change the current holder and save at once. The tests wake holders
 * repeatedly to play the part of restarts, and decrypt the entry with the device key where the
 * stored text matters.
 */
#include "shredder_test_support.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class SaveData : public shreddertest::ShredderTest {
protected:
    Ref<AppData> wakeHolder(int coins = 0, int level = 0) {
        auto o = eng().createObject("AppData");
        // Waking is what loads or saves, so the values have to be in place before the object is
        // activated.
        o->setActive(false);
        auto holder = o->addComponent<AppData>();
        holder->data.coins = coins;
        holder->data.unlockedLevelIndex = level;
        o->setActive(true);
        return holder;
    }
};

TEST_F(SaveData, FirstStartWritesTheSceneValues) {
    EXPECT_FALSE(prefs().hasKey("Progress"));
    wakeHolder(12, 0);
    ASSERT_TRUE(prefs().hasKey("Progress"));
    auto text = VelmoraAES::AesDecrypt(prefs().getString("Progress"), deviceKey());
    ASSERT_TRUE(text.ok());
    // The decrypted text still has its padding, which is stripped before comparing. This record is
    // 35 characters long, so 13 bytes of value 13 fill it up to 48.
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters(text.text), R"({"unlockedLevelIndex":0,"coins":12})");
}

TEST_F(SaveData, SavedValuesComeBackExactly) {
    struct Case { int coins; int level; };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    // Negative values must survive the trip as well.
    const Case cases[] = {{0, 0}, {2147483647, 2147483647}, {-5, -1}, {-2147483647 - 1, 19}, {150, 3}};
    for (const Case& c : cases) {
        wakeHolder();
        AppData::SetCoins(c.coins);
        AppData::SetUnlockedLevelIndex(c.level);
        std::string stored = prefs().getString("Progress");
        // The 99s are markers: if loading failed they would show up in the checks below.
        auto again = wakeHolder(99, 99);  // a new holder loads what the last one saved
        EXPECT_EQ(AppData::Coins(), c.coins);
        EXPECT_EQ(AppData::UnlockedLevelIndex(), c.level);
        // ECB under one key: an unchanged record is stored identically.
        EXPECT_EQ(prefs().getString("Progress"), stored);
    }
}

TEST_F(SaveData, PayoutsSaturateAtTheLimits) {
    struct Case { int coins; int reward; int after; };
    // The first sum still fits and is exact. 2147483645 + 2147483647 would overflow and stops at
    // the maximum, while the lowest int less 5 stays where it is.
    const Case cases[] = {{2147483600, 5, 2147483605},
                          {2147483647, 5, 2147483647},
                          {2147483645, 2147483647, 2147483647},
                          {-2147483647 - 1, -5, -2147483647 - 1}};
    for (const Case& c : cases) {
        wakeHolder();
        AppData::SetCoins(c.coins);
        AppData::EarnCoins(c.reward);
        EXPECT_EQ(AppData::Coins(), c.after) << c.coins << " + " << c.reward;
        wakeHolder(99);
        EXPECT_EQ(AppData::Coins(), c.after) << "saved";
    }
}

TEST_F(SaveData, RecordOfSixteenBytesGainsAWholePadBlock) {
    wakeHolder();
    // {"unlockedLevelIndex":12345678,"coins":12345678} is 48 bytes, three whole blocks.
    AppData::SetCoins(12345678);
    AppData::SetUnlockedLevelIndex(12345678);
    auto text = VelmoraAES::AesDecrypt(prefs().getString("Progress"), deviceKey());
    ASSERT_TRUE(text.ok());
    // The padding always adds at least one byte, so 48 full bytes grow by a block of sixteen bytes
    // of value 16, to 64.
    ASSERT_EQ(text.text.size(), 64u);
    EXPECT_EQ(text.text.substr(48), std::string(16, '\x10'));
}

TEST_F(SaveData, UnreadableEntriesLeaveTheRecordAndAreOverwrittenLater) {
    log::setEcho(false);
    struct Case { const char* name; std::string entry; };
    // An entry written under another device's key.
    std::string foreign = VelmoraAES::AesEncrypt(R"({"unlockedLevelIndex":5,"coins":500})",
                                                 VelmoraAES::GenerateKey("other-device-9999").text)
                              .text;
    // Each entry fails at a different stage: the characters are not base64, three decoded bytes do
    // not fill a 16-byte block, or the blocks are whole but the key is wrong.
    const Case cases[] = {{"not base64", "@@@@"}, {"partial block", "QUJD"}, {"other device", foreign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setString("Progress", c.entry);
        log::clearProblems();
        // The values 3 and 1 must remain, as a failed load leaves the holder's own data untouched.
        // The old entry also stays until the first setter saves over it.
        auto holder = wakeHolder(3, 1);
        EXPECT_EQ(AppData::Coins(), 3);
        EXPECT_EQ(AppData::UnlockedLevelIndex(), 1);
        EXPECT_FALSE(log::problems().empty());
        EXPECT_EQ(prefs().getString("Progress"), c.entry);  // wake-up did not save
        AppData::SetCoins(4);
        EXPECT_NE(prefs().getString("Progress"), c.entry);
    }
    // An identifier too short for a key: nothing is written.
    options().deviceId = "abc";
    // The restart brings the new identifier into use. The entry is deleted afterwards, so its
    // absence at the end shows that neither waking nor the setter wrote one.
    restart();
    prefs().deleteKey("Progress");
    log::clearProblems();
    wakeHolder(8, 0);
    AppData::SetCoins(9);
    EXPECT_FALSE(prefs().hasKey("Progress"));
    EXPECT_FALSE(log::problems().empty());
    log::setEcho(true);
}

TEST_F(SaveData, WritesFromAnotherSceneReachTheLastHolder) {
    wakeHolder(10, 0);
    eng().loadSceneFromText("Other", R"({"objects": []})", "Other.json");
    runFrames(2);
    // The holder's scene is gone by now, yet the setter still saves. The coins of 10 in the result
    // come from that last holder, so its record outlives the scene.
    AppData::SetUnlockedLevelIndex(kAllLevelsUnlocked);
    auto text = VelmoraAES::AesDecrypt(prefs().getString("Progress"), deviceKey());
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters(text.text), R"({"unlockedLevelIndex":2147483647,"coins":10})");
}

}  // namespace
