/*
 * Starts up to three independent tween sequences on named children and leaves them to run, with
 * `length` setting the pace of the zoom and the closing fade. A child that is not found just loses
 * its effect. Register lets a template set `length`.
 */
#include "IntroSplash.h"

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"

using namespace engine;

// Fades in from black while the picture settles from a slight zoom, shows the tagline, and fades back
// to black just before the intro ends.
void IntroSplash::Start() {
    GameObject& o = gameObject();
    if (GameObject* picture = o.FindDeep("Background")) {
        picture->localScale = {1.08f, 1.08f};
        Tween::Scale(*picture, {1, 1}, length).SetEase(Ease::OutCubic);
    }
    if (GameObject* fader = o.FindDeep("Fader")) {
        // The delay counts from the end of the first fade: with a length of 3 s the closing fade
        // starts at 0.5 + 2.1 = 2.6 s and ends at 3 s, exactly with the intro.
        Tween::Fade(*fader, 0.0f, 0.5f).Then(Tween::Fade(*fader, 1.0f, 0.4f).SetDelay(length - 0.9f));
    }
    if (GameObject* tagline = o.FindDeep("Tagline")) {
        // The tagline is fully visible at 1.2 s, whatever the length.
        Tween::Fade(*tagline, 1.0f, 0.5f).SetDelay(0.7f);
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
    templates::DeclareProperties("IntroSplash", {"length"});
    templates::DeclareElements("IntroSplash", {"Background", "Fader:graphic", "Tagline:graphic"});
}
