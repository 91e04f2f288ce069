/*
 * Downloads over HTTP, with many transfers sharing one worker thread and one libcurl multi handle.
 * An HttpDownload and the worker share an HttpJob: the constructor queues it, the worker turns it
 * into a Transfer and drives it, and Finish() stores the outcome for TakeResult() to collect.
 * Cancelling sets a flag in the job and wakes the worker, which then drops the transfer. The job
 * is reference-counted, so either side may let go of it first.
 */
#include "HttpDownload.h"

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

// What the main thread and the worker share about one download.
struct HttpJob {
    // The URL and the limits are set before the job is queued and not changed afterwards, so the
    // worker reads them without the lock.
    std::string url;
    HttpLimits limits;
    // Atomic, because the worker reads it without taking `mutex`.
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
    // libcurl keeps pointers to this array and to the Transfer, so a Transfer must not move while
    // its handle lives; transfers_ therefore holds them by unique_ptr.
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so a body never holds more than the limit (returning less aborts).
    if (t.body.size() + n > t.job->limits.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.body.append(data, n);
    return n;
}

// The one worker thread of every download: a libcurl multi handle that it waits on, woken at once when a
// download starts or is cancelled, and a condition variable while it has nothing to do.
class Worker {
  public:
    // The first use starts the thread; it is stopped and joined when the program's statics are
    // destroyed.
    static Worker& Get() {
        static Worker worker;
        return worker;
    }

    void Add(std::shared_ptr<HttpJob> job) {
        // Counted before the worker can see the job. Otherwise the worker might finish it first
        // and take the unsigned count below zero.
        ++active_;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        Wake();
    }

    // The worker may be asleep in either of two places, so both are woken. The flag keeps a
    // wake-up that comes while it is busy, and curl_multi_wakeup() likewise makes the next poll
    // return at once.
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
        // Started last, since Run() uses multi_ at once.
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The thread has to be joined before the multi handle goes: it still uses the handle and
        // removes its remaining transfers on the way out.
        Wake();
        thread_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void Run() {
        std::vector<std::shared_ptr<HttpJob>> adopted;
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // Sleeps here only when nothing is being transferred; otherwise the wait is in
            // curl_multi_poll() below.
            if (transfers_.empty()) wake_.wait(lock, [this] { return stopping_ || woken_; });
            woken_ = false;
            if (stopping_) break;
            adopted.swap(incoming_);
            // The lock is not held during libcurl work or polling, so Add() and Wake() never wait
            // for the network.
            lock.unlock();
            for (auto& job : adopted) Begin(std::move(job));
            adopted.clear();
            // Done before the transfers are driven, so that a cancelled one fetches nothing more.
            DropCancelled();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            // Finish() removes the easy handle, which makes the message invalid; its fields are
            // therefore passed on first and `m` is not used afterwards.
            while (CURLMsg* m = curl_multi_info_read(multi_, &left))
                if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result);
            // Woken early by curl_multi_wakeup when a download starts or is cancelled.
            if (!transfers_.empty()) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            lock.lock();
        }
        // Transfers still open at shutdown are dropped without a result.
        lock.unlock();
        while (!transfers_.empty()) Drop(transfers_.size() - 1);
    }

    void Begin(std::shared_ptr<HttpJob> job) {
        // Cancelled while still queued: nobody is left to read a result, so only the count is put
        // right.
        if (job->cancelled) {
            --active_;
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl_easy_init();
        if (!t->easy) {
            Complete(*t->job, HttpResult{false, 0, {}, {}, "the download could not be set up"});
            --active_;
            return;
        }
        const HttpLimits& limits = t->job->limits;
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->job->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        // A declared length over the limit is refused before the body comes.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "discsoccer");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            Complete(*t->job, HttpResult{false, 0, {}, {}, "the download could not be started"});
            curl_easy_cleanup(e);
            --active_;
            return;
        }
        // Added only once the multi handle has accepted it, so Drop() can count on having
        // something to remove.
        transfers_.push_back(std::move(t));
    }

    void DropCancelled() {
        // Runs backwards because Drop() erases the entry and shifts those behind it.
        for (std::size_t i = transfers_.size(); i-- > 0;)
            if (transfers_[i]->job->cancelled) Drop(i);
    }

    // Takes the handle out of the multi handle before freeing it, as libcurl requires. It stores
    // no result, and `t` is gone after the erase.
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
        // The string belongs to the easy handle, so it is copied before Drop() frees that.
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
        const HttpLimits& limits = t.job->limits;
        // Size comes first because an abort by OnBody arrives as a write error, which would
        // otherwise give a vaguer message. CURLE_FILESIZE_EXCEEDED is the case of a declared
        // length over the limit.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "no complete answer within " + std::to_string(limits.timeout.count()) + " ms";
        } else if (code != CURLE_OK) {
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status > 299) {
            r.error = "the server answered HTTP " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        // The result is stored before Drop(), which destroys `t` and its reference to the job.
        Complete(*t.job, std::move(r));
        Drop(static_cast<std::size_t>(it - transfers_.begin()));
    }

    // Result and flag change under one lock, so whoever sees `done` also sees the whole result.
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
    // Counts queued jobs as well as running transfers; atomic because Active() reads it from other
    // threads.
    std::atomic<std::size_t> active_{0};
    std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread thread_;
};

}  // namespace

HttpDownload::HttpDownload(std::string url, HttpLimits limits) : job_(std::make_shared<HttpJob>()) {
    job_->url = std::move(url);
    job_->limits = limits;
    if (!job_->url.starts_with("http://") && !job_->url.starts_with("https://")) {
        job_->done = true;
        job_->result.error = "\"" + job_->url + "\" is not an http:// or https:// address";
        return;
    }
    Worker::Get().Add(job_);
}

HttpDownload::~HttpDownload() {
    Cancel();
}

HttpDownload::HttpDownload(HttpDownload&& other) noexcept : job_(std::move(other.job_)) {}

HttpDownload& HttpDownload::operator=(HttpDownload&& other) noexcept {
    // Without this test a self-assignment would cancel the download it is meant to keep.
    if (this != &other) {
        Cancel();
        job_ = std::move(other.job_);
    }
    return *this;
}

// Gives the result once. It is empty while the download runs, and also after the result was taken,
// after a cancel and after a move.
std::optional<HttpResult> HttpDownload::TakeResult() {
    if (!job_) return std::nullopt;
    HttpResult result;
    {
        std::lock_guard lock(job_->mutex);
        if (!job_->done) return std::nullopt;
        result = std::move(job_->result);
    }
    job_.reset();
    return result;
}

void HttpDownload::Cancel() {
    if (!job_) return;
    bool finished;
    {
        std::lock_guard lock(job_->mutex);
        finished = job_->done;
    }
    // Set before the wake-up, so the woken worker finds it. The worker holds its own reference, so
    // the reset does not free a job in use. A finished job needs no wake-up, and a second call
    // returns at the top.
    job_->cancelled = true;
    job_.reset();
    if (!finished) Worker::Get().Wake();
}

// Starts the worker thread if no download has done so yet.
std::size_t HttpDownload::ActiveTransfers() {
    return Worker::Get().Active();
}

}  // namespace net
