#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace net {

// How much one download may take.
struct HttpLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;    // a longer body is refused
    std::chrono::milliseconds timeout{15000};  // the whole transfer, connecting included
    std::chrono::milliseconds connectTimeout{5000};
};

// What a download ended with.
struct HttpResult {
    bool ok = false;          // a 2xx answer whose whole body arrived within the limits
    long status = 0;          // the HTTP status, 0 when no answer came
    std::string contentType;  // as the server gave it, "" when none
    std::string body;         // the body of an `ok` answer, else empty
    std::string error;        // why it failed, one line ("" when ok)
};

namespace detail {
struct HttpJob;
}

// One HTTP(S) GET on the downloads' worker thread (libcurl), so the main thread never waits on the
// network. Made and polled on the main thread: TakeResult() hands the result over once, when it is there.
// Destroying the download, or Cancel(), stops the transfer at once and drops whatever arrives later.
// Only http:// and https:// addresses are fetched; redirects are not followed.
class HttpDownload {
  public:
    HttpDownload() = default;  // none running
    HttpDownload(std::string url, HttpLimits limits = {});
    ~HttpDownload();
    HttpDownload(HttpDownload&& other) noexcept;
    HttpDownload& operator=(HttpDownload&& other) noexcept;
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // Started and its result not taken yet.
    bool running() const { return job_ != nullptr; }
    // The result once the transfer has ended (then this download is no longer running), else nullopt.
    std::optional<HttpResult> TakeResult();
    // Stops the transfer; nothing of it is handed over afterwards.
    void Cancel();

    // Transfers started and not finished or cancelled yet, on the worker thread (tests).
    static std::size_t ActiveTransfers();

  private:
    std::shared_ptr<detail::HttpJob> job_;
};

}  // namespace net
