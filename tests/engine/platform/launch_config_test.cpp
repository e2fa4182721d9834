/*
 * Checks the launch configuration parser on complete, empty and malformed JSON, together with the
 * description made for logs. The parser returns success and writes either the configuration or an
 * error text through its out parameters. Accepted input is checked member by member, while refused
 * input must give the exact message and leave the configuration as it was. Keys get extra
 * attention: their values must show up neither in descriptions nor in error messages.
 */
#include "engine/platform/launch_config.h"

#include <gtest/gtest.h>

using engine::LaunchConfig;
using engine::parseLaunchConfig;

namespace {

TEST(LaunchConfigTest, EveryMemberIsOptional) {
    LaunchConfig config;
    std::string error;
    ASSERT_TRUE(parseLaunchConfig("{}", config, error)) << error;
    // An optional tested this way answers whether it was set, not what it holds.
    EXPECT_FALSE(config.backendUrl || config.androidKey || config.iosKey || config.remoteSettingsUrl ||
                 config.store || config.debug);

    // Parses into the same object, which the empty file above left without any of these members.
    ASSERT_TRUE(parseLaunchConfig(R"({"backend_url": "http://127.0.0.1:8787/", "android_key": "42ef7cbbb12b220a",
        "ios_key": "a1e56c97924f97dc", "remote_settings_url": "https://example.org/settings",
        "store": "amazon", "debug": true, "mediation_test_suite": true, "video_outcomes": ["closed_early", "no_fill"],
        "ad_identifiers": {"stores": {"apple": {"app_id": "a", "rewarded_ad_unit_id": "r"}},
                           "test": {"ios": {"partner_ad_unit_id": "p"}}}})", config, error)) << error;
    // The list keeps the order of the file.
    EXPECT_EQ(config.videoOutcomes,
              (std::vector<engine::VideoOutcome>{engine::VideoOutcome::ClosedEarly, engine::VideoOutcome::NoFill}));
    // Stops here if the group is missing, since the lines below dereference it.
    ASSERT_TRUE(config.adIdentifiers);
    EXPECT_EQ(config.adIdentifiers->forStore("apple").rewardedAdUnitId, "r");
    // An identifier left out of an existing group reads as empty text instead of failing the
    // parse.
    EXPECT_EQ(config.adIdentifiers->forStore("apple").partnerAdUnitId, "");
    EXPECT_EQ(config.adIdentifiers->forStore("nokia").appId, "") << "no group of its own and no other group";
    // Test identifiers are grouped by platform, apart from the store groups.
    EXPECT_EQ(config.adIdentifiers->iosTest.partnerAdUnitId, "p");
    EXPECT_EQ(config.backendUrl, "http://127.0.0.1:8787/");
    EXPECT_EQ(config.androidKey, "42ef7cbbb12b220a");
    EXPECT_EQ(config.remoteSettingsUrl, "https://example.org/settings");
    EXPECT_EQ(config.store, "amazon");
    EXPECT_EQ(config.debug, true);
    EXPECT_EQ(config.mediationTestSuite, true);
    // Keys never appear in descriptions meant for logs.
    std::string described = config.describe();
    EXPECT_EQ(described.find("42ef7cbbb12b220a"), std::string::npos);
    EXPECT_EQ(described.find("a1e56c97924f97dc"), std::string::npos);
    // The description still says that a key is present, so a log can show the setting without its
    // value.
    EXPECT_NE(described.find("android_key set"), std::string::npos);
}

TEST(LaunchConfigTest, BadFilesAreRefusedWithTheMemberNamedButNeverTheKey) {
    // Each row pairs a file with its complete error text. The message names the member and, for
    // nested groups, the path to it, such as stores.amazon.app_id. The key rows cover capital
    // letters and a key of 14 digits instead of 16. In the outcome list one unknown entry after a
    // valid one refuses the whole file, and the last row passes the nesting limit of 64 levels.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not valid JSON"},
        {"[]", "expected a JSON object"},
        {R"({"backend": "x"})", "unknown member \"backend\""},
        {R"({"debug": "yes"})", "\"debug\": expected true or false"},
        {R"({"mediation_test_suite": 1})", "\"mediation_test_suite\": expected true or false"},
        {R"({"store": 3})", "\"store\": expected a string"},
        {R"({"backend_url": "ftp://host/"})", "\"backend_url\": expected an http:// or https:// address"},
        {R"({"android_key": "42EF7CBBB12B220A"})", "\"android_key\": expected 16 lowercase hexadecimal digits"},
        {R"({"ios_key": "a1e56c97924f97"})", "\"ios_key\": expected 16 lowercase hexadecimal digits"},
        {R"({"video_outcomes": ["watched", "skipped"]})",
         "\"video_outcomes\": expected \"watched\", \"closed_early\", \"no_fill\" or \"failed_load\""},
        {R"({"ad_identifiers": {"stores": {"apple": {"app": "a"}}}})",
         "\"ad_identifiers\": stores.apple: unknown member \"app\""},
        {R"({"ad_identifiers": {"test": {"android": {"app_id": "a"}}}})",
         "\"ad_identifiers\": test.android: unknown member \"app_id\""},
        {R"({"ad_identifiers": {"stores": {"amazon": {"app_id": 7}}}})",
         "\"ad_identifiers\": stores.amazon.app_id: expected a string"},
        {R"({"store": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "nested deeper than 64 levels"},
    };
    for (auto [text, expected] : cases) {
        LaunchConfig config;
        // A marker set before parsing: it would be lost if the parser reset or filled the caller's
        // object before finding the error.
        config.store = "kept";
        std::string error;
        EXPECT_FALSE(parseLaunchConfig(text, config, error)) << text;
        // Compares the whole text, so rewording a message breaks this test, and so would a message
        // that quoted a rejected key.
        EXPECT_EQ(error, expected) << text;
        EXPECT_EQ(config.store, "kept");  // a refused file changes nothing
    }
}

}  // namespace
