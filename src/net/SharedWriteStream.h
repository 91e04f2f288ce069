#pragma once

// A stream layer for Beast's WebSocket stream that lets two writers share the socket: Beast itself (the
// upgrade request, the pongs and close frames it sends on its own) and the transport, which writes
// batches of ready-made frames with one call. Each write goes out whole before the next one starts, in
// the order they were asked for, so frames of the two never interleave. Reads pass straight through.
// Everything runs on the thread that runs the connection.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

namespace net {

template <class Next>
class SharedWriteStream {
  public:
    using next_layer_type = Next;
    using executor_type = typename Next::executor_type;
    using ErrorCode = boost::beast::error_code;

    template <class... Args>
    explicit SharedWriteStream(Args&&... args) : next_(std::forward<Args>(args)...) {}

    executor_type get_executor() noexcept { return next_.get_executor(); }
    Next& next_layer() noexcept { return next_; }
    const Next& next_layer() const noexcept { return next_; }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        next_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    // Beast's writes. Each is written whole (allowed of a write_some), so a message Beast writes with one
    // call is never split by a batch. Its buffers need not outlive the call: they are copied.
    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        auto bytes = std::make_shared<std::vector<char>>(boost::asio::buffer_size(buffers));
        boost::asio::buffer_copy(boost::asio::buffer(*bytes), buffers);
        // std::function needs a copyable callable; Beast's handler moves into shared ownership.
        auto shared = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
        waiting_.push_back({boost::asio::buffer(*bytes), [bytes, shared](ErrorCode ec) {
                                std::move (*shared)(ec, ec ? 0 : bytes->size());
                            }});
        Pump();
    }

    // The transport's writes: `bytes` must stay unchanged until `done` is called.
    void WriteBatch(const std::string& bytes, std::function<void(ErrorCode)> done) {
        waiting_.push_back({boost::asio::buffer(bytes), std::move(done)});
        Pump();
    }

  private:
    struct Write {
        boost::asio::const_buffer bytes;
        std::function<void(ErrorCode)> done;  // keeps the bytes and their owner alive
    };

    // The write in flight is owned by its completion handler, so that what it keeps alive is released
    // even when the I/O context is stopped and the handler destroyed without running.
    void Pump() {
        if (writing_ || waiting_.empty()) return;
        writing_ = true;
        Write next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        boost::asio::const_buffer bytes = next.bytes;
        boost::asio::async_write(next_, bytes, [this, write = std::move(next)](ErrorCode ec, std::size_t) {
            writing_ = false;
            write.done(ec);
            Pump();
        });
    }

    Next next_;
    std::vector<Write> waiting_;  // at most one of Beast's and one batch
    bool writing_ = false;
};

// Tearing the connection down is the next layer's business (TCP shutdown, or the TLS close first).
template <class Next>
void teardown(boost::beast::role_type role, SharedWriteStream<Next>& stream, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, SharedWriteStream<Next>& stream, Handler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace net
