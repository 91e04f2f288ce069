#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "net/InboundQueue.h"
#include "net/OutboundQueue.h"

namespace {

using net::OutboundQueue;

using Kind = net::OutboundQueue::Kind;

// Takes the next frame, as the writer does, into `frame`.
bool Pop(net::OutboundQueue& queue, std::string& frame) {
    return queue.Pop([&](std::string_view taken) { frame.assign(taken); });
}

// Everything the queue hands out now, in order.
std::vector<std::string> PopAll(net::OutboundQueue& queue) {
    std::vector<std::string> out;
    std::string frame;
    while (Pop(queue, frame)) out.push_back(frame);
    return out;
}

// Collects what the queue logs, one entry per line.
struct LogLines {
    LogLines() : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        previous = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("queue-test", sink));
    }
    ~LogLines() { spdlog::set_default_logger(previous); }
    std::vector<std::string> lines() { return sink->last_formatted(); }
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previous;
};

// A clock the test moves by hand.
OutboundQueue::Clock::time_point g_now{};
OutboundQueue::Clock::time_point TestNow() {
    return g_now;
}

TEST(OutboundQueue, KeepsRequestsInOrderWakesOncePerIdleSpellAndReusesBuffers) {
    net::OutboundQueue queue;
    queue.SetConnected(true);
    std::string big(300, 'x');
    EXPECT_TRUE(queue.Push(big));           // the I/O thread waits: it must be woken
    EXPECT_FALSE(queue.Push("42[\"b\"]"));  // already woken
    std::string frame;
    ASSERT_TRUE(Pop(queue, frame));
    EXPECT_EQ(frame, big);
    ASSERT_TRUE(Pop(queue, frame));
    EXPECT_EQ(frame, "42[\"b\"]");
    EXPECT_FALSE(Pop(queue, frame));       // empty: the I/O thread goes idle
    EXPECT_TRUE(queue.Push("42[\"c\"]"));  // so the next push wakes it again
    // The 300-byte buffer came back through Pop and carries the next request.
    ASSERT_TRUE(Pop(queue, frame));
    EXPECT_EQ(frame, "42[\"c\"]");
    EXPECT_GE(frame.capacity(), big.size()) << "the written buffer was not reused";
}

TEST(OutboundQueue, TheNewestReportReplacesAnUnsentOneAfterTheRequestsBeforeIt) {
    net::OutboundQueue queue;
    queue.SetConnected(true);
    queue.Push("42[\"gameData\",1]", Kind::Report);
    queue.Push("42[\"throwBall\"]");
    queue.Push("42[\"gameData\",2]", Kind::Report);
    queue.Push("42[\"goal\"]");
    queue.Push("42[\"gameData\",3]", Kind::Report);
    EXPECT_EQ(queue.size(), 3u);  // two requests and one report, however many were pushed
    EXPECT_EQ(PopAll(queue),
              (std::vector<std::string>{"42[\"throwBall\"]", "42[\"goal\"]", "42[\"gameData\",3]"}));

    // A report pushed while a request is being written goes out right after it.
    queue.Push("42[\"kick\"]");
    std::string frame;
    ASSERT_TRUE(Pop(queue, frame));
    queue.Push("42[\"gameData\",4]", Kind::Report);
    queue.Push("42[\"after\"]");
    EXPECT_EQ(PopAll(queue), (std::vector<std::string>{"42[\"gameData\",4]", "42[\"after\"]"}));
}

TEST(OutboundQueue, KeepsNoReportWhileTheConnectionIsDown) {
    net::OutboundQueue queue;
    queue.Push("42[\"gameData\",0]", Kind::Report);  // before the first connection
    EXPECT_EQ(queue.size(), 0u);
    queue.SetConnected(true);
    queue.Push("42[\"gameData\",1]", Kind::Report);
    queue.Push("42[\"signin\"]");
    queue.SetConnected(false);  // lost before the report went out
    queue.Push("42[\"gameData\",2]", Kind::Report);
    queue.SetConnected(true);
    EXPECT_EQ(PopAll(queue), std::vector<std::string>{"42[\"signin\"]"});
}

TEST(OutboundQueue, BoundsRequestsWaitingForTheConnectionInCountAndAgeWithOneLogLineEach) {
    LogLines log;
    g_now = {};
    net::OutboundQueue queue({.maxWaiting = 3, .maxAge = std::chrono::seconds(30), .now = TestNow});
    for (int i = 0; i < 6; ++i) queue.Push("42[\"r" + std::to_string(i) + "\"]");
    EXPECT_EQ(queue.size(), 3u);  // the oldest went first
    EXPECT_EQ(log.lines().size(), 1u) << "one line for the whole outage";
    EXPECT_NE(log.lines().at(0).find("oldest"), std::string::npos) << log.lines().at(0);

    g_now += std::chrono::seconds(20);
    queue.Push("42[\"late\"]");         // drops r3
    g_now += std::chrono::seconds(15);  // r4 and r5 are now 35 s old, "late" 15 s
    queue.SetConnected(true);
    EXPECT_EQ(PopAll(queue), std::vector<std::string>{"42[\"late\"]"});
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines().at(1).find("2 requests waited longer than 30 s"), std::string::npos)
        << log.lines().at(1);

    // While connected nothing is trimmed, however many wait; a loss trims the backlog to the bound.
    for (int i = 0; i < 10; ++i) queue.Push("42[\"b" + std::to_string(i) + "\"]");
    EXPECT_EQ(queue.size(), 10u);
    queue.SetConnected(false);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(log.lines().size(), 3u);
    queue.SetConnected(true);
    EXPECT_EQ(PopAll(queue), (std::vector<std::string>{"42[\"b7\"]", "42[\"b8\"]", "42[\"b9\"]"}));
}

TEST(OutboundQueue, KeepsEveryFrameIntactThroughABurstThatFillsManyBlocks) {
    net::OutboundQueue queue;
    queue.SetConnected(true);
    auto frameNumber = [](int i) {
        // Sizes from 0 to a few hundred bytes, and now and then one larger than a whole block.
        std::size_t size = i % 97 == 0 ? 100000 + i : static_cast<std::size_t>(i * 37 % 400);
        return std::string(size, static_cast<char>('a' + i % 26)) + std::to_string(i);
    };
    std::size_t bytes = 0;
    int popped = 0;
    std::string frame;
    for (int i = 0; i < 3000; ++i) {
        queue.Push(frameNumber(i));
        bytes += frameNumber(i).size();
        if (i % 3 == 0) {  // the writer drains at a third of the pace, then catches up below
            ASSERT_TRUE(Pop(queue, frame));
            ASSERT_EQ(frame, frameNumber(popped)) << popped;
            bytes -= frame.size();
            ++popped;
        }
        ASSERT_EQ(queue.bytes(), bytes);
    }
    while (Pop(queue, frame)) {
        ASSERT_EQ(frame, frameNumber(popped)) << popped;
        ++popped;
    }
    EXPECT_EQ(popped, 3000);
    EXPECT_EQ(queue.bytes(), 0u);
    queue.Push("42[\"again\"]");  // the drained queue takes frames as before
    ASSERT_TRUE(Pop(queue, frame));
    EXPECT_EQ(frame, "42[\"again\"]");
}

TEST(InboundQueue, HandsOverEventsAndStateChangesInArrivalOrder) {
    net::InboundQueue queue;
    queue.PushState(net::InboundItem::Kind::Connected, "s1", false);
    EXPECT_TRUE(queue.PushEvent("a", R"(["a",1])"));
    queue.PushState(net::InboundItem::Kind::Disconnected, "ping timeout", true);
    std::vector<net::InboundItem> batch;
    std::size_t count = 0;
    queue.TakeAll(batch, count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(batch[0].kind, net::InboundItem::Kind::Connected);
    EXPECT_EQ(batch[0].name, "s1");
    EXPECT_EQ(batch[1].name, "a");
    EXPECT_EQ(batch[1].text, R"(["a",1])");
    EXPECT_EQ(batch[2].name, "ping timeout");
    EXPECT_TRUE(batch[2].willRetry);

    // The next batch starts empty; a second take while nothing came gives nothing.
    EXPECT_TRUE(queue.PushEvent("b", R"(["b"])"));
    queue.TakeAll(batch, count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(batch[0].name, "b");
    queue.TakeAll(batch, count);
    EXPECT_EQ(count, 0u);
}

// A server flooding a game that does not take its events (a long load, a stalled frame) fills the queue
// to its bound and no further; changes of the connection still get in, and a take makes room again.
TEST(InboundQueue, HoldsEventsUpToItsBoundsAndConnectionChangesAlways) {
    net::InboundQueue queue;
    const std::string big(4u << 20, 'x');
    std::size_t taken = 0;
    while (queue.PushEvent("big", big)) ++taken;
    EXPECT_EQ(taken, net::InboundQueue::kMaxEventBytes / big.size());
    EXPECT_FALSE(queue.PushEvent("small", R"(["small"])")) << "over the byte bound";
    queue.PushState(net::InboundItem::Kind::Disconnected, "transport close", true);
    std::vector<net::InboundItem> batch;
    std::size_t count = 0;
    queue.TakeAll(batch, count);
    ASSERT_EQ(count, taken + 1);
    EXPECT_EQ(batch[count - 1].kind, net::InboundItem::Kind::Disconnected);
    std::size_t small = 0;
    while (queue.PushEvent("n", R"(["n"])") && small <= net::InboundQueue::kMaxEvents) ++small;
    EXPECT_EQ(small, net::InboundQueue::kMaxEvents) << "the count bound";
    queue.TakeAll(batch, count);  // the slots of the big frames come back to the queue
    // A slot that held a big frame keeps no big buffer once reused.
    EXPECT_TRUE(queue.PushEvent("again", R"(["again"])"));
    queue.TakeAll(batch, count);
    ASSERT_EQ(count, 1u);
    EXPECT_LE(batch[0].text.capacity(), net::InboundQueue::kKeptCapacity);
}

}  // namespace
