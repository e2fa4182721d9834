/*
 * Covers what the game learns about its surroundings: the language from a locale name, a stored
 * device identifier, the facts of a desktop or a fixed device, and text resources. Tests that need
 * files work in a TempFolder of their own, so identifiers and content do not carry over between
 * them. DesktopDevice reads or creates its identifier in the folder it is given, while FixedDevice
 * answers from the DeviceFacts passed in.
 */
#include "platform_test_support.h"

#include "engine/core/log.h"
#include "engine/platform/device_identifier.h"
#include "engine/platform/device_info.h"
#include "engine/platform/resources.h"
#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

#include <regex>

using engine::DesktopDevice;
using engine::DesktopDeviceOptions;
using platformtest::TempFolder;

namespace {

// For Chinese the region picks the script, and a bare "zh" stays "Chinese". Serbian and Croatian
// share one name, as do the two codes for Hebrew. "C", "POSIX" and an empty locale give English,
// whereas an unlisted language gives "Unknown".
TEST(SystemLanguage, LocaleNamesMapToTheEnglishNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "French"},          {"de", "German"},
        {"pt_BR.UTF-8", "Portuguese"},      {"nb_NO", "Norwegian"},
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"}, {"zh", "Chinese"},
        {"sr_RS@latin", "SerboCroatian"},   {"hr_HR", "SerboCroatian"},
        {"eu_ES.UTF-8", "Basque"},          {"fo_FO", "Faroese"},
        {"he_IL", "Hebrew"},                {"iw_IL", "Hebrew"},
        {"hu_HU", "Hungarian"},             {"en_GB.UTF-8", "English"},
        {"C", "English"},                   {"POSIX", "English"},
        {"C.UTF-8", "English"},             {"", "English"},
        {"sw_KE", "Unknown"},               {"xx", "Unknown"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(engine::systemLanguageFromLocale(locale), name) << locale;
}

TEST(DeviceIdentifier, GeneratedOnceKeptAndReplacedWhenDamaged) {
    TempFolder folder;
    engine::log::setEcho(false);
    std::string first = engine::loadOrCreateDeviceIdentifier(folder.path());
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
    // The second call must find the stored value, as a newly made one would differ.
    EXPECT_EQ(engine::loadOrCreateDeviceIdentifier(folder.path()), first);

    TempFolder other;
    // A different folder gives a different identifier, so it belongs to the folder and is not
    // computed from the machine.
    EXPECT_NE(engine::loadOrCreateDeviceIdentifier(other.path()), first);

    // Overwrites the kept file with text that is not 32 hex digits. The next call has to replace
    // it, and the call after that shows that the replacement was stored too.
    platformtest::writeFile(folder / "device_id", "not an id\n");
    std::string replaced = engine::loadOrCreateDeviceIdentifier(folder.path());
    EXPECT_TRUE(std::regex_match(replaced, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(engine::loadOrCreateDeviceIdentifier(folder.path()), replaced);
    engine::log::setEcho(true);
}

TEST(DesktopDeviceTest, FactsOverrideAndRecordedAddresses) {
    TempFolder folder;
    DesktopDevice kept(DesktopDeviceOptions{folder.path(), std::nullopt, false});
    // Shares the folder with the first device, so an override that was written to disk would show
    // up in the comparison below.
    DesktopDevice overridden(DesktopDeviceOptions{folder.path(), std::string("test-device"), false});
    EXPECT_EQ(overridden.uniqueIdentifier(), "test-device");
    // The override is for the run only: the kept identifier is unchanged.
    EXPECT_EQ(DesktopDevice(DesktopDeviceOptions{folder.path(), std::nullopt, false}).uniqueIdentifier(),
              kept.uniqueIdentifier());

    EXPECT_EQ(kept.applicationVersion(), SHREDDER_PROJECT_VERSION);
    EXPECT_EQ(kept.platform(), engine::PlatformKind::Other);
    EXPECT_FALSE(kept.model().empty());
    EXPECT_GT(kept.screenWidth(), 0);
    EXPECT_GT(kept.dpi(), 0);

    // The ".invalid" domain is reserved and never resolves, so no real site is involved.
    kept.openUrl("https://example.invalid/store");
    EXPECT_EQ(kept.openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
}

TEST(FixedDeviceTest, TakesTheFactsItIsGiven) {
    engine::DeviceFacts facts;
    facts.uniqueIdentifier = "id";
    facts.systemLanguage = "Arabic";
    facts.platform = engine::PlatformKind::Android;
    facts.screen = {1080, 2340, 440, {0, 0, 1080, 2200}};
    engine::FixedDevice device(facts);
    EXPECT_EQ(device.systemLanguage(), "Arabic");
    EXPECT_EQ(device.safeArea(), (engine::ScreenRect{0, 0, 1080, 2200}));
    // Turning the screen replaces width, height and safe area together: the width goes from 1080
    // to 2340 and the safe area now starts at x = 100.
    device.setScreen({2340, 1080, 440, {100, 0, 2140, 1080}});
    EXPECT_EQ(device.screenWidth(), 2340);
    EXPECT_EQ(device.safeArea().x, 100);
    EXPECT_EQ(engine::platformKindName(device.platform()), "Android");
}

TEST(ResourcesTest, TextByPathInsideTheContentFolderOnly) {
    TempFolder folder;
    platformtest::writeFile(folder / "content/Localization/English", R"({"Language":"English"})");
    platformtest::writeFile(folder / "content/levels/table.json", "[1]");
    // This file really exists next to the content folder, so the refusals below come from its
    // place and not from a missing file.
    platformtest::writeFile(folder / "secret.txt", "outside");
    engine::Resources resources(folder / "content");
    EXPECT_EQ(resources.loadText("Localization/English").value_or(""), R"({"Language":"English"})");
    // The file is levels/table.json; the name is given without its extension, while
    // "Localization/English" has none on disk either.
    EXPECT_EQ(resources.loadText("levels/table").value_or(""), "[1]");
    EXPECT_FALSE(resources.loadText("Localization/Klingon").has_value());
    EXPECT_FALSE(resources.loadText("../secret.txt").has_value());
    // Joining an absolute path to a folder with std::filesystem drops the folder, so this form
    // needs its own check besides "..".
    EXPECT_FALSE(resources.loadText((folder / "secret.txt").string()).has_value());
    EXPECT_FALSE(resources.loadText("Localization").has_value());  // a folder is no resource
}

}  // namespace
