/*
 * Plays a WebSocket server on the loopback address, plain or over TLS, whose answers are dictated
 * step by step by a test. It has no thread of its own: the asynchronous work advances while
 * Accept, Receive, WaitClosed or a reset runs the I/O context, and sends are blocking writes.
 * Accept takes one connection, performs the upgrade and starts a read loop that queues incoming
 * frames for Receive. One connection exists at a time, and a further Accept drops the previous one
 * together with its unread frames.
 */
#include "ScriptedPeer.h"

#include <deque>
#include <type_traits>
#include <variant>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace nettest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

struct ScriptedPeer::Impl {
    // Declared first and so destroyed last, because the acceptor and the streams below are bound
    // to this context.
    asio::io_context io;
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    std::variant<std::monostate, std::unique_ptr<PlainWs>, std::unique_ptr<TlsWs>> ws;
    beast::flat_buffer readBuffer;
    bool reading = false;
    bool closed = false;
    std::deque<std::string> frames;
    std::string target;
    std::string serverName;
    int port = 0;

    // Runs the I/O context on this thread until `done` or the deadline.
    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return false;
            // A context that ran out of work is stopped and would return at once without running
            // handlers queued later, so it has to be restarted.
            if (io.stopped()) io.restart();
            io.run_one_for(std::min<std::chrono::steady_clock::duration>(deadline - now, 20ms));
        }
        return true;
    }

    // Calls f with whichever stream type is in use, which is why callers pass generic lambdas.
    // Without a connection f is not called, so sending then does nothing.
    template <class F>
    void WithStream(F f) {
        if (auto* plain = std::get_if<std::unique_ptr<PlainWs>>(&ws)) return f(**plain);
        if (auto* secure = std::get_if<std::unique_ptr<TlsWs>>(&ws)) return f(**secure);
    }

    // Keeps one read outstanding: each completed frame is queued and the next read started. The
    // first error, including the client's close, sets `closed` and ends the loop.
    void StartRead() {
        if (reading || closed) return;
        reading = true;
        WithStream([this](auto& stream) {
            stream.async_read(readBuffer, [this](beast::error_code ec, std::size_t) {
                reading = false;
                if (ec) {
                    closed = true;
                    return;
                }
                frames.push_back(beast::buffers_to_string(readBuffer.data()));
                readBuffer.consume(readBuffer.size());
                StartRead();
            });
        });
    }

    // Cuts the connection at the TCP level, without a WebSocket close handshake. The aborted read
    // sets `closed`, so that flag is cleared after the wait, ready for the next connection.
    void Reset() {
        WithStream([](auto& stream) {
            beast::error_code ec;
            beast::get_lowest_layer(stream).socket().close(ec);
        });
        // Let aborted handlers of the old connection run before its stream goes away.
        RunUntil([this] { return !reading; }, 500ms);
        ws = std::monostate{};
        readBuffer.clear();
        frames.clear();
        closed = false;
    }
};

ScriptedPeer::ScriptedPeer(std::optional<Tls> tls) : impl_(std::make_unique<Impl>()) {
    if (tls) {
        impl_->tls.emplace(asio::ssl::context::tls_server);
        impl_->tls->use_certificate_chain_file(tls->certFile);
        impl_->tls->use_private_key_file(tls->keyFile, asio::ssl::context::pem);
    }
    // Port 0 lets the system choose a free port. Listening starts here, so a client can connect
    // before Accept() is called; the kernel holds the connection until then.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    // Remembered now because a closed acceptor has no local endpoint: after StopListening() the
    // URL still names the port nobody answers on.
    impl_->port = impl_->acceptor.local_endpoint().port();
}

ScriptedPeer::~ScriptedPeer() {
    // Ends the pending read while Impl still exists, as its handler writes to Impl's members.
    impl_->Reset();
}

int ScriptedPeer::Port() const {
    return impl_->port;
}

std::string ScriptedPeer::Url(std::string_view host) const {
    return std::string(impl_->tls ? "wss://" : "ws://") + std::string(host) + ":" + std::to_string(Port());
}

const std::string& ScriptedPeer::Target() const {
    return impl_->target;
}
const std::string& ScriptedPeer::ServerName() const {
    return impl_->serverName;
}

bool ScriptedPeer::Accept(std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    s.Reset();
    bool done = false;
    bool ok = false;
    auto socket = std::make_shared<tcp::socket>(s.io);
    auto request = std::make_shared<http::request<http::string_body>>();
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto finish = [&](bool success) {
        ok = success;
        done = true;
    };
    // The handlers refer to the local `ok` and `done`, while the shared pointers they copy keep
    // socket, request and buffer alive for as long as an operation needs them.
    s.acceptor.async_accept(*socket, [&, socket](beast::error_code ec) {
        if (ec) return finish(false);
        socket->set_option(tcp::no_delay(true));
        if (!s.tls) {
            s.ws = std::make_unique<PlainWs>(beast::tcp_stream(std::move(*socket)));
            auto& stream = *std::get<std::unique_ptr<PlainWs>>(s.ws);
            // The upgrade request is read separately, not left to the WebSocket stream, so that
            // its target can be recorded before the parsed request is accepted.
            http::async_read(stream.next_layer(), *buffer, *request,
                             [&, request, buffer](beast::error_code re, std::size_t) {
                                 if (re) return finish(false);
                                 s.target = std::string(request->target());
                                 stream.async_accept(*request, [&](beast::error_code ae) { finish(!ae); });
                             });
        } else {
            s.ws = std::make_unique<TlsWs>(beast::tcp_stream(std::move(*socket)), *s.tls);
            auto& stream = *std::get<std::unique_ptr<TlsWs>>(s.ws);
            stream.next_layer().async_handshake(asio::ssl::stream_base::server, [&](beast::error_code e) {
                if (e) return finish(false);
                const char* name =
                    SSL_get_servername(stream.next_layer().native_handle(), TLSEXT_NAMETYPE_host_name);
                // The name is null when the client sent no server name in the TLS handshake.
                s.serverName = name ? name : "";
                // http::async_read needs the TLS stream, which is the websocket's next layer.
                http::async_read(stream.next_layer(), *buffer, *request,
                                 [&, request, buffer](beast::error_code re, std::size_t) {
                                     if (re) return finish(false);
                                     s.target = std::string(request->target());
                                     stream.async_accept(*request,
                                                         [&](beast::error_code ae) { finish(!ae); });
                                 });
            });
        }
    });
    if (!s.RunUntil([&] { return done; }, timeout)) {
        // A cancelled accept still completes, with an error, and its handler sets the `done`
        // waited for below.
        s.acceptor.cancel();
        s.Reset();
        s.RunUntil([&] { return done; }, 500ms);
        return false;
    }
    if (ok) s.StartRead();
    return ok;
}

void ScriptedPeer::SendOpen(int pingIntervalMs, int pingTimeoutMs, long maxPayload) {
    // "0" is the Engine.IO open packet. Its sid is fixed and differs from the one Join() sends in
    // the Socket.IO connect answer, so a client that reports the wrong one is noticed.
    Send("0{\"sid\":\"engine-sid\",\"upgrades\":[],\"pingInterval\":" + std::to_string(pingIntervalMs) +
         ",\"pingTimeout\":" + std::to_string(pingTimeoutMs) +
         ",\"maxPayload\":" + std::to_string(maxPayload) + "}");
}

bool ScriptedPeer::Join(std::string_view sid, int pingIntervalMs, int pingTimeoutMs, long maxPayload) {
    SendOpen(pingIntervalMs, pingTimeoutMs, maxPayload);
    auto first = Receive();
    // A time-out or closed connection gives an empty optional, which also compares unequal to "40"
    // and makes the join fail.
    if (first != "40") return false;
    Send("40{\"sid\":\"" + std::string(sid) + "\"}");
    return true;
}

void ScriptedPeer::Send(std::string_view text) {
    impl_->WithStream([&](auto& stream) {
        beast::error_code ec;
        stream.text(true);
        // The write error is dropped: a script may send to a client that has already gone, and the
        // test judges by what it receives afterwards.
        stream.write(asio::buffer(text.data(), text.size()), ec);
    });
}

void ScriptedPeer::SendBinary(std::string_view bytes) {
    impl_->WithStream([&](auto& stream) {
        beast::error_code ec;
        stream.binary(true);
        stream.write(asio::buffer(bytes.data(), bytes.size()), ec);
        // Message type is a lasting setting of the stream, so it is put back to text.
        stream.text(true);
    });
}

void ScriptedPeer::WriteRaw(std::string_view bytes) {
    impl_->WithStream([&](auto& stream) {
        beast::error_code ec;
        // Writes to the layer below the WebSocket stream, so the bytes carry no frame header; over
        // TLS they are still encrypted.
        asio::write(stream.next_layer(), asio::buffer(bytes.data(), bytes.size()), ec);
    });
}

std::optional<std::string> ScriptedPeer::Receive(std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    // Queued frames are handed out even after the connection has closed. An empty result means
    // that nothing came in time or that the connection ended with the queue empty.
    s.RunUntil([&] { return !s.frames.empty() || s.closed; }, timeout);
    if (s.frames.empty()) return std::nullopt;
    std::string frame = std::move(s.frames.front());
    s.frames.pop_front();
    return frame;
}

bool ScriptedPeer::WaitClosed(std::chrono::milliseconds timeout) {
    Impl& s = *impl_;
    // Frames that arrive during the wait stay queued for Receive().
    return s.RunUntil([&] { return s.closed; }, timeout);
}

void ScriptedPeer::Drop() {
    // The acceptor stays open, so the client's next attempt can be taken with Accept().
    impl_->Reset();
}

void ScriptedPeer::StopListening() {
    beast::error_code ec;
    impl_->acceptor.close(ec);
}

}  // namespace nettest
