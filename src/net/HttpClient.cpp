/*
 * Runs HTTP requests one at a time on a worker thread. Start() queues a request, Run() takes it,
 * lets Perform() do the blocking transfer and stores the outcome, and Poll() hands the outcomes to
 * their callbacks on the calling thread. One mutex guards the queue, the finished list and the
 * in-flight count, and it is not held during transfers or callbacks.
 */
#include "HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

namespace net {
namespace {

// What the libcurl callbacks reach through their user pointer. It lives on Perform()'s stack, as
// long as the transfer.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* stopping;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (t->body->size() + bytes > t->maxBytes) {
        // Remembered because libcurl itself reports the abort only as a write error.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body->append(data, bytes);
    return bytes;
}

// A nonzero return makes libcurl abort the transfer, which is how the destructor gets out of a
// long download.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

// The static makes the initialisation run once per process, even with several clients; a failure
// is logged for each client.
void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) spdlog::error("http: libcurl could not be initialised");
}

}  // namespace

HttpClient::HttpClient() {
    InitCurlOnce();
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        // Set under the mutex although it is atomic: otherwise the worker could test the
        // condition, miss the notification and sleep on, and join() would hang. It is atomic
        // because OnProgress reads it without the lock.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool HttpClient::Start(HttpRequest request) {
    {
        std::lock_guard lock(mutex_);
        // Finished outcomes count too until Poll() takes them: 10 waiting, 1 in flight and 5
        // finished make 16, and the next request is refused.
        if (queue_.size() + inFlight_ + finished_.size() >= kMaxQueued) {
            spdlog::warn("http: {} not fetched: {} requests are already waiting", request.url, kMaxQueued);
            return false;
        }
        queue_.push_back(std::move(request));
    }
    wake_.notify_one();
    return true;
}

std::size_t HttpClient::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + inFlight_ + finished_.size();
}

void HttpClient::Poll() {
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Taking the batch out under the lock lets the callbacks run without it, so an onDone may
        // call Start().
        delivering_.swap(finished_);
    }
    for (Finished& f : delivering_)
        if (f.request.onDone) f.request.onDone(f.response);
    delivering_.clear();
}

void HttpClient::Run() {
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Requests still in the queue are dropped without a callback.
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
            ++inFlight_;
        }
        HttpResponse response = Perform(request, stopping_);
        if (response.ok() && request.onWorker) request.onWorker(response);
        std::lock_guard lock(mutex_);
        // The count goes down under the same lock that adds the outcome, so pending() never misses
        // a request between the two.
        --inFlight_;
        if (stopping_) return;
        finished_.push_back({std::move(request), std::move(response)});
    }
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& stopping) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "libcurl could not start a transfer";
        return r;
    }
    Transfer t{&r.body, request.maxBytes, false, &stopping};
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // The progress callback is off by default, and without it `stopping` would not be noticed
    // during a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "discsoccer-http");
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // A POST is sent with an explicitly empty body; without these fields libcurl would ask its
        // read callback for one.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    // The size comes first, since that abort also sets `code`. The status counts only after a
    // complete transfer.
    if (t.tooLarge) {
        r.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = message[0] ? message : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    // A partial body or an error page does not reach the callbacks.
    if (!r.ok()) r.body.clear();
    return r;
}

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 character becomes two escapes,
// such as %C3%A9.
std::string HttpClient::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace net
