/*
 * Builds the surroundings the platform tests run in: a throwaway directory, a loopback HTTP
 * server, a URL that refuses connections, and a loop that drives engine frames until a condition
 * holds. The server's handlers run on httplib's threads while a test changes and reads the
 * settings from its own, so that state is guarded by one mutex. The same mutex guards the stop
 * flag that frees requests parked on /hang when the server is destroyed.
 */
#include "platform_test_support.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace platformtest {

TempFolder::TempFolder() {
    std::random_device random;
    // The process id keeps test processes running side by side apart, the random number several
    // folders of one process.
    path_ = std::filesystem::temp_directory_path() /
            ("platform-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do; a
    // folder that can't be removed stays behind.
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text can be read back as
    // soon as the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

LocalHttpServer::LocalHttpServer() {
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        nlohmann::json echo = {{"body", request.body},
                               {"content_type", request.get_header_value("Content-Type")},
                               {"deviceid", request.get_header_value("deviceid")}};
        response.set_content(echo.dump(), "application/json");
    });
    server_.Get("/settings", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++settingsRequests_;
        if (!settingsEncoding_.empty()) response.set_header("Content-Encoding", settingsEncoding_);
        response.set_content(settings_, "application/json");
    });
    auto fail = [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("server fault", "text/plain");
    };
    server_.Get("/fail", fail);
    server_.Post("/fail", fail);
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting gives up the mutex, so /settings still answers meanwhile. The predicate also
        // lets a request through that arrives after the notification.
        released_.wait(lock, [this] { return stopping_; });
        response.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, so port_ is set before url() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is lost on a server that has not entered its accept loop yet.
    while (!server_.is_running()) std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before stop() and join(): the listening thread ends only after its running handlers,
        // so a parked /hang request would block the join for good.
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::setSettings(const std::string& body, const std::string& contentEncoding) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = body;
    settingsEncoding_ = contentEncoding;
}

int LocalHttpServer::settingsRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settingsRequests_;
}

std::string refusedUrl(const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    ::close(fd);  // bound but never listening: nothing answers on this port now
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

bool pumpUntil(engine::Engine& engine, engine::HttpClient& http, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.frame(1.0f / 60.0f);
        // Checked again after the frame, so a condition the frame fulfilled returns without
        // waiting on the sockets.
        if (done()) return true;
        http.waitForActivity(20);
    }
    return done();
}

}  // namespace platformtest
