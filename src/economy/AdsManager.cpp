/*
 * Stands between the game and a replaceable advert service, and claims the reward once a rewarded
 * advert has been watched to its end. ShowRewardAd notes which reward is at stake, and
 * OnAdsDidFinish later reads that note to choose the server request. Both advert kinds are dropped
 * silently when the service is not ready.
 */
#include "AdsManager.h"

#include <spdlog/spdlog.h>

#include "connection/SocketManager.h"
#include "menu/Menu.h"

namespace {

// The service in use before one is set: nothing is ever ready, so nothing is shown.
class NoAdsService final : public AdsService {
  public:
    bool IsReady(std::string_view) override { return false; }
    void Show(std::string_view) override {}
};

// A function-local static, so the default service exists on first use whatever the order of static
// initialization.
std::unique_ptr<AdsService>& Current() {
    static std::unique_ptr<AdsService> service = std::make_unique<NoAdsService>();
    return service;
}

AdsManager manager;

}  // namespace

AdsManager* AdsManager::Instance = &manager;

AdsService& AdsManager::Service() {
    return *Current();
}

void AdsManager::SetService(std::unique_ptr<AdsService> service) {
    // The outgoing service is detached before it is destroyed, so it cannot report to the manager
    // while going away.
    Current()->SetListener(nullptr);
    Current() = service ? std::move(service) : std::make_unique<NoAdsService>();
    Current()->SetListener(Instance);
}

void AdsManager::Start(const std::string& gameId) {
    // The default service never passed through SetService, so its listener is first set here.
    Service().SetListener(Instance);
    Service().Initialize(gameId, false);
}

void AdsManager::Poll() {
    Service().Poll();
}

void AdsManager::ShowInterstitial() {
    AdsService& ads = Service();
    if (ads.IsReady(kInterstitial)) ads.Show(kInterstitial);
}

void AdsManager::ShowRewardAd(std::string_view type) {
    AdsService& ads = Service();
    if (!ads.IsReady(kRewarded)) return;
    // Stored before Show, so it is already right if the service reports back from inside that
    // call.
    Instance->rewardAdType = type;
    ads.Show(kRewarded);
}

void AdsManager::OnAdsReady(std::string_view) {}
void AdsManager::OnAdsDidError(std::string_view) {}
void AdsManager::OnAdsDidStart(std::string_view) {}

void AdsManager::OnAdsDidFinish(std::string_view placement, ShowResult result) {
    // Skipped rewarded adverts and all interstitials earn nothing.
    if (placement != kRewarded || result != ShowResult::Finished) return;
    SocketManager* sm = SocketManager::Instance;
    if (!sm) {
        spdlog::warn("ads: a rewarded advert finished with no connection object; nothing is claimed");
        return;
    }
    if (rewardAdType == "freeTicket") {
        sm->EarnTicket();
    } else if (rewardAdType == "daily") {
        sm->DailyTake(true);
        if (Menu::Instance) Menu::Instance->OpenScreen(Menu::kMain);
    }
}
