/*
 * Turns emits into encoded frames for the outbound queue, and queued inbound items into calls of
 * handlers and the connection listener. Outgoing messages share EmitFrame, which checks the name,
 * encodes, pushes and then tells the connection loop. Incoming ones wait until Poll, which lets
 * the loop work, takes a batch and walks it in order, changing id_ and connected_ on the way, so
 * both describe the connection as far as Poll has reported it. With an unusable URL there is no
 * loop and nothing connects.
 */
#include "net/SocketIoClient.h"

#include <spdlog/spdlog.h>

#include "net/ConnectionLoop.h"
#include "net/ServerAddress.h"

namespace net {

SocketIoClient::SocketIoClient(SocketIoOptions options) {
    std::string error;
    auto address = ParseServerUrl(options.url, &error);
    if (!address) {
        spdlog::error("net: cannot use server URL \"{}\": {}", options.url, error);
        return;
    }
    loop_ = std::make_unique<ConnectionLoop>(options, std::move(*address), inbound_, outbound_);
}

// Poll holds its own copy of alive_, so clearing the shared bool tells a Poll further up the
// stack, once its handler returns, that the members are gone.
SocketIoClient::~SocketIoClient() {
    *alive_ = false;
    loop_.reset();
}

void SocketIoClient::On(const std::string& event, Handler handler) {
    if (!handler) return Off(event);
    // A fresh shared_ptr, not an assignment into the old Handler: a handler that replaces itself
    // while running would otherwise overwrite the function being executed.
    handlers_[event] = std::make_shared<Handler>(std::move(handler));
}

void SocketIoClient::Off(const std::string& event) {
    handlers_.erase(event);
}

void SocketIoClient::Emit(const std::string& event, const Json& payload) {
    EmitFrame(event, &payload, OutboundQueue::Kind::Request);
}

void SocketIoClient::Emit(const std::string& event) {
    EmitFrame(event, nullptr, OutboundQueue::Kind::Request);
}

void SocketIoClient::EmitLatest(const std::string& event, const Json& payload) {
    if (!connected_) return;  // a report is about now; the queue would not keep it either
    EmitFrame(event, &payload, OutboundQueue::Kind::Report);
}

void SocketIoClient::EmitFrame(const std::string& event, const Json* payload, OutboundQueue::Kind kind) {
    if (IsReservedEventName(event)) {
        spdlog::error("net: refused to emit \"{}\": the name is reserved by Socket.IO", event);
        return;
    }
    writer_.Write(scratch_, event, payload);
    bool writerIdle = outbound_.Push(scratch_, kind);
    // A rare large emit leaves no large buffer behind.
    if (scratch_.capacity() > kKeptScratchCapacity)
        std::string().swap(scratch_);  // (= std::string() keeps it)
    if (loop_) loop_->OutboundReady(writerIdle);
}

void SocketIoClient::SetConnectPreamble(const std::string& event, const Json& payload) {
    if (IsReservedEventName(event)) {
        spdlog::error("net: refused \"{}\" as connect preamble: the name is reserved by Socket.IO", event);
        return;
    }
    // Encoded once here, into a string of its own because it is moved to the loop; later changes
    // to the payload object have no effect on it.
    std::string frame;
    writer_.Write(frame, event, &payload);
    if (loop_) loop_->SetPreamble(std::move(frame));
}

void SocketIoClient::ClearConnectPreamble() {
    if (loop_) loop_->SetPreamble({});
}

void SocketIoClient::Start() {
    closed_ = false;
    if (loop_) loop_->Start();
}

void SocketIoClient::Reconnect() {
    if (loop_ && connected_) loop_->Reconnect();
}

void SocketIoClient::Close() {
    // Poll tests closed_ before each event, so a Close from a handler also drops the events left
    // in the current batch, while connection changes are still reported.
    closed_ = true;
    if (loop_) loop_->Close();
}

void SocketIoClient::Poll() {
    if (polling_) return;  // a handler that calls Poll again gets nothing new
    polling_ = true;
    if (loop_) loop_->RunReady();
    inbound_.TakeAll(batch_, batchCount_);
    std::shared_ptr<bool> alive = alive_;
    for (std::size_t i = 0; i < batchCount_; ++i) {
        const InboundItem& item = batch_[i];
        switch (item.kind) {
            case InboundItem::Kind::Event:
                if (!closed_) Deliver(item);
                break;
            case InboundItem::Kind::Connected:
                // The state changes before the listener runs, so a listener that asks Id() or
                // IsConnected() sees the new values.
                id_ = item.name;
                connected_ = true;
                NotifyConnection(ConnectionEvent::Kind::Connected, item);
                break;
            case InboundItem::Kind::Disconnected:
                id_.clear();
                connected_ = false;
                NotifyConnection(ConnectionEvent::Kind::Disconnected, item);
                break;
            case InboundItem::Kind::ConnectError:
                NotifyConnection(ConnectionEvent::Kind::ConnectError, item);
                break;
        }
        if (!*alive) return;  // a handler destroyed this client: touch nothing
    }
    batchCount_ = 0;
    polling_ = false;
}

void SocketIoClient::Wait(std::chrono::milliseconds limit) {
    if (loop_) loop_->RunUntilInbound(limit);
}

void SocketIoClient::NotifyConnection(ConnectionEvent::Kind kind, const InboundItem& item) {
    if (!connectionListener_) return;
    ConnectionEvent change{kind, item.name, item.willRetry};
    try {
        // Called through a copy, because a listener may set another one while it runs. Exceptions
        // stop here: one that escaped Poll would leave polling_ true, and later polls would return
        // at once.
        auto listener = connectionListener_;
        listener(change);
    } catch (const std::exception& e) {
        spdlog::error("net: connection listener threw: {}", e.what());
    } catch (...) {
        spdlog::error("net: connection listener threw");
    }
}

void SocketIoClient::Deliver(const InboundItem& item) {
    auto found = handlers_.find(item.name);
    if (found == handlers_.end()) {
        spdlog::debug("net: no handler for event \"{}\", dropped", item.name);
        return;
    }
    std::shared_ptr<Handler> handler = found->second;  // survives the handler replacing or removing itself
    // The read checked the shape; the document is built here, where it is used and freed.
    Json array = Json::parse(item.text, nullptr, false);
    // With exceptions off, a failed parse yields a discarded value, which is not an array, so bad
    // text ends here too.
    if (!array.is_array() || array.empty()) {
        spdlog::warn("net: event \"{}\" has an unreadable payload, dropped", item.name);
        return;
    }
    // Element 0 is the event name and element 1 the payload: ["a",{"x":1},2] delivers {"x":1} and
    // ignores the 2, and ["a"] delivers null.
    Json payload = array.size() > 1 ? std::move(array[1]) : Json();
    try {
        (*handler)(payload);
    } catch (const std::exception& e) {
        spdlog::error("net: handler for \"{}\" threw: {}", item.name, e.what());
    } catch (...) {
        spdlog::error("net: handler for \"{}\" threw a non-standard exception", item.name);
    }
}

}  // namespace net
