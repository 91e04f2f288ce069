// Typed notifications: subscribers hear them for their lifetime, in order, and a publish survives
// subscribers that come, go or publish again while it runs.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Notice.h"

using namespace engine;

namespace {
struct Ping {
    int n;
};
struct Listener : Component {};
}  // namespace

TEST_F(EngineTest, ANoticeReachesLiveSubscribersInOrderUntilTheirOwnerIsDestroyed) {
    std::vector<std::string> heard;
    GameObject& a = canvas().CreateChild("A");
    GameObject& b = canvas().CreateChild("B");
    Notice<Ping>::Subscribe(a.AddComponent<Listener>(),
                            [&](const Ping& p) { heard.push_back("a" + std::to_string(p.n)); });
    Notice<Ping>::Subscribe(b.AddComponent<Listener>(),
                            [&](const Ping& p) { heard.push_back("b" + std::to_string(p.n)); });
    Notice<Ping>::Publish({1});
    GameObject::Destroy(a);  // marked now, gone at the end of the frame: it hears nothing more either way
    Notice<Ping>::Publish({2});
    RunFor(0.02);
    Notice<Ping>::Publish({3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2", "b3"}));
    GameObject::Destroy(b);
    RunFor(0.02);
    EXPECT_EQ(Notice<Ping>::SubscriberCount(), 0u) << "dead subscriptions are let go";
}

TEST_F(EngineTest, SubscribingDestroyingAndPublishingFromAHandlerAreSafe) {
    std::vector<std::string> heard;
    GameObject& first = canvas().CreateChild("First");
    GameObject& second = canvas().CreateChild("Second");
    Listener& late = canvas().CreateChild("Late").AddComponent<Listener>();
    Notice<Ping>::Subscribe(first.AddComponent<Listener>(), [&](const Ping& p) {
        heard.push_back("first" + std::to_string(p.n));
        if (p.n != 1) return;
        // Many new subscriptions (the list reallocates), the next subscriber dies, and a nested notice.
        for (int i = 0; i < 50; ++i)
            Notice<Ping>::Subscribe(late,
                                    [&](const Ping& q) { heard.push_back("late" + std::to_string(q.n)); });
        GameObject::Destroy(second);
        Notice<Ping>::Publish({2});
    });
    Notice<Ping>::Subscribe(second.AddComponent<Listener>(),
                            [&](const Ping& p) { heard.push_back("second" + std::to_string(p.n)); });
    Notice<Ping>::Publish({1});
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "first1");
    EXPECT_EQ(heard[1], "first2") << "the nested notice runs at once";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "second1"), 0) << "a subscriber destroyed meanwhile";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "late1"), 0) << "subscribed during the notice";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "late2"), 50) << "the nested notice is a later one";
}
