#include "match/KickoffArea.h"

using engine::Vec2;

bool KickoffArea::Blocks(Vec2 p) const {
    return AllowedSign() * p.x < kClearOfLine || p.Length() < kClearOfCircle;
}

Vec2 KickoffArea::HoldOut(Vec2 p) const {
    float s = AllowedSign();
    Vec2 q = p;
    if (s * q.x < kClearOfLine) q.x = s * kClearOfLine;
    float d = q.Length();
    if (d < kClearOfCircle) {
        // Out of the circle along the line from its centre; from the spot itself, straight back home.
        // With q on the allowed side of the line, moving away from the centre keeps it there.
        q = d > 0.0f ? q * (kClearOfCircle / d) : Vec2{s * kClearOfCircle, 0.0f};
    }
    return q;
}
