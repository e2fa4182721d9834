/*
 * Records each POST on a local HTTP server and answers it according to the first segment of its
 * path. The server runs on its own thread and its handlers on threads of the library, so the
 * request list and the stop flag are guarded by one mutex. A request is recorded before its
 * behaviour is chosen, which makes failed and hanging ones visible to the tests as well. Hanging
 * handlers sleep on a condition variable until the destructor releases them.
 */
#include "tests/backend/support/scripted_back_end.h"

#include "foundation/velmora_aes.h"

#include <nlohmann/json.hpp>

namespace backendtest {

ScriptedBackEnd::ScriptedBackEnd(std::string androidKey, std::string iosKey)
    : androidKey_(std::move(androidKey)), iosKey_(std::move(iosKey)) {
    server_.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
    // The system picks a free port. Binding before the thread starts means that url() is valid as
    // soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is lost on a server that has not entered its accept loop yet.
    while (!server_.is_running()) std::this_thread::yield();
}

ScriptedBackEnd::~ScriptedBackEnd() {
    {
        // Set under the lock so that a handler about to wait cannot miss the change. Handlers must
        // be released before the join, which would otherwise wait for them.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

std::string ScriptedBackEnd::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy, so callers can go through it while further requests arrive.
std::vector<RecordedRequest> ScriptedBackEnd::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedBackEnd::paths() const {
    std::vector<std::string> paths;
    // requests() takes the lock itself; taking it here too would deadlock, as the mutex is not
    // recursive.
    for (const RecordedRequest& request : requests()) paths.push_back(request.path);
    return paths;
}

void ScriptedBackEnd::answer(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded{request.path, request.get_header_value("Content-Type"),
                             request.get_header_value("User-Agent"), request.get_header_value("deviceid"),
                             request.body};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock ends with this block because the "hang" branch below locks the same mutex
        // again.
        requests_.push_back(recorded);
    }
    // For "/garbage/stats" the second slash is at 8, so 7 characters from index 1 give "garbage".
    const std::string behaviour = request.path.substr(1, request.path.find('/', 1) - 1);
    if (behaviour == "hang") {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting gives up the mutex, so other requests are still recorded and read meanwhile.
        released_.wait(lock, [this] { return stopping_; });
        return;
    }
    if (behaviour == "error") {
        response.status = 500;
        response.set_content(R"({"error":"storage_failure","detail":"the records could not be stored"})",
                             "application/json");
        return;
    }
    if (behaviour == "garbage") {
        response.set_content("<html><body>Bad gateway</body></html>", "text/html");
        return;
    }
    // A real answer: the header names the device, whose key enciphers the answer.
    const std::string& platformKey = recorded.userAgent == "Android" ? androidKey_ : iosKey_;
    CipherResult header = VelmoraAES::AesDecrypt(recorded.deviceIdHeader, platformKey);
    // Parsing without exceptions turns bad input into a discarded value, which ends in a 400
    // below.
    auto id = nlohmann::json::parse(VelmoraAES::RemoveControlCharacters(header.text), nullptr, false);
    if (id.is_discarded() || !id.contains("device_id")) {
        response.status = 400;
        return;
    }
    const std::string deviceKey = VelmoraAES::GenerateKey(id["device_id"].get<std::string>()).text;
    nlohmann::ordered_json body = {{"status", 200}};
    const bool stats = request.path.size() >= 6 && request.path.ends_with("/stats");
    // Registration and feedback answers carry just the status; under "nodata" the statistics
    // answer does too.
    if (stats && behaviour != "nodata") body["data"] = {{"game_id", kGameId}};
    response.set_content(VelmoraAES::AesEncrypt(body.dump(), deviceKey).text, "text/plain");
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present, so a '%' too close to the end is copied as it is. For "%2b"
        // the digits give '+', and the index moves past them.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace backendtest
