#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// How much one transfer may take.
struct HttpLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;    // a longer body is refused
    std::chrono::milliseconds timeout{15000};  // the whole transfer, connecting included
    std::chrono::milliseconds connectTimeout{5000};
};

// What a transfer ended with.
struct HttpResult {
    bool ok = false;          // a 2xx answer whose whole body arrived within the limits
    long status = 0;          // the HTTP status, 0 when no answer came
    std::string contentType;  // as the server gave it, "" when none
    std::string body;         // the body of an `ok` answer, else empty
    std::string error;        // why it failed, one line ("" when ok)
};

struct HttpRequest {
    enum class Method { Get, Post };  // a POST sends an empty body: what it says is in the query
    Method method = Method::Get;
    std::string url;
    HttpLimits limits;
    // Runs on the worker thread once an `ok` answer is in, before it is handed over: the place for slow
    // work such as decoding a picture. It may turn the result into a failure (clear `ok`, set `error`).
    // It must touch nothing of the main thread's: the transfer's owner may be gone by then.
    std::function<void(HttpResult&)> onWorker;
};

namespace detail {
struct HttpJob;
}

// One HTTP(S) request on the transfers' worker thread (libcurl), so the main thread never waits on the
// network. Made and polled on the main thread: TakeResult() hands the result over once, when it is there.
// Destroying the transfer, or Cancel(), stops it at once and drops whatever arrives later.
// Only http:// and https:// addresses are fetched; redirects are not followed; at most kMaxActive
// transfers run at once, and one more is refused at once.
class HttpTransfer {
  public:
    static constexpr std::size_t kMaxActive = 16;

    HttpTransfer() = default;  // none running
    explicit HttpTransfer(HttpRequest request);
    // A plain GET.
    explicit HttpTransfer(std::string url, HttpLimits limits = {});
    ~HttpTransfer();
    HttpTransfer(HttpTransfer&& other) noexcept;
    HttpTransfer& operator=(HttpTransfer&& other) noexcept;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Started and its result not taken yet.
    bool running() const { return job_ != nullptr; }
    // The result once the transfer has ended (then this transfer is no longer running), else nullopt.
    std::optional<HttpResult> TakeResult();
    // Stops the transfer; nothing of it is handed over afterwards.
    void Cancel();

    // Transfers started and not finished or cancelled yet, on the worker thread (tests).
    static std::size_t ActiveTransfers();

  private:
    std::shared_ptr<detail::HttpJob> job_;
};

// `text` with everything but unreserved characters percent-encoded, for a value in a URL's query.
std::string EscapeQuery(std::string_view text);

}  // namespace net
