/*
 * Holds a JSON object of settings that starts from a cache file and is replaced as a whole by a
 * successful HTTP refresh. forceUpdate() either sends a request, whose callback updates values_
 * and the cache, or counts a local completion for beginFrame() to deliver. Both paths end in
 * completed(), which calls the subscribers after values_ is up to date. A failed refresh leaves
 * the values and the cache untouched.
 */
#include "engine/platform/remote_settings.h"

#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<RemoteSettings> RemoteSettings::create(std::shared_ptr<HttpClient> http, std::string url,
                                                       std::filesystem::path cacheFile, float timeoutSeconds) {
    // The constructor is private, so make_shared cannot reach it. Shared ownership is required
    // because forceUpdate() relies on weak_from_this().
    return std::shared_ptr<RemoteSettings>(
        new RemoteSettings(std::move(http), std::move(url), std::move(cacheFile), timeoutSeconds));
}

RemoteSettings::RemoteSettings(std::shared_ptr<HttpClient> http, std::string url, std::filesystem::path cacheFile,
                               float timeoutSeconds)
    : http_(std::move(http)), url_(std::move(url)), cacheFile_(std::move(cacheFile)), timeoutSeconds_(timeoutSeconds) {
    loadCache();
}

void RemoteSettings::loadCache() {
    std::error_code ec;
    auto size = std::filesystem::file_size(cacheFile_, ec);
    // No cache file is normal on a first run, so it passes without a message and values_ stays an
    // empty object.
    if (ec) return;
    // Checked from the file size, before the content is read into memory.
    if (size > kMaxAnswerBytes) {
        log::warning("Remote settings cache " + cacheFile_.string() + " is larger than " +
                     std::to_string(kMaxAnswerBytes) + " bytes; ignored");
        return;
    }
    std::ifstream in(cacheFile_);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // Preset for text that parses as JSON but has the wrong shape, such as [1, 2].
    std::string error = "not a JSON object";
    nlohmann::json cached = parseJsonInput<nlohmann::json>(text.str(), &error);
    if (cached.is_discarded() || !cached.is_object()) {
        log::warning("Remote settings cache " + cacheFile_.string() + " is unreadable (" + error + "); ignored");
        return;
    }
    values_ = std::move(cached);
}

void RemoteSettings::writeCache() const {
    std::string error;
    if (!writeFileAtomically(cacheFile_, values_.dump(), error))
        log::warning("Cannot keep the remote settings cache: " + error);
}

int RemoteSettings::subscribe(CompletionHandler handler) {
    // Ids start at 1 and are not reused, so an old id cannot remove a newer handler.
    int id = nextHandlerId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void RemoteSettings::unsubscribe(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; }),
                    handlers_.end());
}

void RemoteSettings::forceUpdate() {
    if (url_.empty() || !http_) {
        // Deferred to beginFrame(), so without a server the handlers do not run inside the
        // caller's own call.
        ++localCompletionsDue_;
        return;
    }
    // A weak reference keeps a pending request from prolonging this object's life; an answer that
    // arrives after its destruction is dropped.
    std::weak_ptr<RemoteSettings> weak = weak_from_this();
    HttpRequest request;
    request.method = "GET";
    request.url = url_;
    request.timeoutSeconds = timeoutSeconds_;
    request.maxBodyBytes = kMaxAnswerBytes;
    http_->send(std::move(request), [weak](const HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        int code = int(response.status);
        if (!response.succeeded()) {
            log::warning("Remote settings refresh from " + self->url_ + " failed: " + response.error);
            self->completed(false, false, code);
            return;
        }
        std::string error = "not a JSON object";
        nlohmann::json fresh = parseJsonInput<nlohmann::json>(response.body, &error);
        if (fresh.is_discarded() || !fresh.is_object()) {
            log::warning("Remote settings from " + self->url_ + " are unreadable (" + error +
                         "); keeping the cached values");
            self->completed(false, false, code);
            return;
        }
        // Compares the whole objects. Since the answer replaces rather than merges, going from
        // {"a":1,"b":2} to {"a":1} counts as a change and removes b. An equal answer skips the
        // disk write.
        bool changed = fresh != self->values_;
        if (changed) {
            self->values_ = std::move(fresh);
            self->writeCache();
        }
        self->completed(true, changed, code);
    });
}

void RemoteSettings::beginFrame() {
    // Two forceUpdate() calls without a server give two completions here, each with code 0.
    for (; localCompletionsDue_ > 0; --localCompletionsDue_) completed(false, false, 0);
}

void RemoteSettings::completed(bool fromServer, bool changed, int responseCode) {
    auto handlers = handlers_;  // handlers may subscribe or unsubscribe
    // Because the list is a copy, a handler unsubscribed by an earlier one in this round is still
    // called once more.
    for (auto& [id, handler] : handlers) {
        try {
            // An exception derived from std::exception is logged and the remaining handlers still
            // run.
            handler(fromServer, changed, responseCode);
        } catch (const std::exception& e) {
            log::error(std::string("Exception in a remote settings handler: ") + e.what());
        }
    }
}

// Tries boolean, then number, then text. 0.5 gives true and "TRUE" gives true, while "yes", null
// or an array give the default.
bool RemoteSettings::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        std::string text = it->get<std::string>();
        // tolower requires a non-negative value, so characters are taken as unsigned char.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    return defaultValue;
}

int RemoteSettings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return defaultValue;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2. JSON booleans are not
    // numbers and have already returned the default.
    return int(it->get<double>());
}

std::string RemoteSettings::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

}  // namespace engine
