#pragma once

// Registers the component types of the match scenes for templates and scenes: the physics types
// ("rigidbody", "circleCollider", "boxCollider") and "Player", "Ball", "Bot", "Offline", "BallArrow", and
// the online match's "Game", "ClockAnimator" and "WorldLabel".
// The app and the tests call it once before building scenes; calling it again is harmless.
void RegisterMatchComponents();
