#pragma once

#include <functional>
#include <memory>

#include "AdsManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// A house advert showing full screen over the active scene (template "AdOverlay", its own canvas on top):
// the creative, a countdown of the seconds left, and a way out. An interstitial can be skipped once
// `skipAfter` seconds have passed; a rewarded advert can be closed at any time, which counts as skipped.
// At the end of its time it reports finished and goes. It reports exactly once.
class AdOverlay : public engine::Component {
  public:
    // Shows `creative` for `seconds`; `skipAfter` < 0: no skip button (rewarded). `onEnd` gets the result.
    void Begin(std::shared_ptr<const engine::Sprite> creative, double seconds, double skipAfter,
               std::function<void(ShowResult)> onEnd);
    // The advert ends now with `result` (the overlay is destroyed at the end of the frame).
    void End(ShowResult result);
    // Forgets the listener (its service is going away).
    void Detach() { onEnd_ = nullptr; }

    double remaining() const { return seconds_ - elapsed_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Register();

  private:
    void ShowCountdown();

    std::shared_ptr<const engine::Sprite> creative_;  // kept alive while it is drawn
    std::function<void(ShowResult)> onEnd_;
    double seconds_ = 0.0;
    double skipAfter_ = -1.0;
    double elapsed_ = 0.0;
    int shownSeconds_ = -1;
    bool shownCanSkip_ = false;
    bool ended_ = false;
    engine::Handle<engine::Image> image_;
    engine::Handle<engine::Text> countdown_;
    engine::Handle<engine::Text> caption_;
    engine::Handle<engine::GameObject> skipBtn_;
    engine::Handle<engine::GameObject> closeBtn_;
};
