#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "match/MatchClock.h"
#include "match/MatchSync.h"
#include "match/PitchController.h"
#include "match/ResultSequence.h"
#include "match/Side.h"
#include "net/Socket.h"

namespace engine {
class GameObject;
}

class Ball;
class Player;

// The online match controller, a behaviour of the match camera in the scene "Online". It spawns a disc
// for every member of the room, keeps the score, the clock and the match state, steers the pitch toward
// what the other clients report through the server, moves the camera after the ball, and opens the
// back dialog and the result screens. Its eleven server handlers live from enabling to destruction.
//
// Scene objects are found by name when the controller is enabled (and again on its first frame for any
// that were not there yet): the ball "top" (with the arrow "Arrow" below it), the kick-off markers
// "leftStart" and "rightStart", the sound source "generalAS" below the camera, and under the canvas
// "Screens" (with "BackDialog", "WinScreen", "LoseScreen", "DrawScreen"), "goalImg", "timerText",
// "redGoalText", "blueGoalText", "joystickRect", "shotRect" and the buttons "ShootBtn", "PassBtn",
// "BackBtn", "BackYesBtn", "BackNoBtn" and each result screen's "WinLoseHomeBtn".
class Game : public PitchController {
  private:
    // First: `timer`, `ballPosition` and `ballVelocity` below refer into them.
    MatchClock clock_;
    MatchSync sync_;

  public:
    inline static Game* Instance = nullptr;  // the live controller

    std::vector<engine::Handle<Player>> players;  // every spawned disc, in spawn order
    std::vector<engine::Handle<Player>> redPlayers, bluePlayers;
    engine::Handle<Player> myPlayer;
    bool owner = false;  // this client is the room owner: it decides goals and keeps the clock
    float& timer = clock_.secondsLeft();  // seconds left
    Side mySide = RED;                    // the local player's side, red until the spawning says otherwise
    // Where the ball is pulled each physics step (world units, units per second).
    engine::Vec2& ballPosition = sync_.targetPosition();
    engine::Vec2& ballVelocity = sync_.targetVelocity();

    // Creates the disc of one room member of `side` at `pos`.
    void SpawnPlayer(const std::string& uName, const std::string& sid, engine::Vec2 pos, bool local,
                     const std::string& discID, Side side);
    // Stores a reported state for the disc named `sid` (logged when there is none).
    void MovePlayer(const std::string& sid, float velx, float vely, float posx, float posy);
    // Removes a departed member's disc; the match is won when the other side has emptied.
    void DestroyPlayer(const std::string& id);
    // The first spawned disc whose object is named `sid`, or nullptr.
    Player* getPlayer(const std::string& sid) const;

    void PassBtn();
    // The shoot button (also the space key of the local disc).
    void ShootBtn();
    // The room owner's ball entered a goal: red scores in "RightGoal", blue in "LeftGoal".
    void Goal(Side scorer);
    // The same with the side number (0 red, 1 blue); other numbers are ignored.
    void Goal(int side);
    // The back dialog's yes: leave the room and go back to the menu, at any moment.
    void BackYesBtn() override;
    // The local disc touched the ball: asks to end the kick-off (and hide its marker) when one is pending
    // and it is the own side's.
    void DisableLeftRightStart();
    // The side whose kick-off is pending: red at the start of the match, afterwards the side that
    // conceded the last goal, until the server echoes a "disableLeftRight". While play is on the other
    // side's discs stay out of the kicking side's half and the centre circle.
    std::optional<Side> kickOff() const { return kickOff_; }
    std::optional<KickoffArea> KeptOutOf(const Player& disc) const override;
    // The result screens' home button: leave the room and go back to the menu.
    void WinLoseHomeBtn();

    // Remote prediction: other clients' discs follow where their last report says they are now, the
    // report advanced by its estimated age, instead of where it was (the default). A client setting,
    // taken by each match when it opens.
    static void SetRemotePrediction(bool on) { remotePrediction_ = on; }
    // The estimated age of relayed reports, seconds; 0 without remote prediction.
    float reportAge() const { return sync_.reportAge(); }

    // Seconds of play without a single event from the server after which the link counts as lost: the
    // server relays every member's report, this client's own included, many times a second.
    static constexpr double kSilenceSeconds = 5.0;

    // The eleven in-match event names, in registration order.
    static const std::vector<std::string>& HandledEvents();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Registers "Game" and the other component types of the online scene for templates.
    static void Register();

  private:
    // The camera's centre stays within these bounds, world units.
    static constexpr float kCameraBoundX = 3.2f;
    static constexpr float kCameraBoundY = 4.28f;

    // The rules of the online pitch: this device's disc follows the joystick, shoots through the
    // server and asks to hide the kick-off markers when it reaches the ball during play; the others
    // follow their reports. Only the room owner's ball reports goals; posts make no sound.
    Drive DriveOf(const Player& disc) const override;
    bool DiscsMoveAtOnce() const override { return false; }
    void SpaceShot(Player& disc) override;
    void BallReached(Player& disc) override;
    void BallInGoal(Ball& ball, Side scorer) override;
    void BallHitPost() override {}
    // The kick-off marker of the pending kick-off's side is the one shown.
    void ShowKickOff();
    // The own side may not touch the ball now: a kick-off of the other side is pending.
    bool OwnSideKeptOut() const;

    // Server events.
    void OnPlayerReady(const net::Json& e);
    void OnAllPlayerReady(const net::Json& e);
    void OnRoomOwnerChanged(const net::Json& e);
    void OnGameData(const net::Json& e);
    void OnThrowBall(const net::Json& e);
    void OnThrowBallPass(const net::Json& e);
    void OnGoal(const net::Json& e);
    void OnGoalFinish(const net::Json& e);
    void OnTime(const net::Json& e);
    void OnTimeUp(const net::Json& e);
    void OnDisableLeftRight(const net::Json& e);

    struct Route {
        const char* event;
        void (Game::*handler)(const net::Json&);
    };
    // The in-match events and their handlers, in registration order.
    static std::span<const Route> Routes();
    // The connection's client, asked for each time: none while there is no connection object.
    static net::Socket* Client();
    void FindSceneObjects();
    void RegisterHandlers();
    void RemoveHandlers();
    void WireButtons();
    void SpawnRoom();
    void Send(const char* event, const net::Json& payload);
    void Send(const char* event);
    // Applies the stored "control" side to the joystick and the shoot/pass groups.
    void CheckControl();
    void RunOwnerClock();
    // Writes the bodies as they are now into the state report the next frame sends.
    void RefreshReport();
    void SendKick(const char* event);
    void ShowScores();
    void PlayGoalBanner();
    // The own team as the client state names it; nullopt when it names neither side.
    static std::optional<Side> OwnTeam();
    // The other side's list in the room record has emptied (the own team known).
    bool OpposingSideEmpty() const;
    void WinIfAlone(Side ownTeam);
    engine::Routine GoalPlayerAnim(std::vector<engine::Handle<Player>> teamPlayers, Side side);
    // The result screens for the local side, listing that side's members (the back dialog goes).
    void ShowWinScreen(Side teamSide);
    void ShowLoseScreen(Side teamSide);
    void ShowDrawScreen(Side teamSide);
    void ShowResult(ResultSequence::Result result, Side teamSide);
    // A lost or silent link ends the match for this player: the server has taken him out of the room.
    // The match stops here, and a message with a home button says why.
    void WatchConnection();
    void LoseConnection(const char* why);
    // Leaves the room, asks for the user's new match figures and goes back to the menu.
    void LeaveForMenu();

    std::string discTemplate = "OnlineDisc";        // the disc: body, Player, skin, team markers, name label
    engine::Handle<engine::GameObject> leftStart;   // kick-off marker of the red (left) side
    engine::Handle<engine::GameObject> rightStart;  // kick-off marker of the blue (right) side
    engine::Handle<engine::GameObject> joystickRect, shotRect;
    ResultSequence results_;
    std::optional<Side> kickOff_;

    inline static bool remotePrediction_ = false;
    bool predicting_ = false;  // remote prediction, as it was when this match opened

    std::string sid_;  // own socket id, taken when enabled
    bool handlersRegistered_ = false;
    bool buttonsWired_ = false;
    bool spawned_ = false;
    double lastHeard_ = 0.0;                             // game time of the last event from the server
    Status watched_ = Status::NONE;                      // the status the connection watch saw last frame
    engine::Handle<engine::GameObject> connectionLost_;  // the message, once shown
};
