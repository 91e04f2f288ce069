#pragma once

#include "engine/Math.h"
#include "match/Side.h"

// The ground a kick-off belongs to: the kicking side's half of the pitch and the whole centre circle.
// While the kick-off is pending, the discs of the other side stay out of it, their whole body clear of
// the centre line and of the circle. World units, origin on the centre spot; red's half is x < 0.
struct KickoffArea {
    static constexpr float kCentreRadius = 1.8f;  // the centre circle of the pitch art
    static constexpr float kDiscRadius = 0.43f;   // a disc's body
    // How far from the centre spot, and from the centre line, a held-out disc's centre stays.
    static constexpr float kClearOfCircle = kCentreRadius + kDiscRadius;
    static constexpr float kClearOfLine = kDiscRadius;

    Side kicking = RED;

    // A disc centred at `p` reaches into the area.
    bool Blocks(engine::Vec2 p) const;
    // The nearest place to `p` where a disc is clear of the area (`p` itself when it is).
    engine::Vec2 HoldOut(engine::Vec2 p) const;

  private:
    // +1 when the allowed half is x > 0 (red kicks off), -1 when it is x < 0.
    float AllowedSign() const { return kicking == RED ? 1.0f : -1.0f; }
};
