#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Component.h"
#include "GameObject.h"

namespace engine {

// Typed notifications from a lower layer to whoever shows them, without the lower layer knowing the
// subscribers: the connection publishes "the online count changed", a screen that shows it subscribes
// for its own lifetime.
//
//   Notice<OnlineCountChanged>::Subscribe(*this, [this](const OnlineCountChanged&) { ... });
//   Notice<OnlineCountChanged>::Publish({});
//
// A subscription ends when its owner component is destroyed (from the moment its object is marked for
// destruction), so a handler never runs on a dying screen. Handlers run on the main thread in the order
// they subscribed; one subscribed during a Publish first hears the next one.
template <class Event>
class Notice {
  public:
    using Handler = std::function<void(const Event&)>;

    static void Subscribe(Component& owner, Handler handler) {
        auto& list = Subscribers();
        Prune(list);
        list.push_back({owner.HandleTo(&owner), std::make_shared<Handler>(std::move(handler))});
    }

    static void Publish(const Event& event) {
        auto& list = Subscribers();
        const std::size_t count = list.size();  // later subscribers wait for the next notice
        ++Depth();
        for (std::size_t i = 0; i < count; ++i) {
            if (!list[i].owner) continue;
            std::shared_ptr<Handler> handler = list[i].handler;  // the list may grow during the call
            (*handler)(event);
        }
        --Depth();
        Prune(list);
    }

    // Live subscriptions (tests).
    static std::size_t SubscriberCount() {
        Prune(Subscribers());
        return Subscribers().size();
    }

  private:
    struct Entry {
        Handle<Component> owner;
        std::shared_ptr<Handler> handler;
    };
    static std::vector<Entry>& Subscribers() {
        static std::vector<Entry> list;
        return list;
    }
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    // Dead entries go, but never while a Publish walks the list by index.
    static void Prune(std::vector<Entry>& list) {
        if (Depth() == 0) std::erase_if(list, [](const Entry& e) { return !e.owner; });
    }
};

}  // namespace engine
