/*
 * Runs one advert from Begin to a single result. Update adds up frame time and either ends the
 * advert as finished or refreshes the countdown, while both buttons end it as skipped. These paths
 * meet in End, and OnDestroy covers an overlay that disappears before End was called. The shared
 * `ended_` flag lets only the first of them report.
 */
#include "AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {
// An absent child or component ends up as a null given to HandleOf; the handles are tested before
// each use, so a template can lack a part.
template <class T>
engine::Handle<T> Part(GameObject& root, std::string_view name) {
    GameObject* o = root.FindDeep(name);
    return engine::HandleOf(o ? o->GetComponent<T>() : nullptr);
}
}  // namespace

void AdOverlay::Awake() {
    GameObject& root = gameObject();
    image_ = Part<engine::Image>(root, "adImage");
    countdown_ = Part<engine::Text>(root, "adCountdownText");
    caption_ = Part<engine::Text>(root, "adCaptionText");
    if (GameObject* b = root.FindDeep("AdSkipBtn")) skipBtn_ = b->handle();
    if (GameObject* b = root.FindDeep("AdCloseBtn")) closeBtn_ = b->handle();
    // The listeners capture a handle, not `this`, so a click arriving after the overlay is gone
    // does nothing.
    auto self = HandleTo(this);
    for (GameObject* b : {skipBtn_.get(), closeBtn_.get()})
        if (auto* button = b ? b->GetComponent<engine::Button>() : nullptr)
            button->AddListener([self] {
                if (self) self->End(ShowResult::Skipped);
            });
}

void AdOverlay::Begin(std::shared_ptr<const engine::Sprite> creative, double seconds, double skipAfter,
                      std::function<void(ShowResult)> onEnd) {
    creative_ = std::move(creative);
    seconds_ = seconds;
    skipAfter_ = skipAfter;
    onEnd_ = std::move(onEnd);
    if (image_) image_->sprite = creative_.get();
    if (closeBtn_) closeBtn_->SetActive(skipAfter_ < 0.0);
    if (skipBtn_) skipBtn_->SetActive(false);
    ShowCountdown();
}

void AdOverlay::Update() {
    if (ended_) return;
    elapsed_ += engine::App::Get().deltaTime();
    if (elapsed_ >= seconds_) {
        End(ShowResult::Finished);
        return;
    }
    ShowCountdown();
}

void AdOverlay::ShowCountdown() {
    // Rounded up, so 0 shows only once the time is used up: with 15 seconds and 4.2 elapsed it
    // shows 11.
    int left = static_cast<int>(std::ceil(std::max(0.0, seconds_ - elapsed_)));
    bool canSkip = skipAfter_ >= 0.0 && elapsed_ >= skipAfter_;
    if (skipBtn_ && skipBtn_->activeSelf() != canSkip) skipBtn_->SetActive(canSkip);
    // `shownSeconds_` starts at -1, which `left` never is, so the first call from Begin always
    // fills in the texts.
    if (left == shownSeconds_ && canSkip == shownCanSkip_) return;  // the texts change once a second
    shownSeconds_ = left;
    shownCanSkip_ = canSkip;
    if (countdown_) countdown_->text = std::to_string(left);
    if (!caption_) return;
    if (skipAfter_ < 0.0)
        caption_->text = "ÖDÜL İÇİN SONUNA KADAR İZLE";
    else if (canSkip)
        caption_->text = "REKLAMI GEÇEBİLİRSİN";
    else
        caption_->text =
            std::to_string(static_cast<int>(std::ceil(skipAfter_ - elapsed_))) + " SN SONRA GEÇEBİLİRSİN";
}

void AdOverlay::End(ShowResult result) {
    if (ended_) return;
    // Set before Destroy and the callback, so neither a second End nor the later OnDestroy reports
    // again.
    ended_ = true;
    GameObject::Destroy(gameObject());
    // The listener is moved out first, so it runs from a local even if the call changes `onEnd_`.
    // After Detach it is empty and nothing is reported.
    if (auto onEnd = std::move(onEnd_)) onEnd(result);
}

void AdOverlay::OnDestroy() {
    // Gone with its scene before its end: for the one watching, that is closing it early.
    if (!ended_) {
        ended_ = true;
        if (auto onEnd = std::move(onEnd_)) onEnd(ShowResult::Skipped);
    }
}

void AdOverlay::Register() {
    engine::templates::RegisterComponent(
        "AdOverlay", [](GameObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
            return &o.AddComponent<AdOverlay>();
        });
    engine::templates::DeclareElements(
        "AdOverlay", {"adImage:image", "adCountdownText:text", "adCaptionText:text", "AdSkipBtn:button",
                      "AdCloseBtn:button"});
}
