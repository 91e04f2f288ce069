/*
 * Carries one WebSocket connection, plain or TLS, as a chain of asynchronous steps: resolve,
 * connect, TLS handshake if secure, upgrade, then one read after another. Each pending operation
 * holds a shared_ptr to the transport, which keeps it alive until the handler has run. Outgoing
 * frames are encoded into batch_ and written beneath Beast's WebSocket layer, while Beast does the
 * reading and the close handshake. aborted_ marks the end: once Abort, a failure or a finished
 * close has set it, later completions return without calling the listener.
 */
#include "net/WebSocketTransport.h"

#include <type_traits>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "net/ClientFrames.h"
#include "net/SharedWriteStream.h"

namespace net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

using PlainStream = websocket::stream<SharedWriteStream<beast::tcp_stream>>;
using TlsStream = websocket::stream<SharedWriteStream<beast::ssl_stream<beast::tcp_stream>>>;

TransportFailure Classify(const beast::error_code& ec) {
    // Closed covers an orderly WebSocket close as well as a connection that simply ended,
    // including a TLS stream cut off without its closing alert.
    if (ec == websocket::error::closed || ec == asio::error::eof || ec == beast::http::error::end_of_stream ||
        ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
        ec == asio::ssl::error::stream_truncated)
        return TransportFailure::Closed;
    if (ec == websocket::error::message_too_big || ec == websocket::error::buffer_overflow)
        return TransportFailure::TooBig;
    // This compares with an error condition, which matches a whole family of Beast framing errors,
    // not one code.
    if (ec == websocket::condition::protocol_violation) return TransportFailure::BadFrame;
    return TransportFailure::Error;
}

// One class serves both stream types. Code under `if constexpr (kSecure)` is discarded for the
// plain stream, which has no TLS layer to call.
template <class Stream>
class BeastTransport final : public Transport, public std::enable_shared_from_this<BeastTransport<Stream>> {
  public:
    static constexpr bool kSecure = std::is_same_v<Stream, TlsStream>;
    static constexpr std::size_t kKeptBatchCapacity = 256 * 1024;

    // The listener is held by reference and must outlive every callback.
    BeastTransport(asio::any_io_executor executor, TransportListener& listener, std::uint64_t id,
                   const TransportSettings& settings)
        : listener_(listener),
          id_(id),
          settings_(settings),
          tls_(asio::ssl::context::tls_client),
          resolver_(executor),
          ws_(MakeStream(executor)) {}

    void Open() override {
        if constexpr (kSecure) {
            std::string problem = PrepareTls();
            // TLS setup problems are reported before any network activity, and synchronously: the
            // listener can hear of the failure before Open returns.
            if (!problem.empty()) return Fail(TransportFailure::Connect, problem);
        }
        resolver_.async_resolve(
            settings_.address.host, settings_.address.port,
            beast::bind_front_handler(&BeastTransport::OnResolve, this->shared_from_this()));
    }

    // OnWrite clears the whole batch, so a frame added during a flush would be lost.
    void Add(std::string_view frame) override { AppendClientTextFrame(batch_, frame, masks_.Next()); }

    std::size_t Pending() const override { return batch_.size(); }

    void Flush() override {
        // The batch already holds complete client frames, so it bypasses ws_, which would frame it
        // again. Beast's own control frames pass through this same layer.
        ws_.next_layer().WriteBatch(
            batch_, [self = this->shared_from_this()](beast::error_code ec) { self->OnWrite(ec); });
    }

    void Close() override {
        ws_.async_close(websocket::close_code::normal,
                        beast::bind_front_handler(&BeastTransport::OnClose, this->shared_from_this()));
    }

    void Abort() override {
        // Set before cancelling, because cancelled operations still complete and their handlers
        // must find the flag. The resolver is cancelled separately, since a lookup does not depend
        // on the socket.
        aborted_ = true;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

  private:
    // Runs in the constructor's initializer list, so it may use only members declared before ws_.
    Stream MakeStream(asio::any_io_executor executor) {
        if constexpr (kSecure) {
            return Stream(executor, tls_);
        } else {
            return Stream(executor);
        }
    }

    // Trust the system store (plus an optional extra CA), require TLS 1.2 or newer, verify the chain and
    // the host name (or IP address), and send SNI.
    std::string PrepareTls() {
        beast::error_code ec;
        SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
        tls_.set_default_verify_paths(ec);
        if (ec) return "cannot load the system certificate store: " + ec.message();
        if (!settings_.extraCaFile.empty()) {
            tls_.load_verify_file(settings_.extraCaFile, ec);
            if (ec) return "cannot load CA file " + settings_.extraCaFile + ": " + ec.message();
        }
        auto& tlsStream = ws_.next_layer().next_layer();
        tlsStream.set_verify_mode(asio::ssl::verify_peer);
        SSL* ssl = tlsStream.native_handle();
        const std::string& host = settings_.address.host;
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        beast::error_code notAddress;
        asio::ip::make_address(host, notAddress);
        if (!notAddress) {
            if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1)
                return "cannot set the expected address";
        } else {
            // A wildcard must fill a whole label: "*.example.com" can match, "ga*.example.com"
            // cannot.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
                return "cannot set the expected host name";
            if (SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) return "cannot set SNI";
        }
        return {};
    }

    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        // Abort may arrive after the lookup has finished but before this handler runs; without the
        // check, the connect would start on a dropped transport.
        if (aborted_) return;
        if (ec)
            return Fail(TransportFailure::Connect, "resolve " + settings_.address.host + ": " + ec.message());
        beast::get_lowest_layer(ws_).async_connect(
            results, beast::bind_front_handler(&BeastTransport::OnConnect, this->shared_from_this()));
    }

    void OnConnect(beast::error_code ec, const tcp::endpoint&) {
        if (aborted_) return;
        if (ec) return Fail(TransportFailure::Connect, "connect: " + ec.message());
        // Small frames both ways: waiting to coalesce them only adds latency.
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ec);
        if constexpr (kSecure) {
            ws_.next_layer().next_layer().async_handshake(
                asio::ssl::stream_base::client,
                beast::bind_front_handler(&BeastTransport::OnTlsHandshake, this->shared_from_this()));
        } else {
            StartUpgrade();
        }
    }

    void OnTlsHandshake(beast::error_code ec) {
        if (aborted_) return;
        if (ec) return Fail(TransportFailure::Connect, "TLS: " + ec.message());
        StartUpgrade();
    }

    void StartUpgrade() {
        // Options are set before the handshake because the decorator edits the upgrade request
        // that it sends.
        ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "discsoccer-net");
        }));
        // Our own timers bound the opening; this bounds the close handshake Beast runs after a protocol
        // error.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::seconds(5);
        // With no idle timeout and no pings, Beast never ends a quiet connection, so a silent peer
        // has to be noticed above this class.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        // A longer message fails the read, and Classify reports it as TooBig. The default of 16u
        // << 20 is 16,777,216 bytes.
        ws_.read_message_max(settings_.readLimit);
        ws_.async_handshake(settings_.address.hostHeader, settings_.address.target,
                            beast::bind_front_handler(&BeastTransport::OnUpgrade, this->shared_from_this()));
    }

    void OnUpgrade(beast::error_code ec) {
        if (aborted_) return;
        if (ec) return Fail(TransportFailure::Connect, "WebSocket upgrade: " + ec.message());
        listener_.OnTransportOpen(id_);
        // The listener may have called Abort inside the callback, so the flag is read again.
        if (!aborted_) ReadNext();
    }

    void ReadNext() {
        ws_.async_read(buffer_, beast::bind_front_handler(&BeastTransport::OnRead, this->shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (aborted_) return;
        if (ec) return Fail(Classify(ec), ec.message());
        // flat_buffer keeps the message contiguous, so one string_view covers it. The view points
        // into buffer_, hence the consume only after the callback; without it the next message
        // would be appended to this one.
        auto data = buffer_.cdata();
        listener_.OnTransportFrame(id_, std::string_view(static_cast<const char*>(data.data()), data.size()),
                                   !ws_.got_text());
        buffer_.consume(buffer_.size());
        if (!aborted_) ReadNext();
    }

    void OnWrite(beast::error_code ec) {
        // Emptied before the listener is told, so it can Add and Flush again from
        // OnTransportWritten. clear() keeps the capacity: up to 262,144 bytes stay for reuse,
        // anything larger is released.
        batch_.clear();
        // A rare large message leaves no large buffer behind.
        if (batch_.capacity() > kKeptBatchCapacity) batch_ = std::string();
        if (aborted_) return;
        if (ec) return Fail(Classify(ec), "write: " + ec.message());
        listener_.OnTransportWritten(id_);
    }

    // The error is ignored because a failed close handshake ends the connection as well. If a read
    // fails first, Fail has already set aborted_ and this stays silent, so the listener hears of
    // one ending.
    void OnClose(beast::error_code) {
        if (aborted_) return;
        aborted_ = true;
        listener_.OnTransportClosed(id_);
    }

    // Sets the flag before the callback, so operations still pending cannot report a second
    // failure. The socket is not closed here; that happens in Abort or on destruction.
    void Fail(TransportFailure failure, const std::string& detail) {
        aborted_ = true;
        listener_.OnTransportFailed(id_, failure, detail);
    }

    TransportListener& listener_;
    std::uint64_t id_;
    TransportSettings settings_;
    asio::ssl::context tls_;  // before ws_: the TLS stream keeps a reference to it
    tcp::resolver resolver_;
    Stream ws_;
    beast::flat_buffer buffer_;
    std::string batch_;  // frames added since the last flush, ready for the wire
    MaskKeySource masks_;
    bool aborted_ = false;
};

}  // namespace

// The stream type is chosen once, here. make_shared is required because Open and the later steps
// call shared_from_this; nothing connects until Open.
std::shared_ptr<Transport> MakeWebSocketTransport(boost::asio::any_io_executor executor,
                                                  TransportListener& listener, std::uint64_t id,
                                                  const TransportSettings& settings) {
    if (settings.address.secure)
        return std::make_shared<BeastTransport<TlsStream>>(executor, listener, id, settings);
    return std::make_shared<BeastTransport<PlainStream>>(executor, listener, id, settings);
}

}  // namespace net
