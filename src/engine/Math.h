#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A 2D vector in world units or canvas units, depending on where it is used.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // The same direction, at most `maxLength` long.
    Vec2 ClampedTo(float maxLength) const {
        float len = Length();
        return len > maxLength && len > 0.0f ? *this * (maxLength / len) : *this;
    }
    // Each axis held within ±`bound` of that axis.
    Vec2 ClampedPerAxis(Vec2 bound) const {
        return {std::clamp(x, -bound.x, bound.x), std::clamp(y, -bound.y, bound.y)};
    }
    // Moves toward `target` by at most `maxDelta`, stopping on the target.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float dist = d.Length();
        if (dist <= maxDelta || dist == 0.0f) return target;
        return current + d * (maxDelta / dist);
    }
};

// RGBA, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    // Parses "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool Parse(const char* text, Color& out);
};

// Into 0..1; NaN reads as 0 (std::clamp would pass it through).
inline float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}

}  // namespace engine
