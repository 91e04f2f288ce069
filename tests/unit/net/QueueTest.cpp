#include <gtest/gtest.h>

#include "net/InboundQueue.h"
#include "net/OutboundQueue.h"

namespace {

TEST(OutboundQueue, KeepsOrderAsksForOneWakeUpPerBatchAndReusesBuffers) {
    net::OutboundQueue queue;
    std::string big(300, 'x');
    EXPECT_TRUE(queue.Push(big));           // the I/O thread must be told
    EXPECT_FALSE(queue.Push("42[\"b\"]"));  // already told
    std::vector<std::string> frames;
    std::vector<std::string> spent;
    queue.Drain(frames, spent);
    ASSERT_EQ(frames, (std::vector<std::string>{big, "42[\"b\"]"}));

    // Written frames go back; the next pushes land in those buffers instead of new ones.
    spent = std::move(frames);
    frames.clear();
    EXPECT_TRUE(queue.Push("42[\"c\"]"));
    queue.Drain(frames, spent);  // takes `spent` back, hands out nothing new yet
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(frames, std::vector<std::string>{"42[\"c\"]"});
    queue.Push("42[\"d\"]");
    queue.Push("42[\"e\"]");
    std::vector<std::string> next;
    queue.Drain(next, spent);
    ASSERT_EQ(next, (std::vector<std::string>{"42[\"d\"]", "42[\"e\"]"}));
    EXPECT_GE(std::max(next[0].capacity(), next[1].capacity()), big.size())
        << "the 300-byte buffer was not reused";
}

TEST(InboundQueue, HandsOverEventsAndStateChangesInArrivalOrder) {
    net::InboundQueue queue;
    EXPECT_TRUE(queue.PushState(net::InboundItem::Kind::Connected, "s1", false));
    EXPECT_FALSE(queue.PushEvent("a", R"(["a",1])"));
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

    // The next batch starts empty and wakes again; a second take while nothing came gives nothing.
    EXPECT_TRUE(queue.PushEvent("b", R"(["b"])"));
    queue.TakeAll(batch, count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(batch[0].name, "b");
    queue.TakeAll(batch, count);
    EXPECT_EQ(count, 0u);
}

}  // namespace
