// The online match's server events and what it sends: the start handshake, ownership, state reports
// and kicks (applied by MatchSync), goals and the clock.
#include <spdlog/spdlog.h>
#include <string>

#include "connection/Constants.h"
#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchMessages.h"
#include "match/PitchView.h"
#include "match/Player.h"
#include "net/Json.h"

using engine::App;
using engine::GameObject;
using engine::Tween;

namespace {
// Camera zoom of the start countdown: orthographic size from 10 to 5 over 3 s.
constexpr float kZoomFrom = 10.0f, kZoomTo = 5.0f, kZoomSeconds = 3.0f;
}  // namespace

// Start handshake

void Game::OnPlayerReady(const net::Json& e) {
    const net::Json* list = nullptr;
    if (e.is_object() && e.contains("room") && e["room"].is_object() && e["room"].contains("u"))
        list = &e["room"]["u"];
    if (!list || !list->is_array()) {
        spdlog::warn("\"playerReady\": no readiness list \"room\".\"u\"; ignored");
        return;
    }
    for (const net::Json& member : *list) {
        const std::string* s = net::GetString(member, "s");
        if (s && *s == "notReady") return;
    }
    Send("allPlayerReady");
}

void Game::OnAllPlayerReady(const net::Json&) {
    PlayOnce(startWhistle);
    engine::Camera* main = engine::Camera::main();
    if (!main) main = cam;
    engine::Handle<engine::Camera> zoomed = main ? main->HandleTo(main) : engine::Handle<engine::Camera>{};
    auto self = HandleTo(this);
    Tween::Value(kZoomFrom, kZoomTo, kZoomSeconds,
                 [zoomed](float size) {
                     if (zoomed) zoomed->orthographicSize = size;
                 })
        .SetLink(gameObject())
        .OnComplete([self, zoomed] {
            if (zoomed) zoomed->orthographicSize = kZoomTo;
            if (!self) return;
            if (self->myPlayer) self->myPlayer->canMove = true;
            // A match that ended during the countdown (a lost connection, the other side gone) stays over.
            if (self->status != Status::NONE) return;
            self->status = Status::PLAYING;
            self->RefreshReport();
        });
}

void Game::OnRoomOwnerChanged(const net::Json& e) {
    const std::string* id = net::GetString(e, "id");
    if (!id) {
        spdlog::warn("\"roomOwnerChanged\" without an \"id\" text; ignored");
        return;
    }
    if (sid_.empty() || *id != sid_) return;
    owner = true;
    if (!ballBehaviour_) return;
    ballBehaviour_->local = true;
    // This ball may have gone into a goal that the old owner's missed; kept, that flag would refuse every
    // goal from now on.
    ballBehaviour_->goal = false;
}

// State reports and the ball correction (both every physics step, the correction in every state)

void Game::FixedUpdate() {
    if (status == Status::PLAYING) RefreshReport();
    if (ball) sync_.CorrectBall(*ball, App::Get().fixedDeltaTime());
}

void Game::RefreshReport() {
    sync_.Refresh(myPlayerRb.get(), owner ? std::optional<float>(timer) : std::nullopt, ball.get());
}

void Game::OnGameData(const net::Json& e) {
    sync_.Apply(e, App::Get().time(), [this](const MotionRecord& r) {
        MovePlayer(*r.sid, r.velocity.x, r.velocity.y, r.position.x, r.position.y);
        if (!owner && r.time) clock_.Set(static_cast<float>(*r.time));
    });
}

// Kicks

void Game::SendKick(const char* event) {
    if (!myPlayer || !myPlayer->ball || !ball || !myPlayerRb || OwnSideKeptOut()) return;
    PlayOnce(ballKick);
    Send(event, MatchSync::KickPayload(*ball, myPlayerRb->position()));
}

void Game::OnThrowBall(const net::Json& e) {
    sync_.ApplyKick("throwBall", e, Constants::SHOOT_SPEED, ball.get());
}

void Game::OnThrowBallPass(const net::Json& e) {
    sync_.ApplyKick("throwBallPass", e, Constants::PASS_SPEED, ball.get());
}

// Goals

void Game::Goal(Side scorer) {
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
    goal = true;
    // The side that conceded kicks off next; its marker shows.
    bool blue = *scorer == BLUE;
    ++(blue ? blueGoal : redGoal);
    kickOff_ = Opponent(*scorer);
    ShowKickOff();
    StartRoutine(GoalPlayerAnim(blue ? bluePlayers : redPlayers, *scorer));
    ShowScores();
    if (status == Status::FINISH) return;
    status = Status::GOAL;
    PlayOnce(*scorer == mySide ? goalPositive : goalNegative);
    PlayGoalBanner();
}

void Game::PlayGoalBanner() {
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
        if (predicting_) {
            // A followed disc would otherwise be advanced from the spot by its last report's velocity.
            p->syncVel = {};
            p->ReportArrived(0.0f);
        }
        p->ResetPosition();
    }
    if (ballBehaviour_) {
        sync_.ResetBall(ballBehaviour_->startPos);
        ballBehaviour_->ResetPosition();
    }
    goal = false;
    if (status == Status::FINISH) return;
    if (auto own = OwnTeam(); own && OpposingSideEmpty()) {
        WinIfAlone(*own);
        return;
    }
    status = Status::PLAYING;
    // The report was last refreshed before the goal: a frame without a physics step would send that ball
    // and disc, pulling every client's back toward the goal they have just been taken from.
    RefreshReport();
}

void Game::OnDisableLeftRight(const net::Json&) {
    kickOff_.reset();
    ShowKickOff();
}

// The clock

void Game::OnTime(const net::Json& e) {
    auto time = net::GetFloat(e, "time");
    if (!time) {
        spdlog::warn("\"time\" without a number \"time\"; ignored");
        return;
    }
    clock_.Set(*time);
}

void Game::OnTimeUp(const net::Json& e) {
    TimeUpMessage t;
    std::string why;
    if (!ReadTimeUp(e, t, why)) {
        spdlog::warn("\"timeUp\" ignored: {}", why);
        return;
    }
    clock_.Set(0.0f);
    redGoal = t.redGoal;
    blueGoal = t.blueGoal;
    ShowScores();
    status = static_cast<Status>(t.status);
    if (t.status != static_cast<int>(Status::FINISH)) {
        clock_.Alert();
        return;
    }
    int mine = mySide == RED ? redGoal : blueGoal;
    int theirs = mySide == RED ? blueGoal : redGoal;
    if (mine > theirs)
        ShowWinScreen(mySide);
    else if (mine < theirs)
        ShowLoseScreen(mySide);
    else
        ShowDrawScreen(mySide);
}
