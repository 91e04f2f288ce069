#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
}

// The daily reward screen (menu screen 9, "Daily"): a row of day cells, today's ("day" of the user record)
// highlighted by its first child spinning at 90 degrees a second; the plain take, and the doubled take
// after a rewarded advert. What the cells pay is art; the server decides and answers "daily".
class Daily : public engine::Component {
  public:
    static constexpr float kDegreesPerSecond = 90.0f;

    int currentDay = 0;                         // today's place, from "day"
    engine::Handle<engine::GameObject> target;  // today's highlight, spinning; none when "day" names no cell
    float rot = 0.0f;                           // the highlight's angle, degrees

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void TakeBtn();
    void Take2XBtn();

    static void Register();
};
