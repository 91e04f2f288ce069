#pragma once

#include <functional>
#include <string>

#include "engine/Handle.h"
#include "match/Side.h"

namespace engine {
class AudioSource;
class GameObject;
struct AudioClip;
}  // namespace engine

// The result screens of an online match, below the canvas object "Screens": "WinScreen",
// "LoseScreen" and "DrawScreen", each with a dimming "Background", a "Banner", a members "Panel" whose
// "Rows" hold one row per member ("Disc", "Name", "TeamName"), the final "Score" ("RedGoal", "BlueGoal"
// and the side labels "RedLabel", "BlueLabel") and a "WinLoseHomeBtn".
//
// A screen opens in stages of 0.3 s: the background dims while the score springs in, the banner springs
// in and the end whistle sounds (0.6 s after opening), the banner stays 1.7 s and leaves, the panel
// springs in, and then the result's sound plays and the rows fill, with an advert request after each
// (2.9 s after opening). The score stays above the banner and the panel until the screen goes.
class ResultSequence {
  public:
    enum class Result { Win, Lose, Draw };

    // Clip names, set from the scene description; a draw sounds like a loss.
    struct ClipNames {
        std::string finishWhistle = "whistle-end", win = "win", lose = "lose";
    };
    ClipNames clipNames;

    // Finds the screens below `screens` and loads the clips, which play on `sounds`.
    void Bind(engine::GameObject* screens, engine::Handle<engine::AudioSource> sounds);
    // Gives every screen's home button `action`.
    void WireHomeButtons(const std::function<void()>& action);
    // The goals of each side at the end.
    struct Score {
        int red = 0, blue = 0;
    };

    // Opens the screen of `result` for the local `side` with the final `score`, listing that side's
    // members from the room record; a screen opened before is closed first.
    void Show(Result result, Side side, Score score);

  private:
    engine::Handle<engine::GameObject> screens_;
    engine::Handle<engine::AudioSource> sounds_;
    const engine::AudioClip* finishWhistle_ = nullptr;
    const engine::AudioClip* win_ = nullptr;
    const engine::AudioClip* lose_ = nullptr;
};
