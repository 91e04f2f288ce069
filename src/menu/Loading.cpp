/*
 * Runs the start-up as one of two coroutines, picked in Start by the name of the active scene.
 * Either one starts a background scene load first and keeps it in `async`, then lets time pass
 * (the intro's length, or 2 s of progress display) and finally sets allowSceneActivation. The
 * handle is tested before that last step, since the load may be gone by then.
 */
#include "Loading.h"

#include <spdlog/spdlog.h>
#include <cmath>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

void Loading::Start() {
    App::Get().backend().KeepScreenOn();
    if (App::Get().scenes().activeName() == "Brenvo")
        StartRoutine(Intro());
    else
        StartRoutine(LoadMenu());
}

Routine Loading::Intro() {
    async = App::Get().scenes().LoadSceneAsync("Loading");
    if (videoClip > 0.0f) co_await Wait(videoClip);
    if (async) async->allowSceneActivation = true;
}

Routine Loading::LoadMenu() {
    async = App::Get().scenes().LoadSceneAsync("Menu");
    // Frame steps are floats: a tiny margin keeps whole percentages whole (1 s shows %50, not %49).
    constexpr double kMargin = 1e-4;
    double t = 0.0;
    // The same margin in seconds: one percent lasts 0.02 s, so 1e-4 percent is 2e-6 s. A sum that
    // lands a hair below 2 s costs no extra frame.
    while (t < 2.0 - kMargin * 0.02) {
        t += App::Get().deltaTime();
        if (barFront) barFront->fillAmount = static_cast<float>(std::min(1.0, t / 2.0));
        if (loadingText)
            loadingText->text =
                fmt::format("%{}", static_cast<int>(std::floor(std::min(2.0, t) * 50.0 + kMargin)));
        co_await NextFrame();
    }
    // The sum may stop just under 2 s, with the fill slightly below 1, so the end values are set
    // outright.
    if (barFront) barFront->fillAmount = 1.0f;
    if (loadingText) loadingText->text = "%100";
    if (async) async->allowSceneActivation = true;
}

void Loading::Register() {
    templates::RegisterComponent(
        "Loading", [](GameObject& o, const nlohmann::json& props, std::string& error) -> Component* {
            auto& l = o.AddComponent<Loading>();
            if (props.contains("videoClip")) {
                if (!props["videoClip"].is_number()) {
                    error = "\"videoClip\" must be the intro's length in seconds";
                    return nullptr;
                }
                // A negative length becomes 0, for which Intro skips the wait.
                l.videoClip = std::max(0.0f, props["videoClip"].get<float>());
            }
            // The bar and the label are found by name below the component's object.
            if (GameObject* bar = o.FindDeep("barFront")) l.barFront = bar->GetComponent<Image>();
            if (GameObject* text = o.FindDeep("loadingText")) l.loadingText = text->GetComponent<Text>();
            return &l;
        });
    templates::DeclareProperties("Loading", {"videoClip"});
    // The intro scene has no progress bar or label.
    templates::DeclareElements("Loading", {"barFront?:image", "loadingText?:text"});
}
