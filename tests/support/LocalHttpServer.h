#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for tests of the downloads: each path answers as its route says,
// including the ways a server goes wrong (no answer, a body cut short, a body far larger than it should
// be). Each connection gets its own thread; everything stops with the server.
class LocalHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string contentType = "application/octet-stream";
        std::string body;
        enum class Kind {
            Whole,          // Content-Length and the body
            Hang,           // accepts and reads the request, then never answers
            CutShort,       // Content-Length of the whole body, half of it, then the connection closes
            Flood,          // `floodBytes` of filler, with no Content-Length (ends with the connection)
            FloodDeclared,  // the same with a Content-Length that declares them
        } kind = Kind::Whole;
        std::size_t floodBytes = 0;
    };

    LocalHttpServer();  // listening at once on a free port
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Set(const std::string& path, Route route);
    int port() const { return port_; }
    std::string Url() const;  // http://127.0.0.1:PORT
    // Requests received so far (any path).
    int requests() const { return requests_; }
    // Bytes of bodies written so far (a client that gave up stops the count early).
    std::size_t bytesSent() const { return bytesSent_; }

  private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<std::size_t> bytesSent_{0};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
    std::thread acceptor_;
};

}  // namespace testsupport
