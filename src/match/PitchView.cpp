/*
 * Helpers that move, turn and place scene objects for the view of a match. They keep no state
 * between calls. FollowBall and PointArrow do one frame's work per call, so they need calling each
 * frame, while PlayGoalBanner starts tweens that run on alone. A banner, arrow or control passed
 * as null is left out.
 */
#include "match/PitchView.h"

#include <algorithm>
#include <cmath>

#include "connection/Constants.h"
#include "connection/StoredPrefs.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"

namespace pitchview {

using engine::App;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec2;

namespace {
// Where the goal banner waits, shows and leaves, canvas units.
constexpr Vec2 kBannerWaiting{1920.0f, 0.0f};
constexpr Vec2 kBannerShown{0.0f, 0.0f};
constexpr Vec2 kBannerGone{-1920.0f, 0.0f};
constexpr float kBannerSeconds = 2.6f;
}  // namespace

GameObject* CanvasObject(const char* name) {
    GameObject* canvas = Constants::canvas();
    return canvas ? canvas->FindDeep(name) : nullptr;
}

void FollowBall(GameObject& camera, Vec2 target, Vec2 bound) {
    Vec2 p = camera.position();
    // The share of the gap closed this frame, about 0.083 at 60 frames a second. The cap at 1
    // makes a frame of 0.2 s or longer land on the target instead of overshooting it.
    float t = std::clamp(5.0f * App::Get().deltaTime(), 0.0f, 1.0f);
    p += (target - p) * t;
    camera.SetPosition(p.ClampedPerAxis(bound));
}

void PointArrow(const engine::Camera& camera, Vec2 disc, GameObject& ball, GameObject* arrow) {
    // the view's aspect is the canvas's (the game's viewport, not the whole window)
    Vec2 canvas = engine::ui::CanvasSize();
    float aspect = canvas.y > 0.0f ? canvas.x / canvas.y : 16.0f / 9.0f;
    Vec2 vp = camera.WorldToViewport(disc, aspect);
    bool offScreen = vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f;
    if (offScreen) {
        // Turned first: the arrow takes its place from the ball's turn as it is shown.
        Vec2 d = disc - ball.position();
        // atan2 measures from the x axis, but the arrow sits on the ball's up side, hence the 90
        // degrees taken off: a disc straight to the right gives 0 - 90 = -90.
        ball.localRotation = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
        if (arrow && !arrow->activeSelf()) arrow->SetActive(true);
    } else if (arrow && arrow->activeSelf()) {
        arrow->SetActive(false);
    }
}

void PlayGoalBanner(GameObject* banner, GameObject& link, std::function<void()> done) {
    if (!banner) {
        // An idle tween as long as the banner's 1.0 + 0.6 + 1.0 s, so `done` comes equally late
        // without one.
        Tween::Value(0.0f, 1.0f, kBannerSeconds, [](float) {}).SetLink(link).OnComplete(std::move(done));
        return;
    }
    ResetGoalBanner(banner);
    Tween::AnchoredMove(*banner, kBannerShown, 1.0f)
        .SetEase(Ease::OutBack)
        .SetLink(link)
        .Then(Tween::AnchoredMove(*banner, kBannerGone, 1.0f).SetEase(Ease::InBack).SetDelay(0.6f))
        .SetLink(link)
        .OnComplete(std::move(done));
}

void ResetGoalBanner(GameObject* banner) {
    if (!banner) return;
    Tween::Kill(*banner);
    banner->rect.anchoredPosition = kBannerWaiting;
}

void ApplySoundPrefs(engine::AudioSource* general) {
    if (engine::Camera* main = engine::Camera::main())
        if (auto* music = main->gameObject().GetComponent<engine::AudioSource>())
            music->mute = StoredPrefs::GetInt("music") != 0;
    // Only a stored 1 mutes here, while any nonzero value mutes the music.
    if (general) general->mute = StoredPrefs::GetInt("sound") == 1;
}

void PlaceControls(GameObject* joystick, GameObject* shootButtons) {
    bool rightHanded = StoredPrefs::GetInt("control") != 0;
    auto place = [](GameObject* o, Vec2 corner, Vec2 offset) {
        if (!o) return;
        // Anchors and pivot share the corner, so the offset runs from the canvas corner to the
        // element's own; on the right its x must be negative to point inward.
        o->rect.anchorMin = o->rect.anchorMax = o->rect.pivot = corner;
        o->rect.anchoredPosition = offset;
    };
    if (rightHanded) {
        place(joystick, {1.0f, 0.0f}, {-128.0f, 128.0f});
        place(shootButtons, {0.0f, 0.0f}, {96.0f, 96.0f});
    } else {
        place(joystick, {0.0f, 0.0f}, {128.0f, 128.0f});
        place(shootButtons, {1.0f, 0.0f}, {-96.0f, 96.0f});
    }
}

}  // namespace pitchview
