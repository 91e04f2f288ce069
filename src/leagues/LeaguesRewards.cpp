// The leagues screen's rewards panel: the picture of the league rewards, downloaded from the configured
// address each time the panel is chosen, a spinner while it comes, a placeholder when it does not.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "Leagues.h"
#include "engine/GameObject.h"
#include "engine/RuntimeSprite.h"
#include "engine/ui/Image.h"

using engine::GameObject;

namespace {

std::string& RewardsBase() {
    static std::string base = "http://127.0.0.1:3000";
    return base;
}

// The reward pictures are a few tens of kilobytes; these bounds only stop a wrong or hostile server.
constexpr net::HttpLimits kGiftLimits{2 * 1024 * 1024, std::chrono::seconds(15), std::chrono::seconds(5)};
constexpr int kGiftMaxSide = 2048;

}  // namespace

void Leagues::SetRewardsUrl(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    RewardsBase() = std::move(base);
}

const std::string& Leagues::RewardsUrl() {
    return RewardsBase();
}

void Leagues::DownloadGift() {
    giftUrl_ = RewardsUrl() + (teamMode() ? "/img/rewards/team.png" : "/img/rewards/user.png");
    // Assigning stops the download that was running; whatever it would still bring is dropped.
    downloadGift = net::HttpDownload(giftUrl_, kGiftLimits);
    ShowGift(true, false);
}

void Leagues::ShowGift(bool loading, bool failed) {
    if (giftSpinner_) giftSpinner_->SetActive(loading);
    if (giftPlaceholder_) giftPlaceholder_->SetActive(failed);
    if (giftImage_ && (loading || failed)) giftImage_->gameObject().SetActive(false);
}

void Leagues::OnGiftDownloaded(net::HttpResult result) {
    if (!result.ok) {
        spdlog::warn("leagues: reward picture {} not downloaded: {}", giftUrl_, result.error);
        ShowGift(false, true);
        return;
    }
    std::string error;
    auto picture = engine::DecodePngSprite(result.body, "download" + giftUrl_.substr(giftUrl_.rfind("/img")),
                                           error, kGiftMaxSide);
    if (!picture) {
        spdlog::warn("leagues: reward picture {} not shown: {} ({} bytes, \"{}\")", giftUrl_, error,
                     result.body.size(), result.contentType);
        ShowGift(false, true);
        return;
    }
    ShowGift(false, false);
    if (!giftImage_) return;
    // The image takes the picture's size in pixels, centred, shrunk only if its frame is smaller.
    GameObject& image = giftImage_->gameObject();
    giftImage_->sprite = picture.get();
    giftSprite_ = std::move(picture);
    image.rect.pivot = {0.5f, 0.5f};
    image.rect.sizeDelta = {static_cast<float>(giftSprite_->width), static_cast<float>(giftSprite_->height)};
    float scale = 1.0f;
    if (GameObject* frame = giftFrame_.get()) {
        const engine::Vec2 room = frame->rect.sizeDelta;
        scale = std::min({1.0f, room.x / image.rect.sizeDelta.x, room.y / image.rect.sizeDelta.y});
    }
    image.localScale = {scale, scale};
    image.SetActive(true);
}
