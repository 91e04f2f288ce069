// The ground of a pending kick-off: the kicking side's half and the whole centre circle, which the
// other side's discs stay clear of with their whole body.
#include <gtest/gtest.h>

#include "match/KickoffArea.h"

using engine::Vec2;

namespace {
constexpr float kClear = KickoffArea::kClearOfCircle;  // 2.23
constexpr float kLine = KickoffArea::kClearOfLine;     // 0.43

// The point of the circle's clear edge in the direction of `p`.
Vec2 OnCircle(Vec2 p) {
    return p * (kClear / p.Length());
}
}  // namespace

TEST(KickoffArea, BlocksTheKickingHalfAndTheWholeCircleWithTheDiscsBody) {
    struct Case {
        Side kicking;
        Vec2 disc;
        bool blocked;
    };
    const Case cases[] = {
        {RED, {-5.0f, 3.0f}, true},       // deep in red's half
        {RED, {0.2f, 5.0f}, true},        // its body over the centre line
        {RED, {kLine, 5.0f}, false},      // touching the line from blue's side
        {RED, {2.0f, 0.0f}, true},        // in the circle on blue's side
        {RED, {2.2f, -0.718f}, false},    // blue's first kick-off place is clear
        {RED, {kClear, 0.0f}, false},     // on the circle's edge
        {BLUE, {2.2f, -0.718f}, true},    // the same place when blue kicks off
        {BLUE, {-2.2f, -0.718f}, false},  // red's first place
        {BLUE, {-1.5f, 1.5f}, true},      // in the circle on red's side
        {BLUE, {-kLine - 0.01f, 6.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KickoffArea{c.kicking}.Blocks(c.disc), c.blocked)
            << (c.kicking == RED ? "red" : "blue") << " kicks, disc at " << c.disc.x << "," << c.disc.y;
}

TEST(KickoffArea, HoldsADiscOutAtTheNearestClearPlace) {
    struct Case {
        Side kicking;
        Vec2 disc, heldAt;
    };
    const Case cases[] = {
        {RED, {-3.0f, 5.0f}, {kLine, 5.0f}},            // back over the line, straight across
        {RED, {1.0f, 0.0f}, {kClear, 0.0f}},            // out of the circle along its radius
        {RED, {0.0f, 0.0f}, {kClear, 0.0f}},            // from the spot itself, home
        {RED, {-0.5f, 1.0f}, OnCircle({kLine, 1.0f})},  // over the line, then out of the circle
        {BLUE, {1.0f, -1.0f}, OnCircle({-kLine, -1.0f})},
        {BLUE, {-4.0f, 2.0f}, {-4.0f, 2.0f}},  // already clear
    };
    for (const Case& c : cases) {
        Vec2 held = KickoffArea{c.kicking}.HoldOut(c.disc);
        EXPECT_NEAR(held.x, c.heldAt.x, 1e-3f) << c.disc.x << "," << c.disc.y;
        EXPECT_NEAR(held.y, c.heldAt.y, 1e-3f) << c.disc.x << "," << c.disc.y;
        EXPECT_FALSE(KickoffArea{c.kicking}.Blocks(held * 1.0001f)) << c.disc.x << "," << c.disc.y;
    }
}
