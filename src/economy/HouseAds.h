#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AdsManager.h"
#include "engine/Handle.h"
#include "net/HttpClient.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

// The house-advert service: the game server lists the placements it offers a game identifier and serves
// their creatives (pictures) over HTTP. A placement is ready once its creative is downloaded and decoded;
// showing it puts the "AdOverlay" template full screen over the active scene, with a countdown, and tells
// the server that a view started (rewards are paid only for views it saw start). When the service cannot
// be reached nothing is ready, and it asks again later.
class HouseAdsService final : public AdsService {
  public:
    static constexpr std::size_t kMaxListBytes = 64 * 1024;
    static constexpr std::size_t kMaxCreativeBytes = 4 * 1024 * 1024;
    static constexpr int kMaxCreativeSide = 2048;  // pixels

    // `baseUrl`: the service's http:// or https:// address (no path).
    explicit HouseAdsService(std::string baseUrl);
    ~HouseAdsService() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    void SetListener(AdsListener* listener) override { listener_ = listener; }
    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement) override;
    void Poll() override;

    // The overlay showing, or none.
    engine::GameObject* overlay() const;

  private:
    struct Placement {
        std::string name;      // "video" or "rewardedVideo"
        std::string creative;  // path of its picture at the service
        double seconds = 0.0;
        double skipAfter = -1.0;                 // < 0: cannot be skipped
        std::shared_ptr<engine::Sprite> sprite;  // set once the creative is decoded: ready
        bool loading = false;
    };

    void FetchPlacements();
    void OnPlacements(const net::HttpResponse& response);
    void FetchCreative(Placement& placement);
    void RetryLater(std::string_view why);
    void ReportViewStart(const Placement& placement);
    Placement* Find(std::string_view name);

    std::string baseUrl_;
    std::string gameId_;
    AdsListener* listener_ = nullptr;
    std::vector<Placement> placements_;  // at most one of each known name
    net::HttpClient http_;
    bool fetching_ = false;
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::seconds retryDelay_{15};
    bool retryPending_ = false;
    int downloads_ = 0;  // creatives fetched so far; names their sprites
    engine::Handle<engine::GameObject> overlay_;
};
