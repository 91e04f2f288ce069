#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AdsManager.h"
#include "engine/Handle.h"
#include "net/HttpTransfer.h"

namespace engine {
class GameObject;
struct Sprite;
struct SpritePixels;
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
    static constexpr std::size_t kMaxViewReports = 4;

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
        double skipAfter = -1.0;                       // < 0: cannot be skipped
        std::shared_ptr<engine::Sprite> sprite;        // set once the creative is decoded: ready
        net::HttpTransfer download;                    // of the creative, while it comes
        std::shared_ptr<engine::SpritePixels> pixels;  // what the download's worker decodes into
    };

    void FetchPlacements();
    void OnPlacements(const net::HttpResult& result);
    void FetchCreative(Placement& placement);
    void OnCreative(Placement& placement, const net::HttpResult& result);
    void RetryLater(std::string_view why);
    void ReportViewStart(const Placement& placement);
    void PollViewReports();
    Placement* Find(std::string_view name);

    std::string baseUrl_;
    std::string gameId_;
    AdsListener* listener_ = nullptr;
    std::vector<Placement> placements_;  // at most one of each known name
    net::HttpTransfer placementsDownload_;
    // The view starts being told to the service; one per advert shown, at most kMaxViewReports at once.
    std::vector<std::pair<std::string, net::HttpTransfer>> viewReports_;
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::seconds retryDelay_{15};
    bool retryPending_ = false;
    int downloads_ = 0;  // creatives fetched so far; names their sprites
    engine::Handle<engine::GameObject> overlay_;
};
