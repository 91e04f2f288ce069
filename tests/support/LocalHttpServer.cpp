/*
 * Serves scripted HTTP answers on a loopback port, including ones that hang, stop halfway or flood
 * the client. One thread accepts connections and gives each its own thread, which reads a request,
 * looks up its path, answers and closes. The mutex guards the routes, the open descriptors and the
 * connection threads. Blocking waits are either short polls that recheck stopping_ or socket calls
 * that the destructor wakes by shutting the descriptors down.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace testsupport {
namespace {

// Writes all of `data`; false once the peer is gone.
bool WriteAll(int fd, const char* data, std::size_t size, std::atomic<std::size_t>* counted = nullptr) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return; otherwise SIGPIPE could end the test process.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        if (counted) *counted += static_cast<std::size_t>(n);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to the end of the request's headers; the request line's path, "" when none came.
std::string ReadRequestPath(int fd, const std::atomic<bool>& stopping) {
    std::string text;
    char buffer[4096];
    while (text.find("\r\n\r\n") == std::string::npos && text.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        // The short timeout lets a silent client's thread notice `stopping` within about 100 ms.
        int ready = poll(&p, 1, 100);
        if (stopping) return {};
        if (ready <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the result is the 2 characters from 4,
    // "/a". A query string stays part of the path.
    std::size_t start = text.find(' ');
    std::size_t end = start == std::string::npos ? start : text.find(' ', start + 1);
    return end == std::string::npos ? std::string() : text.substr(start + 1, end - start - 1);
}

std::string StatusLine(int status) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Other") + "\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below. Listening
    // starts before the thread does, so clients can connect as soon as the constructor returns.
    addr.sin_port = 0;
    bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // The acceptor is joined first so that connections_ no longer grows while it is walked below.
    acceptor_.join();
    close(listenFd_);
    {
        std::lock_guard lock(mutex_);
        // Wakes threads blocked in recv or send. The lock is released before the joins because
        // Serve needs it to finish.
        for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : connections_) t.join();
}

std::string LocalHttpServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Held until the thread is stored, so Serve cannot remove the descriptor before it is
        // listed.
        std::lock_guard lock(mutex_);
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string path = ReadRequestPath(fd, stopping_);
    Route route;
    bool known = false;
    if (!path.empty()) {
        ++requests_;
        std::lock_guard lock(mutex_);
        auto it = routes_.find(path);
        // The route is copied under the lock, so a later Set() does not change an answer already
        // under way.
        if ((known = it != routes_.end())) route = it->second;
    }
    if (path.empty()) {
        // nothing to answer
    } else if (!known) {
        std::string answer = StatusLine(404) + "Content-Length: 0\r\nConnection: close\r\n\r\n";
        WriteAll(fd, answer.data(), answer.size());
    } else if (route.kind == Route::Kind::Hang) {
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
        using Kind = Route::Kind;
        // CutShort declares the full body but sends half: a 10-byte body announces 10 and delivers
        // 5. Flood declares no length, so only the close marks its end.
        std::size_t length = route.kind == Kind::Flood || route.kind == Kind::FloodDeclared
                                 ? route.floodBytes
                                 : route.body.size();
        std::string head = StatusLine(route.status) + "Content-Type: " + route.contentType + "\r\n";
        if (route.kind != Kind::Flood) head += "Content-Length: " + std::to_string(length) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (WriteAll(fd, head.data(), head.size())) {
            if (route.kind == Kind::Whole) {
                WriteAll(fd, route.body.data(), route.body.size(), &bytesSent_);
            } else if (route.kind == Kind::CutShort) {
                WriteAll(fd, route.body.data(), route.body.size() / 2, &bytesSent_);
            } else {
                const std::string chunk(64 * 1024, 'x');
                for (std::size_t sent = 0; sent < length && !stopping_;) {
                    // The last chunk is trimmed: 100000 bytes go out as 65536 and then 34464.
                    std::size_t n = std::min(chunk.size(), length - sent);
                    if (!WriteAll(fd, chunk.data(), n, &bytesSent_)) break;
                    sent += n;
                }
            }
        }
    }
    shutdown(fd, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    // Removing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that has already been closed and reused.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    close(fd);
}

}  // namespace testsupport
