#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace net {

// What one HTTP request brought back.
struct HttpResponse {
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // at most the request's maxBytes
    std::string error;  // "" when a 2xx answer came whole within the limits; else one line saying why
    bool ok() const { return error.empty(); }
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;                  // http:// or https:// only; redirects are not followed
    std::size_t maxBytes = 1u << 20;  // a longer body fails the request ("a huge download")
    double timeoutSeconds = 10.0;     // for the whole transfer
    // Runs on the worker thread once the body is in (the place for slow decoding); may set `error`.
    std::function<void(HttpResponse&)> onWorker;
    // Runs on the main thread, from Poll(), with the outcome.
    std::function<void(HttpResponse&)> onDone;
};

// Plain HTTP downloads with libcurl on one worker thread. Requests wait in a bounded queue; outcomes are
// handed back to the main thread by Poll(), in the order they finished. Destruction stops the worker,
// aborting a transfer in progress; outcomes not polled by then are dropped.
class HttpClient {
  public:
    static constexpr std::size_t kMaxQueued = 16;  // requests waiting or in progress

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. False (with one log line) when kMaxQueued requests are already queued.
    bool Start(HttpRequest request);
    // Main thread: runs the onDone of every request finished since the last call.
    void Poll();
    // Requests started and not yet handed back by Poll().
    std::size_t pending() const;

    // `text` with everything but unreserved characters percent-encoded, for a URL's query.
    static std::string Escape(std::string_view text);

  private:
    struct Finished {
        HttpRequest request;
        HttpResponse response;
    };
    void Run();
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& stopping);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> queue_;
    std::vector<Finished> finished_;
    std::vector<Finished> delivering_;  // main thread only: the batch being handed back
    std::size_t inFlight_ = 0;          // taken by the worker and not finished yet
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace net
