#include "AdsManager.h"

namespace {

// No advertising service exists on this platform: nothing is ever ready, so nothing is shown.
class NoAdsService final : public AdsService {
  public:
    bool IsReady(std::string_view) override { return false; }
    void Show(std::string_view) override {}
};

std::unique_ptr<AdsService>& Current() {
    static std::unique_ptr<AdsService> service = std::make_unique<NoAdsService>();
    return service;
}

}  // namespace

AdsService& AdsManager::Service() {
    return *Current();
}

void AdsManager::SetService(std::unique_ptr<AdsService> service) {
    Current() = service ? std::move(service) : std::make_unique<NoAdsService>();
}

void AdsManager::ShowInterstitial() {
    AdsService& ads = Service();
    if (ads.IsReady(kInterstitial)) ads.Show(kInterstitial);
}
