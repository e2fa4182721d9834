#pragma once
// A plain TCP client that sends exactly the bytes it is given, for requests no HTTP library would
// send: trickled heads, pipelined requests, chunked bodies past the limit. It may connect from any
// loopback address (127.0.0.2, ...), so one test can play several clients.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace server_test {

struct RawResponse {
    int status = 0;
    std::string head;
    std::string body;
};

class RawConnection {
public:
    RawConnection(int port, const std::string& localAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the server has closed the connection (or never accepted it).
    bool send(std::string_view bytes);
    // Tells the server that nothing more will come (a half-close).
    void finishSending();
    // One whole answer (its head and Content-Length body), or nothing when the connection closes
    // or `limit` passes first.
    std::optional<RawResponse> readResponse(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the server closes the connection (true) or `limit` passes (false); what arrived
    // meanwhile is kept for readResponse.
    bool waitForClose(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    // Reads what is there within `limit`; false on close or timeout.
    bool readMore(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    bool closedByPeer_ = false;
    std::string received_;
};

// A request head and body in wire form; `extraHeaders` are whole "Name: value\r\n" lines.
std::string rawPost(const std::string& path, const std::string& extraHeaders, const std::string& body);

}  // namespace server_test
