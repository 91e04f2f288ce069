#pragma once

#include <string>

#include "../menu/MenuSceneFixture.h"
#include "engine/Input.h"
#include "social/Friends.h"

// The real menu scene (see MenuSceneFixture.h) with user 12 ("ali") signed in and helpers to play the
// server's friend events and to read the friends screen and its panels by the names the game gives them.
class FriendsTest : public MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        ServerSignsIn(UserRecord());
        socket->ClearEmits();
    }

    // Opens the friends screen (menu screen 4) and runs its first frame.
    Friends& OpenFriends() {
        engine::GameObject* screen = Menu::Instance->OpenScreen(Menu::kFriends);
        EXPECT_NE(screen, nullptr);
        app->Frame(0.02f);
        EXPECT_NE(Friends::Instance, nullptr);
        return *Friends::Instance;
    }
    void Deliver(const std::string& event, const std::string& json) {
        ASSERT_TRUE(socket->InjectRaw(event, json)) << json;
        app->Frame(0.02f);
    }
    // A server friend entry ("acceptedFriends", "friendAccepted") as JSON text.
    static std::string Entry(int id, const std::string& name, const std::string& team = "-1", int ti = -1,
                             int l = 25, int tl = -1, int s = 1) {
        return R"({"id":)" + std::to_string(id) + R"(,"n":")" + name + R"(","t":")" + team + R"(","ti":)" +
               std::to_string(ti) + R"(,"l":)" + std::to_string(l) + R"(,"tl":)" + std::to_string(tl) +
               R"(,"s":)" + std::to_string(s) + "}";
    }

    engine::GameObject& Row(size_t i) { return *Friends::Instance->friendsContent->GetChild(i); }
    std::string RowText(size_t i, const char* label) {
        return Row(i).FindDeep(label)->GetComponent<engine::Text>()->text;
    }
    std::string TextIn(engine::GameObject& root, std::string_view name) {
        engine::GameObject* o = root.FindDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::Text>()->text : "";
    }
    void ClickIn(engine::GameObject& root, std::string_view name) {
        engine::GameObject* o = root.FindDeep(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Click();
    }
    bool Sent(const std::string& wire) const {
        for (const std::string& e : socket->Emits())
            if (e == wire) return true;
        return false;
    }
    // The newest notification's text, "" when none is open.
    std::string NotificationShown() {
        std::string text;
        for (auto& c : canvas().children())
            if (c->name() == "Notification" && !c->destroyed()) text = TextIn(*c, "NotificationText");
        return text;
    }
    void CloseNotifications() {
        for (auto& c : canvas().children())
            if (c->name() == "Notification") engine::GameObject::Destroy(c.get());
        app->Frame(0.02f);
    }
    void Escape() {
        app->input().PressKey(engine::Key::Escape);
        app->Frame(0.02f);
        app->input().ReleaseKey(engine::Key::Escape);
        app->Frame(0.02f);
    }
    static constexpr double kOpenSeconds = 0.62;  // a panel's opening (or closing) animation
};
