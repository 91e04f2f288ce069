#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leagues/Leagues.h"
#include "play/Play.h"
#include "unit/menu/MenuSceneFixture.h"

// Collects the warnings and errors logged while it lives.
class LogLines {
  public:
    LogLines() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream_);
        sink->set_pattern("%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::warn);
        spdlog::set_default_logger(logger);
    }
    ~LogLines() { spdlog::set_default_logger(previous_); }
    std::string text() const { return stream_.str(); }
    int count() const {
        std::string t = text();
        return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// The real menu scene, signed in as "ali" (id 12, league 6, team 7 in team league 20), with helpers to
// open the leagues screen as its openers do and to read its elements by the names the game gives them.
class LeaguesTest : public MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        if (HasFatalFailure()) return;
        Leagues::SetRewardsUrl("http://127.0.0.1:1");  // nobody listens: a rewards panel fails at once
        SignInAs(R"({"t": 7, "tl": 20})");
    }
    void TearDown() override {
        Leagues::SetRewardsUrl("http://127.0.0.1:3000");
        MenuSceneTest::TearDown();
    }

    // Signs in with the usual record, `patch` (JSON text) laid over it.
    void SignInAs(const std::string& patch) {
        net::Json record = UserRecord();
        record.update(net::Json::parse(patch));
        ServerSignsIn(record);
        socket->ClearEmits();
    }

    // The play screen, then one of its league buttons: the leagues screen as a player opens it.
    engine::GameObject& OpenFromPlay(const char* button) {
        Menu::Instance->OpenScreen(Menu::kPlay);
        app->Frame(0.02f);
        socket->ClearEmits();
        Click(button);
        app->Frame(0.02f);  // the leagues screen's first frame
        return Screen();
    }
    // What the team screen's top-100 button does (that screen comes with the teams): screen 8 named
    // "-Team", the my-league panel for a user with a team, else all leagues.
    engine::GameObject& OpenAsTeamScreen(bool hasTeam) {
        engine::GameObject* s = Menu::Instance->OpenScreen(Menu::kLeagues);
        EXPECT_NE(s, nullptr);
        s->SetName(s->name() + "-Team");
        s->Find("MyLeaguePanel")->SetActive(hasTeam);
        s->Find("AllLeaguePanel")->SetActive(!hasTeam);
        s->Find("GiftPanel")->SetActive(false);
        app->Frame(0.02f);
        return Screen();
    }
    engine::GameObject& Screen() {
        engine::GameObject* s = Menu::Instance->currentScreen.get();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    Leagues& leagues() { return *Leagues::Instance; }

    bool PanelShown(const char* panel) { return Screen().Find(panel)->activeSelf(); }
    std::string ShownPanels() {
        std::string shown;
        for (const char* p : {"MyLeaguePanel", "AllLeaguePanel", "GiftPanel"})
            if (PanelShown(p)) shown += shown.empty() ? p : std::string(" ") + p;
        return shown;
    }
    engine::GameObject& Path(const std::string& path) {
        engine::GameObject* o = Screen().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string Label(const std::string& path) {
        auto* t = Path(path).GetComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    engine::GameObject& MyRows() { return Path("MyLeaguePanel/Table/Content"); }
    engine::GameObject& BrowserRows() { return Path("AllLeaguePanel/Browser/LeagueTable/Table/Content"); }
    bool Shown(const std::string& path) { return Path(path).activeSelf(); }

    void Deliver(const char* event, const std::string& json) {
        ASSERT_TRUE(socket->InjectRaw(event, json)) << json;
        app->Frame(0.02f);
    }
    const engine::Sprite* Sprite(const std::string& name) { return app->resources().GetSprite(name); }
    // The newest notification's text, or "" when none is open.
    std::string NewestNotification() {
        std::string text;
        for (auto& c : canvas().children())
            if (c->name() == "Notification" && !c->destroyed())
                text = c->FindDeep("NotificationText")->GetComponent<engine::Text>()->text;
        return text;
    }
    void CloseNotifications() {
        for (auto& c : canvas().children())
            if (c->name() == "Notification") engine::GameObject::Destroy(*c);
        app->Frame(0.02f);
    }
    // Runs frames until `done` holds (the downloads finish on their own thread), for at most `seconds`.
    template <class F>
    bool FramesUntil(F done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            app->Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};
