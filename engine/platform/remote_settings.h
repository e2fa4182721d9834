#pragma once
// Remote settings: named values kept by the back end, fetched with an HTTP GET of a JSON object
// (key -> value) from the configured address and cached in the data folder, so the last values
// survive a restart and a failed refresh still completes with them.
//
//   settings->subscribe([](bool fromServer, bool changed, int responseCode) { ... });
//   settings->forceUpdate();
//   bool locked = settings->getBool("googleplay_version_is_locked_1.0.0", false);
//
// Completion handlers run on the main thread once for every finished refresh (in the frame's
// input phase); `responseCode` is the HTTP status, 0 when no answer came.

#include "engine/core/engine_system.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;

class RemoteSettings : public EngineSystem, public std::enable_shared_from_this<RemoteSettings> {
public:
    using CompletionHandler = std::function<void(bool fromServer, bool changed, int responseCode)>;
    // Answers and the cache file past this size (decoded) are refused; the last good values stay.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    // An empty `url` means no server: refreshes complete with the cached values.
    static std::shared_ptr<RemoteSettings> create(std::shared_ptr<HttpClient> http, std::string url,
                                                  std::filesystem::path cacheFile, float timeoutSeconds = 10);

    int subscribe(CompletionHandler handler);
    void unsubscribe(int id);
    // Starts a refresh; each call completes once.
    void forceUpdate();

    bool hasKey(const std::string& key) const { return values_.contains(key); }
    // The value held now: booleans, numbers (non-zero is true) and the texts "true"/"false"/"1"/"0".
    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    const nlohmann::json& values() const { return values_; }
    const std::string& url() const { return url_; }

    // Delivers completions of refreshes that needed no request.
    void beginFrame() override;

private:
    RemoteSettings(std::shared_ptr<HttpClient> http, std::string url, std::filesystem::path cacheFile,
                   float timeoutSeconds);
    void loadCache();
    void writeCache() const;
    void completed(bool fromServer, bool changed, int responseCode);

    std::shared_ptr<HttpClient> http_;
    std::string url_;
    std::filesystem::path cacheFile_;
    float timeoutSeconds_;
    nlohmann::json values_ = nlohmann::json::object();
    std::vector<std::pair<int, CompletionHandler>> handlers_;
    int nextHandlerId_ = 1;
    int localCompletionsDue_ = 0;
};

}  // namespace engine
