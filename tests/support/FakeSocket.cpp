/*
 * Stands in for the network by keeping two queues in memory: outgoing events become wire text in
 * emits_ the moment they are sent, while incoming events and connection changes wait in injected_
 * until Poll() hands them out in order. Handlers and the listener therefore run only inside
 * Poll(), on the caller's thread. The id and the connected flag follow the queued changes, unless
 * a test sets them directly.
 */
#include "support/FakeSocket.h"

#include <spdlog/spdlog.h>

#include "net/EventShape.h"
#include "net/JsonInput.h"

namespace testsupport {

void FakeSocket::On(const std::string& event, Handler handler) {
    registrations_.push_back(event);
    // A second On() for the same event replaces the handler, while registrations_ keeps both
    // calls. The handler is shared so that Poll() can hold on to it during a call.
    handlers_[event] = std::make_shared<Handler>(std::move(handler));
}

void FakeSocket::Off(const std::string& event) {
    handlers_.erase(event);
}

void FakeSocket::Emit(const std::string& event, const net::Json& payload) {
    if (net::IsReservedEventName(event)) return;
    std::string frame;
    writer_.Write(frame, event, &payload);
    emits_.push_back(std::move(frame));
}

void FakeSocket::Emit(const std::string& event) {
    if (net::IsReservedEventName(event)) return;
    std::string frame;
    writer_.Write(frame, event, nullptr);
    emits_.push_back(std::move(frame));
}

void FakeSocket::EmitLatest(const std::string& event, const net::Json& payload) {
    // A reserved name adds nothing to emits_ here, yet still lands in latestEvents_.
    Emit(event, payload);
    latestEvents_.push_back(event);
}

void FakeSocket::SetConnectPreamble(const std::string& event, const net::Json& payload) {
    writer_.Write(preamble_, event, &payload);
}

void FakeSocket::Inject(const std::string& event, const net::Json& payload) {
    injected_.push_back({event, payload});
}

void FakeSocket::Inject(const std::string& event) {
    injected_.push_back({event, net::Json()});
}

bool FakeSocket::InjectRaw(const std::string& event, std::string_view payloadJson) {
    // The event array as the server would frame it, read as the real client reads it.
    std::string array = "[" + net::Json(event).dump() + ",";
    array.append(payloadJson);
    array += ']';
    std::string name, stack;
    bool loneSurrogates = false;
    const char* problem = net::CheckEventShape(array, name, stack, loneSurrogates);
    // Too deep counts as refused, not as malformed, so the result is still true although nothing
    // is queued.
    if (problem == net::kNestedTooDeep) {
        ++refused_;
        return true;
    }
    if (problem) return false;
    if (loneSurrogates) net::ReplaceLoneSurrogates(array);
    net::Json parsed = net::Json::parse(array, nullptr, false);
    // Exactly name and payload: the text 1,2 would make three elements and is turned down. A
    // failed parse gives a discarded value, not an exception, and is_array() catches it.
    if (!parsed.is_array() || parsed.size() != 2) return false;
    injected_.push_back({event, std::move(parsed[1])});
    return true;
}

void FakeSocket::InjectDisconnect(const std::string& reason, bool willRetry) {
    Injected change{reason, net::Json(), Injected::Kind::Disconnected, willRetry};
    injected_.push_back(std::move(change));
}

void FakeSocket::InjectConnect(const std::string& newId) {
    injected_.push_back({newId, net::Json(), Injected::Kind::Connected, false});
}

void FakeSocket::Poll() {
    std::vector<Injected> batch;
    // Whatever a handler injects while this batch runs goes into the emptied queue and waits for
    // the next Poll().
    batch.swap(injected_);
    for (const auto& item : batch) {
        if (item.kind != Injected::Kind::Event) {
            bool connected = item.kind == Injected::Kind::Connected;
            connected_ = connected;
            // For a connection change, item.event carries the new id or the disconnect reason.
            id_ = connected ? item.event : std::string();
            if (connected && !preamble_.empty()) emits_.push_back(preamble_);  // sent first on every connect
            net::ConnectionEvent change{
                connected ? net::ConnectionEvent::Kind::Connected : net::ConnectionEvent::Kind::Disconnected,
                item.event, item.willRetry};
            if (listener_) listener_(change);
            continue;
        }
        auto found = handlers_.find(item.event);
        if (found == handlers_.end()) continue;
        // This copy keeps the handler alive if it calls Off() or On() for its own event while
        // running.
        std::shared_ptr<Handler> handler = found->second;
        try {
            (*handler)(item.payload);
        } catch (const std::exception& e) {
            ++handlerFailures_;
            spdlog::error("net: handler for \"{}\" threw: {}", item.event, e.what());
        } catch (...) {
            ++handlerFailures_;
            spdlog::error("net: handler for \"{}\" threw", item.event);
        }
    }
}

}  // namespace testsupport
