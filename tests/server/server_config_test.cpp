/*
 * Checks how the server's configuration is read from a JSON file, how it is validated, and how
 * listen addresses and base paths are parsed. The loading, validating and address functions return
 * an optional error text, so nullopt means success, while normalizeBasePath returns the path
 * itself and nullopt means refusal. The first test reuses one file path for good and bad
 * documents, and keeps the good configuration as the base for its later key checks.
 */
#include "server/server_config.h"
#include "tests/server/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace server;

TEST(ServerConfig, ReadsItsMembersAndIgnoresTheGames) {
    server_test::TempFolder folder;
    std::string path = folder.file("config.json");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before loadConfigFile opens it.
    std::ofstream(path) << R"({"backend_url":"http://127.0.0.1:8787/","remote_settings_url":"x","store":"googleplay",
        "debug":false,"android_key":"0123456789abcdef","ios_key":"fedcba9876543210","admin_token":"secret-token",
        "base_path":"/api/v1","max_body_bytes":1024,"request_head_seconds":2.5,"trusted_proxies":["127.0.0.1"]})";
    ServerConfig config;
    ASSERT_EQ(loadConfigFile(path, config), std::nullopt);
    EXPECT_EQ(config.androidKey, "0123456789abcdef");
    EXPECT_EQ(config.iosKey, "fedcba9876543210");
    EXPECT_EQ(config.adminToken, "secret-token");
    // The file gives "/api/v1", so loading must already have added the closing slash.
    EXPECT_EQ(config.basePath, "/api/v1/");
    EXPECT_EQ(config.maxBodyBytes, 1024u);
    EXPECT_EQ(config.requestHeadSeconds, 2.5);
    EXPECT_EQ(config.trustedProxies, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(validateServiceConfig(config), std::nullopt);

    struct Case { std::string text; const char* mentions; };
    // The second member is a piece of text that the error must contain, so a document refused for
    // an unrelated reason still fails the test. The last case nests 100 arrays against a limit of
    // 64.
    const Case bad[] = {
        {R"({"max_body_bytes":-1})", "max_body_bytes"},
        {R"({"android_key":5})", "android_key"},
        {R"({"base_path":"/a b/"})", "base_path"},
        {R"({"base_path":"api"})", "base_path"},
        {R"({"request_seconds":0})", "request_seconds"},
        {R"({"trusted_proxies":"127.0.0.1"})", "trusted_proxies"},
        {R"([1])", "JSON object"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper than 64"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::trunc) << c.text;
        ServerConfig other;
        std::optional<std::string> error = loadConfigFile(path, other);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
    }
    // An absent file is an error and does not silently mean defaults.
    ServerConfig missing;
    EXPECT_TRUE(loadConfigFile(folder.file("absent.json"), missing));
    EXPECT_TRUE(validateServiceConfig(missing));  // no keys

    // Platform keys are 16 lowercase hexadecimal digits.
    for (const char* key : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdeg", "0123456789abcdef0"}) {
        SCOPED_TRACE(key);
        // The copy starts from a configuration that validated, so the changed key is the sole
        // possible cause of an error. The four keys break the rule by upper case, 15 digits, a "g"
        // and 17 digits.
        ServerConfig withKey = config;
        withKey.androidKey = key;
        std::optional<std::string> error = validateServiceConfig(withKey);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("android_key"), std::string::npos);
        EXPECT_EQ(error->find(key), std::string::npos) << "the key itself is not shown";
    }
}

TEST(ServerConfig, ListenAddressesAndBasePaths) {
    std::string host;
    int port = 0;
    ASSERT_EQ(parseListenAddress("127.0.0.1:8787", host, port), std::nullopt);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 8787);
    // An IPv6 address contains colons itself, so brackets mark where it ends; they are not part of
    // the resulting host.
    ASSERT_EQ(parseListenAddress("[::1]:80", host, port), std::nullopt);
    EXPECT_EQ(host, "::1");
    // In order: no colon, an empty port, an empty host, a port that is not a number, and one above
    // 65535.
    for (const char* bad : {"8787", "host:", ":80", "host:http", "host:70000"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(parseListenAddress(bad, host, port));
    }

    struct Case { const char* in; std::optional<std::string> out; };
    // Accepted paths come back with exactly one closing slash. A dot inside a segment is fine, as
    // in "/v1.2/", but segments that are "." or ".." are refused, as are empty segments, "?" and
    // "%".
    const Case paths[] = {{"/", "/"},
                          {"/api/v1", "/api/v1/"},
                          {"/api/v1/", "/api/v1/"},
                          {"/v1.2/", "/v1.2/"},
                          {"", std::nullopt},
                          {"api", std::nullopt},
                          {"//api", std::nullopt},
                          {"/api//v1", std::nullopt},
                          {"/api/../admin", std::nullopt},
                          {"/./", std::nullopt},
                          {"/a?b", std::nullopt},
                          {"/a%2f", std::nullopt}};
    for (const Case& c : paths) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(normalizeBasePath(c.in), c.out);
    }
}
