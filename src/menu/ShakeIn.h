#pragma once

namespace engine {
class GameObject;
}

// Starts the shake-in of a pop-up's panel: a rotation with shake easing, one cycle every 0.2 s, repeated
// without end, whose amplitude starts at 0.06 × (15 × n)² degrees (n: Perlin noise at (9.5, 0)) and falls to
// 0 over 0.8 s (out-quad). The shake then keeps running at zero amplitude until the panel is destroyed, so
// the animation guard stays closed while the pop-up is open.
void StartShakeIn(engine::GameObject& panel);

// The starting amplitude of the shake-in in degrees.
float ShakeInAmplitude();
