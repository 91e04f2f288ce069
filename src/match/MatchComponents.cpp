/*
 * Registers the physics types first, then the match classes through their own static Register
 * functions, and keeps no state itself.
 */
#include "match/MatchComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "match/Ball.h"
#include "match/BallArrow.h"
#include "match/Bot.h"
#include "match/Game.h"
#include "match/Offline.h"
#include "match/Player.h"

void RegisterMatchComponents() {
    engine::RegisterPhysicsComponents();
    Player::Register();
    Ball::Register();
    Bot::Register();
    Offline::Register();
    BallArrow::Register();
    Game::Register();
}
