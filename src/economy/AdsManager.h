#pragma once

#include <memory>
#include <string>
#include <string_view>

// How a shown advert ended, as the advertising service reports it.
enum class ShowResult { Finished, Skipped, Failed };

// What the advertising service tells its one listener, on the main thread.
class AdsListener {
  public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(std::string_view placement) = 0;
    virtual void OnAdsDidError(std::string_view message) = 0;
    virtual void OnAdsDidStart(std::string_view placement) = 0;
    virtual void OnAdsDidFinish(std::string_view placement, ShowResult result) = 0;
};

// The advertising service the game talks to. Placements are named as the service names them: "video"
// (interstitial) and "rewardedVideo" (rewarded). Main thread only.
class AdsService {
  public:
    virtual ~AdsService() = default;
    // Starts the service for `gameId` (preloading what it offers).
    virtual void Initialize(const std::string& gameId, bool testMode) {
        (void)gameId;
        (void)testMode;
    }
    // The one listener (nullptr: none); it outlives the service.
    virtual void SetListener(AdsListener* listener) { (void)listener; }
    virtual bool IsReady(std::string_view placement) = 0;
    virtual void Show(std::string_view placement) = 0;
    // Called once per frame: downloads finished since, adverts showing.
    virtual void Poll() {}
};

// The one connection to the advertising service: it shows the interstitial after matches, and the
// rewarded advert whose finish pays for what `rewardAdType` names ("daily": the doubled daily reward,
// "freeTicket": a ticket). Until a service is set, the service in use reports no placement ready.
class AdsManager final : public AdsListener {
  public:
    static constexpr std::string_view kInterstitial = "video";
    static constexpr std::string_view kRewarded = "rewardedVideo";

    static AdsManager* Instance;  // the live manager (there is always one)
    std::string rewardAdType;     // what the rewarded advert being shown pays for; kept after use

    static AdsService& Service();
    // Replaces the service in use (nullptr puts the no-placement service back); the manager listens to it.
    static void SetService(std::unique_ptr<AdsService> service);
    // Initialises the service in use with `gameId`, test mode off.
    static void Start(const std::string& gameId);
    // Once per frame (the app's frame hook).
    static void Poll();

    // Shows the interstitial if the service has it ready; otherwise nothing happens.
    static void ShowInterstitial();
    // Shows the rewarded advert for `type` if it is ready; otherwise nothing happens and nothing is shown.
    static void ShowRewardAd(std::string_view type);

    void OnAdsReady(std::string_view placement) override;
    void OnAdsDidError(std::string_view message) override;
    void OnAdsDidStart(std::string_view placement) override;
    // Only a finished rewarded advert pays: "freeTicket" sends "earnTicket"; "daily" sends the doubled
    // "dailyTake" and opens the main screen.
    void OnAdsDidFinish(std::string_view placement, ShowResult result) override;
};
