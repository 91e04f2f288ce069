#pragma once

#include <memory>
#include <string_view>

// The advertising layer the game talks to. Placements are named as the advertising service names
// them: "video" (interstitial) and "rewardedVideo".
class AdsService {
  public:
    virtual ~AdsService() = default;
    virtual bool IsReady(std::string_view placement) = 0;
    virtual void Show(std::string_view placement) = 0;
};

// The one advertising service of the application. This platform has no advertising service, so the
// service in use reports no placement ready until a real one is set.
class AdsManager {
  public:
    static constexpr std::string_view kInterstitial = "video";
    static constexpr std::string_view kRewarded = "rewardedVideo";

    static AdsService& Service();
    // Replaces the service in use (nullptr puts the no-placement service back).
    static void SetService(std::unique_ptr<AdsService> service);

    // Shows the interstitial if the service has it ready; otherwise nothing happens.
    static void ShowInterstitial();
};
