#pragma once
// A local HTTP server that plays a back end which misbehaves on purpose, and records every
// request it gets. The first path segment picks the behaviour, so a client's base address picks
// it too ("http://127.0.0.1:PORT/garbage" sends "stats" to "/garbage/stats"):
//   /ok/...       200, the answer a real back end gives, enciphered under the device key
//   /nodata/...   200, an enciphered answer without "data"
//   /garbage/...  200, an HTML page instead of cipher text
//   /error/...    500, a plain JSON error
//   /hang/...     no answer until the server stops (the client times out)
// Deeper paths behave like their first segment ("/ok/api/v2/stats").

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backendtest {

struct RecordedRequest {
    std::string path;
    std::string contentType;
    std::string userAgent;
    std::string deviceIdHeader;
    std::string body;
};

class ScriptedBackEnd {
public:
    // The keys with which it reads the "deviceid" header of each platform.
    ScriptedBackEnd(std::string androidKey, std::string iosKey);
    ~ScriptedBackEnd();
    ScriptedBackEnd(const ScriptedBackEnd&) = delete;
    ScriptedBackEnd& operator=(const ScriptedBackEnd&) = delete;

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    std::vector<RecordedRequest> requests() const;
    std::vector<std::string> paths() const;
    // The game id the "/ok" statistics answer assigns.
    static constexpr const char* kGameId = "g-0123456789abcdef";

private:
    void answer(const httplib::Request& request, httplib::Response& response);

    std::string androidKey_;
    std::string iosKey_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
};

// A form-encoded body with its percent escapes undone.
std::string percentDecoded(const std::string& text);

}  // namespace backendtest
