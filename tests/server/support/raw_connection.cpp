/*
 * A blocking TCP client whose reads are bounded by a deadline. Incoming bytes pile up in one
 * buffer, and readResponse cuts complete answers off its front while waitForClose only adds to it.
 * Both go through readMore, which turns the caller's time limit into a single poll and one recv. A
 * descriptor of -1 marks a connection that was never made, and the methods test for it before
 * touching the socket.
 */
#include "tests/server/support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace server_test {

RawConnection::RawConnection(int port, const std::string& localAddress) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    remote.sin_port = htons(static_cast<uint16_t>(port));
    int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The local port stays 0, so the kernel picks a free one and only the source address is fixed.
    // The bind has to come before the connect, which would otherwise choose the address itself.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return fd_ >= 0;
}

void RawConnection::finishSending() {
    if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

bool RawConnection::readMore(std::chrono::steady_clock::time_point deadline) {
    if (fd_ < 0 || closedByPeer_) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[16384];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        closedByPeer_ = true;
        return false;
    }
    received_.append(buffer, static_cast<size_t>(n));
    return true;
}

std::optional<RawResponse> RawConnection::readResponse(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    size_t headEnd;
    while ((headEnd = received_.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore(deadline)) return std::nullopt;
    }
    RawResponse response;
    response.head = received_.substr(0, headEnd + 2);
    // In "HTTP/1.1 200 OK" the status digits start at offset 9, and atoi stops at the space after
    // them.
    if (response.head.size() > 12) response.status = std::atoi(response.head.c_str() + 9);
    size_t length = 0;
    for (std::string name : {"Content-Length: ", "content-length: "}) {
        size_t at = response.head.find(name);
        if (at != std::string::npos) length = std::strtoul(response.head.c_str() + at + name.size(), nullptr, 10);
    }
    while (received_.size() < headEnd + 4 + length) {
        if (!readMore(deadline)) return std::nullopt;
    }
    response.body = received_.substr(headEnd + 4, length);
    // Removes just this answer, so the start of a pipelined next one stays for the next call.
    received_.erase(0, headEnd + 4 + length);
    return response;
}

bool RawConnection::waitForClose(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!closedByPeer_) {
        // readMore returns false for a timeout as well as for a close; closedByPeer_ tells the two
        // apart.
        if (!readMore(deadline) && !closedByPeer_) return false;
    }
    return true;
}

std::string rawPost(const std::string& path, const std::string& extraHeaders, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace server_test
