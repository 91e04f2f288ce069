#include "net/ConnectionLoop.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "net/Backoff.h"
#include "net/LogLimiter.h"
#include "net/Packet.h"
#include "net/WebSocketTransport.h"

namespace net {

namespace {

namespace asio = boost::asio;
using ErrorCode = boost::system::error_code;

// Frames go out together up to about this many bytes per write: one system call carries hundreds of
// state reports, while a write stays short enough that what comes next waits little.
constexpr std::size_t kBatchBytes = 64 * 1024;

// The standby thread runs the connection when the game has not for this long (see ConnectionLoop.h).
constexpr std::chrono::milliseconds kStandbyAfter{50};

std::function<double()> DefaultRandom() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// The (escaped) event name of a frame written by EventWriter, for log lines that must not show payloads.
std::string_view EventNameOf(std::string_view frame) {
    if (frame.rfind("42[\"", 0) != 0) return "?";
    for (std::size_t i = 4; i < frame.size(); ++i) {
        if (frame[i] == '\\') {
            ++i;
        } else if (frame[i] == '"') {
            return frame.substr(4, i - 4);
        }
    }
    return "?";
}

}  // namespace

struct ConnectionLoop::Impl final : TransportListener {
    // Connecting covers the WebSocket upgrade, the open packet and the namespace join.
    enum class State { Idle, Connecting, Connected, Waiting, Closing };

    Impl(const SocketIoOptions& options, ServerAddress address, InboundQueue& inbound,
         OutboundQueue& outbound)
        : options(options),
          inbound(inbound),
          outbound(outbound),
          backoff(options.reconnectionDelay, options.reconnectionDelayMax, options.randomizationFactor,
                  options.random ? options.random : DefaultRandom()) {
        settings.address = std::move(address);
        settings.extraCaFile = options.extraCaFile;
        if (options.autoConnect) DoStart();
        standbyThread = std::thread([this] { Standby(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(standbyMutex);
            quit = true;
        }
        standbyWake.notify_one();
        standbyThread.join();
        // Flush what is queued, say goodbye and close, on this thread; closeTimeout bounds the handshake,
        // and the margin a connection that is stuck in a TLS or DNS step.
        std::lock_guard lock(driver);
        DoClose(true);
        auto deadline = std::chrono::steady_clock::now() + options.closeTimeout + std::chrono::seconds(1);
        while (!shutDown && std::chrono::steady_clock::now() < deadline)
            Run([&] { ioContext.run_one_until(deadline); });
    }

    // --- driving: whichever thread holds `driver` runs the connection's handlers ---

    // Runs `step` on the I/O context; an exception from a handler is logged, never passed on.
    template <class Step>
    void Run(Step step) {
        try {
            step();
        } catch (const std::exception& e) {
            spdlog::error("net: unexpected exception in the connection: {}", e.what());
        }
    }

    // The game's turn (every frame): what the socket and the timers have ready, without waiting.
    void RunReady() {
        Run([&] { ioContext.poll(); });
        lastDrive = std::chrono::steady_clock::now();
    }

    // Runs the connection until `done` holds or `limit` has passed.
    template <class Done>
    void RunUntil(Done done, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            Run([&] { ioContext.run_one_until(deadline); });
        lastDrive = std::chrono::steady_clock::now();
    }

    // While the game runs frames this only wakes now and then to see that it does; once the game has
    // not come for kStandbyAfter (a long load, a paused app, a test blocked on the server) it answers
    // pings and reads on the game's behalf at that pace, until the game is back. It sleeps on a lock of
    // its own and only tries the driver's: a game that holds it is driving, and is never made to wait
    // for this thread or to wake it on every unlock.
    void Standby() {
        std::unique_lock lock(standbyMutex);
        while (!quit) {
            auto due = lastDrive.load() + kStandbyAfter;
            if (std::chrono::steady_clock::now() < due) {
                standbyWake.wait_until(lock, due, [&] { return quit; });
                continue;
            }
            if (std::unique_lock driving(driver, std::try_to_lock); driving) Run([&] { ioContext.poll(); });
            standbyWake.wait_for(lock, kStandbyAfter, [&] { return quit; });
        }
    }

    // --- requests from the game ---

    void DoStart() {
        if (shuttingDown) return;
        if (state == State::Idle) {
            backoff.Reset();
            Connect();
        } else if (state == State::Closing) {
            restartAfterClose = true;
        }
    }

    void DoClose(bool shutdown) {
        if (shutdown) shuttingDown = true;
        restartAfterClose = false;
        ++reconnectSerial;
        reconnectTimer.cancel();
        switch (state) {
            case State::Idle:
                break;
            case State::Waiting:
                state = State::Idle;
                break;
            case State::Connecting:
                Teardown();
                state = State::Idle;
                break;
            case State::Connected:
                // Flush what is queued, then 41, then the WebSocket close; closeTimeout bounds all of it.
                state = State::Closing;
                ++pingSerial;
                pingTimer.cancel();
                closeTimer.expires_after(options.closeTimeout);
                closeTimer.async_wait([this, serial = ++closeSerial](ErrorCode ec) {
                    if (ec || serial != closeSerial || state != State::Closing) return;
                    spdlog::warn("net: the server did not finish the close handshake in time");
                    FinishClose();
                });
                StartWrite();
                break;
            case State::Closing:
                break;
        }
        if (shuttingDown && state == State::Idle) FinishShutdown();
    }

    // --- session ---

    void Connect() {
        state = State::Connecting;
        sawOpen = joined = writing = sent41 = closeStarted = false;
        control.clear();
        transportId = ++lastTransportId;
        transport = MakeWebSocketTransport(ioContext.get_executor(), *this, transportId, settings);
        openTimer.expires_after(options.openTimeout);
        openTimer.async_wait([this, id = transportId](ErrorCode ec) {
            if (ec || id != transportId || state != State::Connecting) return;
            ConnectFailed("timeout");
        });
        auto keepAlive = transport;  // Open may fail at once and tear the transport down
        keepAlive->Open();
    }

    void Teardown() {
        if (transport) {
            transport->Abort();
            transport.reset();
        }
        if (joined) outbound.SetConnected(false);
        transportId = 0;
        ++pingSerial;
        pingTimer.cancel();
        openTimer.cancel();
        ++closeSerial;
        closeTimer.cancel();
        upgraded = sawOpen = joined = writing = false;
        control.clear();
    }

    void Report(InboundItem::Kind kind, std::string_view detail, bool willRetry) {
        inbound.PushState(kind, detail, willRetry);
    }

    bool ScheduleReconnect() {
        bool exhausted =
            options.reconnectionAttempts > 0 && backoff.Attempts() >= options.reconnectionAttempts;
        if (!options.reconnection || shuttingDown || exhausted) {
            if (exhausted) spdlog::error("net: giving up after {} reconnection attempts", backoff.Attempts());
            state = State::Idle;
            return false;
        }
        auto delay = backoff.Next();
        state = State::Waiting;
        spdlog::info("net: reconnecting in {} ms (attempt {})", delay.count(), backoff.Attempts());
        reconnectTimer.expires_after(delay);
        reconnectTimer.async_wait([this, serial = ++reconnectSerial](ErrorCode ec) {
            if (ec || serial != reconnectSerial || state != State::Waiting) return;
            Connect();
        });
        return true;
    }

    void ConnectFailed(const std::string& reason) {
        spdlog::warn("net: connecting to {} failed: {}", options.url, reason);
        RetryAfterConnectError(reason);
    }

    // Drops the half-made connection, retries after the backoff (if any is left) and tells the game.
    void RetryAfterConnectError(const std::string& reason) {
        Teardown();
        bool retry = ScheduleReconnect();
        Report(InboundItem::Kind::ConnectError, reason, retry);
    }

    void Lost(const char* reason, const std::string& detail) {
        if (detail.empty()) {
            spdlog::warn("net: disconnected: {}", reason);
        } else {
            spdlog::warn("net: disconnected: {} ({})", reason, detail);
        }
        Teardown();
        backoff.Reset();
        bool retry = ScheduleReconnect();
        Report(InboundItem::Kind::Disconnected, reason, retry);
    }

    // An answer that reconnecting cannot change: refused, incompatible, or ended by the server.
    void Stop(InboundItem::Kind kind, const std::string& detail) {
        Teardown();
        state = State::Idle;
        Report(kind, detail, false);
    }

    void Incompatible(const std::string& why) {
        spdlog::error("net: incompatible server at {}: {}", options.url, why);
        Stop(InboundItem::Kind::ConnectError, "incompatible server: " + why);
    }

    void FinishClose() {
        bool wasJoined = joined;
        Teardown();
        state = State::Idle;
        spdlog::info("net: disconnected: io client disconnect");
        if (wasJoined) Report(InboundItem::Kind::Disconnected, "io client disconnect", false);
        if (shuttingDown) {
            FinishShutdown();
        } else if (restartAfterClose) {
            restartAfterClose = false;
            backoff.Reset();
            Connect();
        }
    }

    void FinishShutdown() {
        Teardown();
        work.reset();
        // Handlers still queued (cancelled timers, an abandoned resolve) are dropped rather than awaited.
        ioContext.stop();
        shutDown = true;
    }

    // The deadline is measured on the boot clock too: the monotonic clock stops while a phone sleeps, so
    // after a suspend the steady timer alone would trust a connection the server dropped long ago. The
    // timer therefore wakes at least once a second to compare both.
    void ArmPingDeadline() {
        pingDeadline = BootClockNow() + handshake.pingInterval + handshake.pingTimeout;
        WaitForPing(++pingSerial);
    }

    void WaitForPing(std::uint64_t serial) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pingDeadline - BootClockNow());
        if (left <= std::chrono::milliseconds::zero())
            return Lost("ping timeout", "no ping within pingInterval + pingTimeout");
        pingTimer.expires_after(std::min<std::chrono::milliseconds>(left, std::chrono::seconds(1)));
        pingTimer.async_wait([this, serial](ErrorCode ec) {
            if (ec || serial != pingSerial) return;
            WaitForPing(serial);
        });
    }

    static std::chrono::nanoseconds BootClockNow() {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }

    void QueueControl(std::string_view frame) {
        control.emplace_back(frame);
        StartWrite();
    }

    // Adds the preamble first after a join, then the next queued frame; frames over the server's limit
    // are refused here. False when there is nothing to add.
    bool AddDataFrame() {
        if (preamblePending) {
            preamblePending = false;
            transport->Add(preamble);
            return true;
        }
        bool added = false;
        auto take = [&](std::string_view frame) {
            if (frame.size() <= handshake.maxPayload) {
                transport->Add(frame);
                added = true;
            } else {
                spdlog::error("net: refused to send \"{}\": {} bytes is over the server's limit of {}",
                              EventNameOf(frame), frame.size(), handshake.maxPayload);
            }
        };
        while (!added && outbound.Pop(take)) {
        }
        return added;
    }

    // Gathers what is ready, control frames first, into one write of up to kBatchBytes; after a close
    // request, the 41 and then the WebSocket close once everything before them is out.
    void StartWrite() {
        if (writing || !transport || !sawOpen) return;
        while (transport->Pending() < kBatchBytes) {
            if (!control.empty()) {
                transport->Add(control.front());
                control.erase(control.begin());
            } else if (joined && AddDataFrame()) {
            } else if (state == State::Closing && !sent41) {
                transport->Add("41");
                sent41 = true;
            } else {
                break;
            }
        }
        if (transport->Pending() == 0) {
            if (state == State::Closing && !closeStarted) {
                closeStarted = true;
                transport->Close();
            }
            return;
        }
        writing = true;
        transport->Flush();
    }

    // --- transport callbacks ---

    void OnTransportOpen(std::uint64_t id) override {
        if (id != transportId) return;
        upgraded = true;
        spdlog::debug("net: WebSocket open to {}", options.url);
    }

    void OnTransportFrame(std::uint64_t id, std::string_view frame, bool binary) override {
        if (id != transportId || state == State::Closing) return;
        if (binary) {
            static LogLimiter binaryFrames;
            binaryFrames.Warn("net: ignored a binary frame of {} bytes", frame.size());
            return;
        }
        ParsePacket(frame, packet);
        if (!sawOpen && packet.kind != PacketKind::Open)
            return Incompatible("the first frame is not an Engine.IO open packet");
        switch (packet.kind) {
            case PacketKind::Open:
                return OnOpenPacket();
            case PacketKind::Ping:
                if (packet.data.empty()) {
                    QueueControl("3");
                } else {
                    std::string pong = "3";
                    pong.append(packet.data);
                    QueueControl(pong);
                }
                ArmPingDeadline();
                return;
            case PacketKind::Pong:
            case PacketKind::Noop:
            case PacketKind::Ack:
                return;
            case PacketKind::Close:
                return Lost("transport close", "the server sent an Engine.IO close packet");
            case PacketKind::Connect:
                return OnConnectAnswer();
            case PacketKind::Disconnect:
                spdlog::info("net: the server ended the session (io server disconnect)");
                return Stop(InboundItem::Kind::Disconnected, "io server disconnect");
            case PacketKind::Event:
                if (!joined) {
                    static LogLimiter early;
                    early.Warn("net: dropped event \"{}\" that came before the connect answer", packet.text);
                    return;
                }
                if (!inbound.PushEvent(packet.text, packet.data, packet.loneSurrogates)) {
                    static LogLimiter full;
                    full.Warn("net: dropped event \"{}\": the events waiting for the game fill their queue",
                              ForLog(packet.text));
                }
                return;
            case PacketKind::Refused: {
                static LogLimiter refused;
                refused.Warn("net: dropped an event of {} bytes: {}", frame.size(), packet.error);
                return;
            }
            case PacketKind::ConnectError: {
                std::string why = "refused: " + ForLog(packet.text);
                spdlog::error("net: the server refused the connection: {}", ForLog(packet.text));
                // Refused in the middle of a session, or on an attempt to get one back: the session was
                // real, so it is lost like any other and tried again with the backoff. Only a first
                // connect that is refused stops for good.
                if (joined) return Lost("connect error", why);
                if (hadSession) return RetryAfterConnectError(why);
                return Stop(InboundItem::Kind::ConnectError, why);
            }
            case PacketKind::Binary: {
                static LogLimiter binaryPackets;
                binaryPackets.Warn("net: ignored a binary Socket.IO packet (not supported)");
                return;
            }
            case PacketKind::OtherNamespace:
                spdlog::debug("net: ignored a packet for namespace {}", packet.text);
                return;
            case PacketKind::Invalid:
                spdlog::warn("net: parse error: {} in a frame of {} bytes", packet.error, frame.size());
                if (!joined) return ConnectFailed(std::string("parse error: ") + packet.error);
                return Lost("parse error", packet.error);
        }
    }

    void OnOpenPacket() {
        if (sawOpen) {
            spdlog::warn("net: ignored a second open packet");
            return;
        }
        auto parsed = ParseOpenHandshake(packet.data);
        if (!parsed) return Incompatible("the open packet is not a JSON object");
        handshake = std::move(*parsed);
        sawOpen = true;
        ArmPingDeadline();
        QueueControl("40");
    }

    void OnConnectAnswer() {
        if (packet.text.empty())
            return Incompatible("the connect answer has no sid (an older Socket.IO server)");
        if (joined) {
            spdlog::warn("net: ignored a second connect answer");
            return;
        }
        joined = true;
        hadSession = true;
        state = State::Connected;
        openTimer.cancel();
        backoff.Reset();
        spdlog::info("net: connected to {} as {}", options.url, packet.text);
        outbound.SetConnected(true);
        Report(InboundItem::Kind::Connected, packet.text, false);
        preamblePending = !preamble.empty();
        StartWrite();
    }

    void OnTransportWritten(std::uint64_t id) override {
        if (id != transportId) return;
        writing = false;
        StartWrite();
    }

    void OnTransportFailed(std::uint64_t id, TransportFailure failure, const std::string& detail) override {
        if (id != transportId) return;
        if (state == State::Closing) return FinishClose();
        // A v4 server sends the open packet as soon as the upgrade is done; one that breaks the stream first
        // answered something else (without EIO=4 the real server writes an HTTP 400 into it). Retried all
        // the same, because a server dying at that moment looks alike.
        if (upgraded && !sawOpen) {
            spdlog::error(
                "net: incompatible server at {}: the stream after the WebSocket upgrade is not an "
                "Engine.IO v4 session ({})",
                options.url, detail);
            return RetryAfterConnectError("incompatible server: no Engine.IO v4 session");
        }
        if (!joined) return ConnectFailed(detail);
        switch (failure) {
            case TransportFailure::Closed:
                return Lost("transport close", detail);
            case TransportFailure::TooBig:
                return Lost("transport error", "an inbound message is over the read limit");
            default:
                return Lost("transport error", detail);
        }
    }

    void OnTransportClosed(std::uint64_t id) override {
        if (id != transportId) return;
        if (state == State::Closing) FinishClose();
    }

    // The I/O context comes first so that it is destroyed after everything that uses it. One thread at
    // a time runs it, so it needs no strand.
    asio::io_context ioContext{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{ioContext.get_executor()};
    asio::steady_timer openTimer{ioContext};
    asio::steady_timer pingTimer{ioContext};
    asio::steady_timer reconnectTimer{ioContext};
    asio::steady_timer closeTimer{ioContext};

    SocketIoOptions options;
    TransportSettings settings;
    InboundQueue& inbound;
    OutboundQueue& outbound;
    Backoff backoff;

    std::shared_ptr<Transport> transport;
    std::uint64_t transportId = 0;  // 0 while there is no transport
    std::uint64_t lastTransportId = 0;
    std::uint64_t pingSerial = 0;              // a timer callback carrying an older serial is stale
    std::chrono::nanoseconds pingDeadline{0};  // on the boot clock
    std::uint64_t reconnectSerial = 0;
    std::uint64_t closeSerial = 0;
    State state = State::Idle;
    bool upgraded = false;  // the WebSocket upgrade of the current transport succeeded
    bool sawOpen = false;
    bool joined = false;
    bool hadSession = false;  // a connect answer has come on some connection of this client
    bool writing = false;
    bool sent41 = false;
    bool closeStarted = false;
    bool shuttingDown = false;
    bool restartAfterClose = false;
    OpenHandshake handshake;
    Packet packet;

    std::vector<std::string> control;  // Engine.IO frames (40, pongs): before data, allowed before the join
    std::string preamble;
    bool preamblePending = false;  // joined, and the preamble has not been written yet

    std::mutex driver;  // held by the thread that runs the connection, and around every request
    std::atomic<std::chrono::steady_clock::time_point> lastDrive{std::chrono::steady_clock::now()};
    std::mutex standbyMutex;  // the standby thread's sleep, and `quit`
    std::condition_variable standbyWake;
    bool quit = false;              // the standby thread is to end
    bool shutDown = false;          // the close on destruction has finished
    std::size_t polledAtBytes = 0;  // outbound bytes waiting when a burst of emits last ran the socket
    std::thread standbyThread;      // last: started once everything above exists
};

ConnectionLoop::ConnectionLoop(const SocketIoOptions& options, ServerAddress address, InboundQueue& inbound,
                               OutboundQueue& outbound)
    : impl_(std::make_unique<Impl>(options, std::move(address), inbound, outbound)) {}

ConnectionLoop::~ConnectionLoop() = default;

void ConnectionLoop::Start() {
    std::lock_guard lock(impl_->driver);
    impl_->DoStart();
}

void ConnectionLoop::Close() {
    std::lock_guard lock(impl_->driver);
    impl_->DoClose(false);
}

void ConnectionLoop::Reconnect() {
    std::lock_guard lock(impl_->driver);
    if (impl_->state == Impl::State::Connected)
        impl_->Lost("transport error", "the game found the link silent");
}

void ConnectionLoop::OutboundReady(bool writerIdle) {
    std::lock_guard lock(impl_->driver);
    if (writerIdle) {
        impl_->polledAtBytes = 0;
        return impl_->StartWrite();
    }
    // A burst of emits between two frames: finish the writes the socket has taken, about once per batch,
    // so that frames move on to the socket instead of piling up here.
    std::size_t waiting = impl_->outbound.bytes();
    if (waiting >= impl_->polledAtBytes + kBatchBytes) {
        impl_->RunReady();
        impl_->polledAtBytes = impl_->outbound.bytes();
    }
}

void ConnectionLoop::SetPreamble(std::string frame) {
    std::lock_guard lock(impl_->driver);
    impl_->preamble = std::move(frame);
}

void ConnectionLoop::RunReady() {
    std::lock_guard lock(impl_->driver);
    impl_->RunReady();
}

void ConnectionLoop::RunUntilInbound(std::chrono::milliseconds limit) {
    std::lock_guard lock(impl_->driver);
    impl_->RunUntil([this] { return !impl_->inbound.empty(); }, limit);
}

}  // namespace net
