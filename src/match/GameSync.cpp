// Synchronisation of the online match: the start handshake, ownership, state reports, the ball
// correction, kicks, goals and the clock, as the controller exchanges them through the server.
#include <spdlog/spdlog.h>
#include <algorithm>
#include <string>

#include "connection/Constants.h"
#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/ClockAnimator.h"
#include "match/Game.h"
#include "match/MatchMessages.h"
#include "match/PitchView.h"
#include "match/Player.h"
#include "net/Json.h"

using engine::App;
using engine::GameObject;
using engine::Tween;
using engine::Vec2;

namespace {
// Camera zoom of the start countdown: orthographic size from 10 to 5 over 3 s.
constexpr float kZoomFrom = 10.0f, kZoomTo = 5.0f, kZoomSeconds = 3.0f;

// Sends the number as text, the form ReadKick expects when the kick is relayed.
void AppendText(net::Json& payload, const char* key, float value) {
    payload[key] = net::FormatFloat(value);
}
}  // namespace

// Start handshake

void Game::OnPlayerReady(const net::Json& e) {
    const net::Json* list = nullptr;
    // A const JSON object cannot create a missing key on lookup, so each level is tested before it
    // is indexed.
    if (e.is_object() && e.contains("room") && e["room"].is_object() && e["room"].contains("u"))
        list = &e["room"]["u"];
    if (!list || !list->is_array()) {
        spdlog::warn("\"playerReady\": no readiness list \"room\".\"u\"; ignored");
        return;
    }
    for (const net::Json& member : *list) {
        const std::string* s = net::GetString(member, "s");
        // A single member still at "notReady" holds the start back; an entry without a text "s"
        // does not.
        if (s && *s == "notReady") return;
    }
    Send("allPlayerReady");
}

// Starts the countdown. The own player cannot be released, nor the status become PLAYING, before
// the zoom has completed, so reports and goals wait for it too.
void Game::OnAllPlayerReady(const net::Json&) {
    PlayOnce(startWhistle);
    engine::Camera* main = engine::Camera::main();
    if (!main) main = cam;
    // The tween runs on after this call, so its callbacks hold handles and test them before use
    // instead of keeping raw pointers.
    engine::Handle<engine::Camera> zoomed = main ? main->HandleTo(main) : engine::Handle<engine::Camera>{};
    auto self = HandleTo(this);
    Tween::Value(kZoomFrom, kZoomTo, kZoomSeconds,
                 [zoomed](float size) {
                     if (zoomed) zoomed->orthographicSize = size;
                 })
        .SetLink(gameObject())
        .OnComplete([self, zoomed] {
            // The camera gets its exact end size even if the controller is gone by then; only the
            // steps after it need the controller.
            if (zoomed) zoomed->orthographicSize = kZoomTo;
            if (!self) return;
            if (self->myPlayer) self->myPlayer->canMove = true;
            self->status = Status::PLAYING;
        });
}

void Game::OnRoomOwnerChanged(const net::Json& e) {
    const std::string* id = net::GetString(e, "id");
    if (!id) {
        spdlog::warn("\"roomOwnerChanged\" without an \"id\" text; ignored");
        return;
    }
    // Without an id of its own, this client would match an empty "id", so that case is ruled out
    // first.
    if (sid_.empty() || *id != sid_) return;
    // From here on this client puts the time into its reports, ignores times in relayed player
    // records and ends goal celebrations.
    owner = true;
    if (ballBehaviour_) ballBehaviour_->local = true;
}

// State reports and the ball correction

void Game::FixedUpdate() {
    // Outside play the report keeps its last content, while the ball is still pulled toward its
    // target in every status.
    if (status == Status::PLAYING) RefreshReport();
    CorrectBall();
}

void Game::RefreshReport() {
    if (myPlayerRb) report.SetPlayer(myPlayerRb->velocity(), myPlayerRb->position());
    // Only the owner's timer goes out; the other clients take it over in OnGameData.
    if (owner) report.SetTime(timer);
    if (ball) report.SetBall(ball->velocity(), ball->position());
}

void Game::CorrectBall() {
    if (!ball) return;
    // The target is clamped before use because a relayed ball record may carry values up to
    // kAbsurdMotion, far past the pitch.
    ballVelocity = {std::clamp(ballVelocity.x, -kBallSpeedLimit, kBallSpeedLimit),
                    std::clamp(ballVelocity.y, -kBallSpeedLimit, kBallSpeedLimit)};
    ballPosition = {std::clamp(ballPosition.x, -kBallBoundX, kBallBoundX),
                    std::clamp(ballPosition.y, -kBallBoundY, kBallBoundY)};
    float dt = App::Get().fixedDeltaTime();
    Vec2 v = ball->velocity();
    // With a step of 0.02 s the factor is 0.12, so a ball at rest with a target speed of 10 gets
    // 1.2. The cap at 1 keeps a long step from overshooting.
    ball->SetVelocity(v + (ballVelocity - v) * std::clamp(6.0f * dt, 0.0f, 1.0f));
    Vec2 p = ball->position();
    // Position closes far more slowly than velocity: at 0.02 s a ball 1 unit off moves 0.02, so a
    // correction glides instead of jumping.
    ball->SetPosition(p + (ballPosition - p) * std::clamp(dt, 0.0f, 1.0f));
}

void Game::OnGameData(const net::Json& e) {
    const net::Json* data = e.is_object() && e.contains("data") ? &e["data"] : nullptr;
    if (!data || !data->is_array()) {
        spdlog::warn("\"OnGameData\" without a \"data\" list; ignored");
        return;
    }
    // One record serves the whole list. ReadMotionRecord sets every field before it returns true,
    // so nothing carries over from the entry before.
    MotionRecord record;
    std::string why;
    for (size_t i = 0; i < data->size(); ++i) {
        if (i >= kMaxRecords) {
            // The subtraction cannot wrap: the index has reached the limit and is still below the
            // size.
            spdlog::warn("\"OnGameData\": {} records beyond the first {} skipped", data->size() - kMaxRecords,
                         kMaxRecords);
            break;
        }
        if (!ReadMotionRecord((*data)[i], record, why)) {
            spdlog::warn("\"OnGameData\": record {} skipped: {}", i, why);
            continue;
        }
        if (record.isBall) {
            // A ball record moves only the target; the body follows in CorrectBall over the next
            // physics steps.
            ballPosition = record.position;
            ballVelocity = record.velocity;
            continue;
        }
        MovePlayer(*record.sid, record.velocity.x, record.velocity.y, record.position.x, record.position.y);
        // The owner skips this, as its own timer is the source of these times and a relayed copy
        // would set it back to an older whole second.
        if (!owner && record.time) {
            timer = static_cast<float>(*record.time);
            ShowClock();
        }
    }
}

// Kicks

void Game::SendKick(const char* event) {
    // Sends a kick without applying it: the ball gets its force in Kick, when the message arrives.
    if (!myPlayer || !myPlayer->ball || !ball || !myPlayerRb) return;
    PlayOnce(ballKick);
    Vec2 v = ball->velocity();
    Vec2 p = ball->position();
    // The vector points from the kicker to the ball: a kicker at (1, 0) and a ball at (1.5, 0)
    // give (0.5, 0), a push along +x.
    Vec2 s = p - myPlayerRb->position();
    net::Json kick = net::Json::object();
    AppendText(kick, "vx", v.x);
    AppendText(kick, "vy", v.y);
    AppendText(kick, "px", p.x);
    AppendText(kick, "py", p.y);
    AppendText(kick, "sx", s.x);
    AppendText(kick, "sy", s.y);
    Send(event, kick);
}

void Game::Kick(const char* event, const net::Json& e, float speed) {
    KickMessage kick;
    std::string why;
    if (!ReadKick(e, kick, why)) {
        spdlog::warn("\"{}\" ignored: {}", event, why);
        return;
    }
    if (!ball) return;
    // Target and body take the kicker's state together; with the body alone changed, CorrectBall
    // would drag it back toward the old target.
    ballVelocity = kick.velocity;
    ball->SetVelocity(kick.velocity);
    ballPosition = kick.position;
    ball->SetPosition(kick.position);
    // The vector is not normalised, so a shot 0.5 long gets half the force of one 1.0 long.
    ball->AddForce(kick.shot * speed);
}

void Game::OnThrowBall(const net::Json& e) {
    Kick("throwBall", e, Constants::SHOOT_SPEED);
}

void Game::OnThrowBallPass(const net::Json& e) {
    Kick("throwBallPass", e, Constants::PASS_SPEED);
}

// Goals

void Game::Goal(Side scorer) {
    // The flag lets one goal through until OnGoalFinish clears it. The score stays as it is here
    // and is counted in OnGoal, when the message arrives.
    if (goal || status != Status::PLAYING) return;
    goal = true;
    status = Status::GOAL;
    net::Json payload = net::Json::object();
    payload["side"] = GoalSideText(scorer);
    Send("goal", payload);
}

void Game::Goal(int side) {
    if (auto scorer = SideOfNumber(side)) Goal(*scorer);
}

void Game::ShowScores() {
    if (redGoalText) redGoalText->text = std::to_string(redGoal);
    if (blueGoalText) blueGoalText->text = std::to_string(blueGoal);
}

void Game::OnGoal(const net::Json& e) {
    auto scorer = ReadGoalSide(e);
    if (!scorer) {
        spdlog::warn("\"goal\" without a \"side\" of \"0\" or \"1\"; ignored");
        return;
    }
    // Set here as well, for clients that did not report the goal themselves.
    goal = true;
    // The marker shown is the kick-off half of the side that conceded.
    bool blue = *scorer == BLUE;
    ++(blue ? blueGoal : redGoal);
    if (leftStart) leftStart->SetActive(blue);
    if (rightStart) rightStart->SetActive(!blue);
    StartRoutine(GoalPlayerAnim(blue ? bluePlayers : redPlayers, *scorer));
    ShowScores();
    // A goal that arrives after the end still counts and shows in the score, but starts no banner
    // and leaves FINISH in place.
    if (status == Status::FINISH) return;
    status = Status::GOAL;
    PlayOnce(*scorer == mySide ? goalPositive : goalNegative);
    PlayGoalBanner();
}

void Game::PlayGoalBanner() {
    // The banner can end after the controller is gone, so the callback tests a handle first.
    auto self = HandleTo(this);
    // Only whoever owns the room at the end of the banner ends the celebration.
    auto finished = [self] {
        if (self && self->owner) self->Send("goalFinish");
    };
    // The owner ends the goal when the banner has left, 2.6 s after it.
    pitchview::PlayGoalBanner(goalImg.get(), gameObject(), finished);
}

void Game::OnGoalFinish(const net::Json&) {
    pitchview::ResetGoalBanner(goalImg.get());
    for (const auto& p : players) {
        if (!p) continue;
        p->syncPos = p->startPos;
        p->ResetPosition();
    }
    if (ballBehaviour_) {
        // The target returns to the start with the ball; otherwise CorrectBall would pull the ball
        // back toward the goal.
        ballPosition = ballBehaviour_->startPos;
        ballVelocity = {};
        ballBehaviour_->ResetPosition();
    }
    goal = false;
    if (status == Status::FINISH) return;
    // If the opposing side has emptied by now, play does not resume and WinIfAlone takes over.
    if (auto own = OwnTeam(); own && OpposingSideEmpty()) {
        WinIfAlone(*own);
        return;
    }
    status = Status::PLAYING;
}

void Game::OnDisableLeftRight(const net::Json&) {
    if (leftStart) leftStart->SetActive(false);
    if (rightStart) rightStart->SetActive(false);
}

// The clock

void Game::OnTime(const net::Json& e) {
    auto time = net::GetFloat(e, "time");
    if (!time) {
        spdlog::warn("\"time\" without a number \"time\"; ignored");
        return;
    }
    // Unlike a time in a player record, this one is taken by the owner too.
    timer = *time;
    ShowClock();
}

void Game::OnTimeUp(const net::Json& e) {
    TimeUpMessage t;
    std::string why;
    if (!ReadTimeUp(e, t, why)) {
        spdlog::warn("\"timeUp\" ignored: {}", why);
        return;
    }
    timer = 0.0f;
    ShowClock();
    // The message's totals replace the local counts, so a goal this client missed is made good
    // before the result is judged.
    redGoal = t.redGoal;
    blueGoal = t.blueGoal;
    ShowScores();
    status = static_cast<Status>(t.status);
    if (t.status != static_cast<int>(Status::FINISH)) {
        if (timerAnimation) timerAnimation->Play("Timer");
        return;
    }
    // For a BLUE client, 2 red goals and 1 blue give mine = 1 and theirs = 2, hence the lose
    // screen.
    int mine = mySide == RED ? redGoal : blueGoal;
    int theirs = mySide == RED ? blueGoal : redGoal;
    if (mine > theirs)
        ShowWinScreen(mySide);
    else if (mine < theirs)
        ShowLoseScreen(mySide);
    else
        ShowDrawScreen(mySide);
}
