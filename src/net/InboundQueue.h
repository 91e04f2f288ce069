#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// One thing the connection tells the game, in arrival order.
struct InboundItem {
    enum class Kind { Event, Connected, Disconnected, ConnectError };
    Kind kind = Kind::Event;
    std::string name;        // event name; the socket id for Connected; the reason otherwise
    std::string text;        // the event's JSON array, parsed by Poll()
    bool willRetry = false;  // Disconnected and ConnectError: a reconnect is scheduled
};

// Hands items from the connection to the game's Poll. The connection may run on the standby thread, so
// the queue is locked. Items live in two vectors that are swapped, so their strings keep their capacity
// instead of being freed and rebuilt (up to kKeptCapacity each: one huge frame leaves no huge buffer).
// Events wait up to kMaxEventBytes and kMaxEvents: a server that floods a game which is not taking them
// (a long load, a stalled frame) cannot grow it further; changes of the connection always get in.
class InboundQueue {
  public:
    static constexpr std::size_t kMaxEventBytes = 64u << 20;
    static constexpr std::size_t kMaxEvents = 200000;
    static constexpr std::size_t kKeptCapacity = 64u << 10;

    // Connection side. False, keeping nothing, when the queue is full of events. With `loneSurrogates`
    // the copy of `json` gets ReplaceLoneSurrogates, so that Poll's parse reads U+FFFD where the text had
    // half a pair.
    bool PushEvent(std::string_view name, std::string_view json, bool loneSurrogates = false);
    void PushState(InboundItem::Kind kind, std::string_view detail, bool willRetry);

    // Game side: takes everything queued so far into `batch` (its first `count` items), giving the
    // previous batch's items back for reuse.
    void TakeAll(std::vector<InboundItem>& batch, std::size_t& count);

    bool empty();

  private:
    InboundItem& NextSlot();

    std::mutex mutex_;
    std::vector<InboundItem> items_;
    std::size_t count_ = 0;
    std::size_t events_ = 0;      // events among the first count_ items
    std::size_t eventBytes_ = 0;  // the size of their texts
};

}  // namespace net
