#pragma once
// Shared pieces of the platform tests: a temporary folder, a local HTTP server on a free
// loopback port, and a frame pump that waits on the HTTP client's sockets between frames.

#include "engine/core/engine.h"
#include "engine/platform/http_client.h"

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platformtest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

// cpp-httplib on 127.0.0.1 with these endpoints:
//   POST /echo      -> 200, JSON {"body", "content_type", "deviceid"} of the request
//   GET  /settings  -> 200, the body set with setSettings (sent as it stands, with the given
//                      Content-Encoding when there is one), counted in settingsRequests()
//   ANY  /fail      -> 500 "server fault"
//   GET  /hang      -> answers only when the server stops (for time-outs)
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    std::string url(const std::string& path) const;
    void setSettings(const std::string& body, const std::string& contentEncoding = "");
    int settingsRequests() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::string settings_ = "{}";
    std::string settingsEncoding_;
    int settingsRequests_ = 0;
};

// An address on which nothing listens (connections are refused).
std::string refusedUrl(const std::string& path);

// Runs 1/60 s frames until `done` holds, waiting on the client's sockets between frames;
// false when it does not hold within `maxFrames` frames.
bool pumpUntil(engine::Engine& engine, engine::HttpClient& http, const std::function<bool()>& done,
               int maxFrames = 600);

}  // namespace platformtest
