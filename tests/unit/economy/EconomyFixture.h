#pragma once

#include <string>
#include <vector>

#include "../menu/MenuSceneFixture.h"
#include "economy/AdsManager.h"

// An advertising service that the test drives: placements are ready when it says so, Show records the
// placement, and the test reports its end to the one listener as the real service would.
class FakeAds final : public AdsService {
  public:
    std::vector<std::string> ready;
    std::vector<std::string> shown;
    AdsListener* listener = nullptr;

    void SetListener(AdsListener* l) override { listener = l; }
    bool IsReady(std::string_view placement) override {
        return std::find(ready.begin(), ready.end(), placement) != ready.end();
    }
    void Show(std::string_view placement) override { shown.emplace_back(placement); }
    void End(ShowResult result) {
        ASSERT_FALSE(shown.empty());
        listener->OnAdsDidFinish(shown.back(), result);
    }
};

// The real menu scene with a signed-in user ("bd" 0,4, "d" 4) and a FakeAds service.
class EconomyTest : public MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        auto fake = std::make_unique<FakeAds>();
        ads = fake.get();
        AdsManager::SetService(std::move(fake));
        AdsManager::Start("0000000");
        net::Json record = UserRecord();
        record["bd"] = "0,4,";
        record["d"] = "4";
        ServerSignsIn(record);
        socket->ClearEmits();
    }
    void TearDown() override {
        AdsManager::SetService(nullptr);
        MenuSceneTest::TearDown();
    }

    engine::GameObject& Open(int id) {
        engine::GameObject* screen = Menu::Instance->OpenScreen(id);
        EXPECT_NE(screen, nullptr);
        app->Frame(0.02f);
        return *screen;
    }
    // The active state of `name` inside cell `k` of the screen's disc content.
    bool CellPart(engine::GameObject& screen, int k, std::string_view name) {
        engine::GameObject* cell = screen.FindDeep("discContent")->GetChild(k);
        engine::GameObject* part = cell->FindDeep(name);
        return part && part->activeInHierarchy();
    }
    void Press(engine::GameObject& screen, std::string_view path) {
        engine::GameObject* o = screen.FindDeep(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Click();
    }

    FakeAds* ads = nullptr;
};
