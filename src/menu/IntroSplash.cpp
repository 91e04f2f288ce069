#include "IntroSplash.h"

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"

using namespace engine;

void IntroSplash::Start() {
    GameObject& o = gameObject();
    if (GameObject* logo = o.FindDeep("Logo")) {
        logo->localScale = {0.2f, 0.2f};
        Tween::Scale(*logo, {1, 1}, 0.7f).SetEase(Ease::OutBack);
        Tween::Fade(*logo, 0.0f, 0.4f).SetDelay(length - 0.5f);
    }
    if (GameObject* ball = o.FindDeep("Ball")) {
        Vec2 end = ball->rect.anchoredPosition;
        ball->rect.anchoredPosition = {end.x - 1400.0f, end.y};
        Tween::AnchoredMove(*ball, end, 1.0f).SetEase(Ease::OutCubic).SetDelay(0.3f);
        Tween::Rotate(*ball, -720.0f, 1.0f).SetEase(Ease::OutCubic).SetDelay(0.3f);
        Tween::Fade(*ball, 0.0f, 0.4f).SetDelay(length - 0.5f);
    }
    if (GameObject* tagline = o.FindDeep("Tagline")) {
        Tween::Fade(*tagline, 1.0f, 0.5f)
            .SetDelay(0.8f)
            .Then(Tween::Fade(*tagline, 0.0f, 0.4f).SetDelay(length - 1.8f));
    }
}

void IntroSplash::Register() {
    templates::RegisterComponent(
        "IntroSplash", [](GameObject& o, const nlohmann::json& props, std::string& error) -> Component* {
            auto& s = o.AddComponent<IntroSplash>();
            if (props.contains("length")) {
                if (!props["length"].is_number()) {
                    error = "\"length\" must be seconds";
                    return nullptr;
                }
                s.length = props["length"].get<float>();
            }
            return &s;
        });
}
