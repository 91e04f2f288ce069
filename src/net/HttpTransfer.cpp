/*
 * Runs HTTP requests through one libcurl multi handle on a single background thread, so the
 * calling thread just starts, polls and cancels. A new transfer reserves a slot, is queued under
 * the worker's lock and wakes the thread, which adopts it, drives it and publishes the result
 * under the job's own lock for TakeResult() to move out. Caller and worker share a job by
 * shared_ptr, so either may let go first. Cancelling sets an atomic flag and wakes the thread,
 * which then removes the handle. A reserved slot has to be given back once, whichever way the job
 * ends.
 */
#include "HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace net {
namespace detail {

// What the main thread and the worker share about one transfer.
struct HttpJob {
    HttpRequest request;  // the worker reads it; the main thread leaves it alone once started
    // Atomic because the main thread sets it without taking `mutex`, while the worker reads it
    // between steps.
    std::atomic<bool> cancelled{false};
    std::mutex mutex;  // guards `done` and `result`
    bool done = false;
    HttpResult result;
};

}  // namespace detail

namespace {

using detail::HttpJob;

// A transfer in progress; worker thread only.
struct Transfer {
    std::shared_ptr<HttpJob> job;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl takes a return value other than the byte count as an abort. A body of exactly maxBytes
// passes: with a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 stops the
// transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so a body never holds more than the limit (returning less aborts).
    if (t.body.size() + n > t.job->request.limits.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.body.append(data, n);
    return n;
}

// The one worker thread of every transfer: a libcurl multi handle that it waits on, woken at once when a
// transfer starts or is cancelled, and a condition variable while it has nothing to do.
class Worker {
  public:
    static Worker& Get() {
        static Worker worker;
        return worker;
    }

    // False, and nothing started, when kMaxActive transfers are running.
    bool Add(std::shared_ptr<HttpJob> job) {
        // Reserves the slot before queueing, so the count cannot pass kMaxActive. A failed
        // exchange reloads `n` and the limit is tested again: 15 becomes 16, and 16 is refused.
        std::size_t n = active_.load();
        do {
            if (n >= HttpTransfer::kMaxActive) return false;
        } while (!active_.compare_exchange_weak(n, n + 1));
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        Wake();
        return true;
    }

    // The thread sleeps in one of two places, on the condition variable when idle or in
    // curl_multi_poll while transfers run. The caller cannot tell which, so both are signalled. A
    // wakeup sent before the poll begins makes that poll return at once.
    void Wake() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_one();
        curl_multi_wakeup(multi_);
    }

    std::size_t Active() const { return active_; }

  private:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The thread must be woken to see the flag, and joined before the multi handle it uses is
        // freed.
        Wake();
        thread_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void Run() {
        std::vector<std::shared_ptr<HttpJob>> adopted;
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (transfers_.empty()) wake_.wait(lock, [this] { return stopping_ || woken_; });
            // Cleared under the same lock that guards the swap, so a job queued later sets it
            // again and is picked up in the next round.
            woken_ = false;
            if (stopping_) break;
            adopted.swap(incoming_);
            lock.unlock();
            for (auto& job : adopted) Begin(std::move(job));
            adopted.clear();
            DropCancelled();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            // Finish() gets the handle and code by value, since removing the handle invalidates
            // the message `m` points to.
            while (CURLMsg* m = curl_multi_info_read(multi_, &left))
                if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result);
            // Woken early by curl_multi_wakeup when a transfer starts or is cancelled.
            if (!transfers_.empty()) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            lock.lock();
        }
        lock.unlock();
        while (!transfers_.empty()) Drop(transfers_.size() - 1);
    }

    void Begin(std::shared_ptr<HttpJob> job) {
        if (job->cancelled) {
            --active_;
            return;
        }
        // On the heap so its address stays the same when transfers_ grows: libcurl keeps pointers
        // to the Transfer and to its errorText.
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl_easy_init();
        if (!t->easy) {
            Complete(*t->job, HttpResult{false, 0, {}, {}, "the transfer could not be set up"});
            --active_;
            return;
        }
        const HttpRequest& request = t->job->request;
        const HttpLimits& limits = request.limits;
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for timeouts, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        // A declared length over the limit is refused before the body comes.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "discsoccer");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Without a body given here, libcurl would ask its read callback for the POST data.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
        }
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            Complete(*t->job, HttpResult{false, 0, {}, {}, "the transfer could not be started"});
            curl_easy_cleanup(e);
            --active_;
            return;
        }
        transfers_.push_back(std::move(t));
    }

    void DropCancelled() {
        // Goes backwards, because Drop() erases at `i` and shifts just the entries already
        // visited.
        for (std::size_t i = transfers_.size(); i-- > 0;)
            if (transfers_[i]->job->cancelled) Drop(i);
    }

    // The handle leaves the multi before it is cleaned up, and the Transfer is erased last because
    // the handle points into it. This also gives back the slot, so callers must not decrement
    // active_ themselves.
    void Drop(std::size_t index) {
        Transfer& t = *transfers_[index];
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
        --active_;
    }

    void Finish(CURL* easy, CURLcode code) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) return;
        Transfer& t = **it;
        HttpResult r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        const char* type = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
        const HttpRequest& request = t.job->request;
        const HttpLimits& limits = request.limits;
        // Tested first, because a body stopped by OnBody comes back as a general write error,
        // which would hide the real reason.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "no complete answer within " + std::to_string(limits.timeout.count()) + " ms";
        } else if (code != CURLE_OK) {
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status > 299) {
            // Redirects are not followed, so a 301 ends here as a failure too.
            r.error = "the server answered HTTP " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
            // Called without the job's lock, so the main thread can still poll or cancel
            // meanwhile. Other transfers wait until it returns, as they share this thread.
            if (request.onWorker && !t.job->cancelled) {
                request.onWorker(r);
                // The callback may have cleared `ok`; this keeps the rule that a failed result has
                // no body.
                if (!r.ok) r.body.clear();
            }
        }
        Complete(*t.job, std::move(r));
        // Must come last: it destroys the Transfer, and `t`, `request` and `limits` refer into it
        // or its job.
        Drop(static_cast<std::size_t>(it - transfers_.begin()));
    }

    static void Complete(HttpJob& job, HttpResult result) {
        std::lock_guard lock(job.mutex);
        job.result = std::move(result);
        job.done = true;
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;  // guards incoming_, woken_, stopping_
    std::condition_variable wake_;
    std::vector<std::shared_ptr<HttpJob>> incoming_;
    bool woken_ = false;
    bool stopping_ = false;
    // Counts reserved slots, so jobs still waiting in incoming_ are included.
    std::atomic<std::size_t> active_{0};
    std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread thread_;
};

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request) : job_(std::make_shared<HttpJob>()) {
    job_->request = std::move(request);
    const std::string& url = job_->request.url;
    std::string refused;
    // A refused address never reaches Worker::Get(), so it does not start the thread.
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        refused = "\"" + url + "\" is not an http:// or https:// address";
    else if (!Worker::Get().Add(job_))
        refused = "not started: " + std::to_string(kMaxActive) + " transfers are running";
    if (!refused.empty()) {
        // No lock needed: a refused job was not queued, so no other thread can see it.
        job_->done = true;
        job_->result.error = std::move(refused);
    }
}

HttpTransfer::HttpTransfer(std::string url, HttpLimits limits)
    : HttpTransfer(HttpRequest{HttpRequest::Method::Get, std::move(url), limits, {}}) {}

HttpTransfer::~HttpTransfer() {
    Cancel();
}

HttpTransfer::HttpTransfer(HttpTransfer&& other) noexcept : job_(std::move(other.job_)) {}

HttpTransfer& HttpTransfer::operator=(HttpTransfer&& other) noexcept {
    if (this != &other) {
        // Letting go of the old job without this would leave its transfer running with nobody to
        // take the result.
        Cancel();
        job_ = std::move(other.job_);
    }
    return *this;
}

std::optional<HttpResult> HttpTransfer::TakeResult() {
    if (!job_) return std::nullopt;
    HttpResult result;
    {
        std::lock_guard lock(job_->mutex);
        if (!job_->done) return std::nullopt;
        result = std::move(job_->result);
    }
    // The lock's scope has ended by now, since this may free the job and its mutex with it.
    job_.reset();
    return result;
}

void HttpTransfer::Cancel() {
    if (!job_) return;
    bool finished;
    {
        std::lock_guard lock(job_->mutex);
        finished = job_->done;
    }
    job_->cancelled = true;
    job_.reset();
    // A finished job has nothing left to stop, so the thread is left asleep.
    if (!finished) Worker::Get().Wake();
}

std::size_t HttpTransfer::ActiveTransfers() {
    return Worker::Get().Active();
}

std::string EscapeQuery(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give a table index of 0 to 15. A space (0x20) becomes "%20",
    // and the two UTF-8 bytes C3 A9 become "%C3%A9".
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
