/*
 * Runs one online match on this client, from spawning the discs to the result screen. Enabling
 * subscribes to the server events and finds the scene objects. The first frame then wires the
 * buttons, builds a disc for each room entry that has a place and announces readiness. A kick, a
 * goal's score or the end of a kick-off takes effect when the server's event arrives, not when
 * this client sends it. `status` gates the rest: reports leave only in PLAYING, and FINISH stops
 * play for good. Callbacks that can outlive the controller hold a handle to it and do nothing once
 * it is gone.
 */
#include "match/Game.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "connection/ClientNotices.h"
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/ClockAnimator.h"
#include "match/MatchClock.h"
#include "match/PitchView.h"
#include "match/Player.h"
#include "match/WorldLabel.h"
#include "net/Json.h"

using engine::App;
using engine::GameObject;
using engine::Vec2;
using pitchview::CanvasObject;
using pitchview::HandleOn;

namespace {

// The text of a string field of a room entry, "" when it is missing or not a text.
std::string EntryText(const net::Json& entry, const char* key) {
    const std::string* s = net::GetString(entry, key);
    return s ? *s : std::string();
}

// The team marker of a side on the disc template.
const char* MarkerName(Side side) {
    return side == RED ? "RedMarker" : "BlueMarker";
}

}  // namespace

// One table feeds the registration, the removal and HandledEvents(), so an event added here is
// wired everywhere. The array is static, which keeps the returned span valid after the call.
std::span<const Game::Route> Game::Routes() {
    static constexpr Route kRoutes[] = {{"roomOwnerChanged", &Game::OnRoomOwnerChanged},
                                        {"playerReady", &Game::OnPlayerReady},
                                        {"allPlayerReady", &Game::OnAllPlayerReady},
                                        {"OnGameData", &Game::OnGameData},
                                        {"time", &Game::OnTime},
                                        {"timeUp", &Game::OnTimeUp},
                                        {"goal", &Game::OnGoal},
                                        {"goalFinish", &Game::OnGoalFinish},
                                        {"throwBall", &Game::OnThrowBall},
                                        {"throwBallPass", &Game::OnThrowBallPass},
                                        {"disableLeftRight", &Game::OnDisableLeftRight}};
    return kRoutes;
}

const std::vector<std::string>& Game::HandledEvents() {
    // Built from the route table on the first call and kept, so the names removed later are
    // exactly those registered.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Route& r : Routes()) list.emplace_back(r.event);
        return list;
    }();
    return names;
}

// The first controller to wake keeps `Instance`; a later one leaves it alone, and OnDestroy clears
// it only for the controller that holds it.
void Game::Awake() {
    if (!Instance) Instance = this;
    engine::Notice<ConnectionLost>::Subscribe(
        *this, [this](const ConnectionLost&) { LoseConnection("the connection reported the loss"); });
}

void Game::OnEnable() {
    // Taken before anything compares ids: SpawnRoom finds the local disc and the owner by it.
    // Without a connection it is empty, and then no disc counts as local.
    sid_ = SocketManager::Instance ? SocketManager::Instance->SocketId() : std::string();
    if (!Client()) spdlog::warn("online match: no connection object; nothing is sent or received");
    RegisterHandlers();
    // The static setting is copied once, so switching it during a match cannot leave some discs
    // predicted and others not.
    predicting_ = remotePrediction_;
    sync_.Init(sid_, predicting_);
    FindSceneObjects();
    // The ball may not exist this early; SpawnRoom holds it again after the second search.
    if (ball) sync_.HoldBall(*ball);
    status = Status::NONE;
    CheckMusic();
    CheckControl();
}

void Game::OnDestroy() {
    if (predicting_)
        spdlog::info(
            "online match: remote discs followed their reports advanced by {:.3f} s, the age of {} "
            "echoes of this client's own",
            sync_.reportAge(), sync_.age().samples());
    RemoveHandlers();
    if (Instance == this) Instance = nullptr;
}

net::Socket* Game::Client() {
    return SocketManager::Instance ? SocketManager::Instance->socketIO.get() : nullptr;
}

void Game::RegisterHandlers() {
    net::Socket* client = Client();
    // The flag keeps a second enabling from adding every handler twice. Without a client it stays
    // false, so a later call can still register.
    if (handlersRegistered_ || !client) return;
    auto self = HandleTo(this);
    for (const Route& r : Routes())
        client->On(r.event, [self, fn = r.handler](const net::Json& e) {
            // The client can outlive this controller, so an event that arrives afterwards finds an
            // empty handle and is dropped.
            if (!self) return;
            // Stamped before the handler runs, so even an event whose payload is rejected proves
            // the link alive. It must be the real clock, the one WatchConnection compares with.
            self->lastHeard_ = App::Get().backend().RealTime();
            (self.get()->*fn)(e);
        });
    handlersRegistered_ = true;
}

void Game::RemoveHandlers() {
    if (!handlersRegistered_) return;
    // Cleared before the client is looked up, so the flag is right even when the connection has
    // already gone.
    handlersRegistered_ = false;
    // The connection may already be gone when the application shuts down, its client and the handlers
    // with it; a client that never had them ignores the Off.
    net::Socket* client = Client();
    if (!client) return;
    for (const std::string& name : HandledEvents()) client->Off(name);
}

void Game::FindSceneObjects() {
    FindPitchObjects();
    auto& scenes = App::Get().scenes();
    // Fills only empty handles, which lets Start repeat the whole search without rebinding what
    // OnEnable found. A canvas name is tried on the canvas first, then in the active scene, where
    // the first match in root order wins.
    auto find = [&](engine::Handle<GameObject>& into, const char* name, bool onCanvas) {
        if (into) return;
        GameObject* o = onCanvas ? CanvasObject(name) : nullptr;
        if (!o)
            for (auto& root : scenes.active().roots())
                if ((o = root->name() == name ? root.get() : root->FindDeep(name))) break;
        if (o) into = o->handle();
    };
    find(leftStart, "leftStart", false);
    find(rightStart, "rightStart", false);
    find(screens, "Screens", true);
    find(goalImg, "goalImg", true);
    find(joystickRect, "joystickRect", true);
    find(shotRect, "shotRect", true);
    clock_.Find();
    // Must follow the search for `screens`; the repeat from Start hands over the screens if they
    // were missing the first time.
    results_.Bind(screens.get(), generalAS);
}

void Game::Start() {
    // Objects after the camera in the scene did not exist yet when it was enabled.
    FindSceneObjects();
    WireButtons();
    SpawnRoom();
}

void Game::SpawnRoom() {
    // A match spawns its room once; a second run would add every disc again and announce readiness
    // twice.
    if (spawned_) return;
    spawned_ = true;
    players.clear();
    redPlayers.clear();
    bluePlayers.clear();
    const net::Json* room = UserManager::room.get();
    if (!room || !room->is_object()) spdlog::error("online match: no room record; no disc is spawned");
    // An entry's index in the side's list picks its kick-off place, so clients agree on the
    // line-up as long as their lists have the same order. A missing side, or one that is not a
    // list, spawns nothing.
    auto spawnSide = [&](Side side, const auto& positions) {
        const char* key = TeamName(side);
        if (!room || !room->is_object() || !room->contains(key) || !(*room)[key].is_array()) return;
        const net::Json& list = (*room)[key];
        for (size_t i = 0; i < list.size(); ++i) {
            const net::Json& entry = list[i];
            // The places set the limit: with three of them, the fourth entry has index 3, and 3 >=
            // 3 ends the loop.
            if (i >= positions.size()) {
                spdlog::warn("online match: {} side has more than {} members; the rest are not spawned", key,
                             positions.size());
                break;
            }
            std::string id = EntryText(entry, "id");
            // The test for an empty own id matters because an entry without an "id" also reads as
            // ""; the two would match and a stranger's disc would become the local one.
            bool local = !sid_.empty() && id == sid_;
            SpawnPlayer(EntryText(entry, "u"), local ? sid_ : id, positions[i], local, EntryText(entry, "d"),
                        side);
            // If no entry is the local player's, `mySide` keeps its initial red.
            if (local) mySide = side;
        }
    };
    spawnSide(RED, Constants::redTeamPosition);
    spawnSide(BLUE, Constants::blueTeamPosition);
    // Ownership needs both flags: `owner` runs the clock and puts the time into the reports, while
    // the ball's `local` lets BallInGoal count a goal. OnRoomOwnerChanged sets the same pair when
    // ownership moves here.
    if (room && !sid_.empty() && EntryText(*room, "o") == sid_) {
        owner = true;
        if (ballBehaviour_) ballBehaviour_->local = true;
    }
    // Red kicks off the match, from the left half.
    kickOff_ = RED;
    ShowKickOff();
    clock_.Set(Constants::MATCH_TIME);
    if (ball) sync_.HoldBall(*ball);
    // Announced last, because the events that follow lead to the countdown and to play, which
    // expect the discs, the kick-off side and the clock to be set.
    net::Json ready = net::Json::object();
    ready["r"] = room ? EntryText(*room, "n") : std::string();
    Send("playerReady", ready);
}

// Builds the disc detached, sets its name and place, and only then hands it to the scene. A
// template that is missing or fails to build is logged and that member gets no disc; the others
// still spawn.
void Game::SpawnPlayer(const std::string& uName, const std::string& sid, Vec2 pos, bool local,
                       const std::string& discID, Side side) {
    const nlohmann::json* description = App::Get().resources().GetTemplate(discTemplate);
    std::string error;
    auto built = description ? engine::templates::Build(*description, error) : nullptr;
    if (!built) {
        spdlog::error("online match: disc template \"{}\" {}", discTemplate,
                      description ? error : "not found");
        return;
    }
    // The object's name is the key getPlayer searches by, so renaming a disc would cut it off from
    // its reports.
    built->SetName(sid);
    built->localPosition = pos;  // before it wakes: its body is made where the object stands
    built->localRotation = 0.0f;
    // Ownership passes to the scene here; from now on the disc has to be removed with Destroy, as
    // the branch for a missing Player does.
    GameObject& disc = gameObject().scene()->AdoptRoot(std::move(built));
    // Both markers are set explicitly, so the one left showing does not depend on how the template
    // was saved.
    if (GameObject* red = disc.Find(MarkerName(RED))) red->SetActive(side == RED);
    if (GameObject* blue = disc.Find(MarkerName(BLUE))) blue->SetActive(side == BLUE);
    if (GameObject* you = disc.Find("YouMarker")) you->SetActive(local);
    Player* player = disc.GetComponent<Player>();
    if (!player) {
        spdlog::error("online match: disc template \"{}\" has no Player", discTemplate);
        GameObject::Destroy(disc);
        return;
    }
    player->isLocal = local;
    auto handle = disc.HandleOf(player);
    // The same handle also goes into the side's list below. DestroyPlayer erases it only from
    // `players`, so code that walks a side list must expect empty handles.
    players.push_back(handle);
    if (auto* skin = disc.GetComponent<engine::SpriteRenderer>()) {
        // With no sprite for this id, the template's own skin stays.
        if (const engine::Sprite* s = Constants::Disc(discID)) skin->sprite = s;
    }
    (side == RED ? redPlayers : bluePlayers).push_back(handle);
    if (local) {
        myPlayer = handle;
        myPlayerRb = HandleOn<engine::Rigidbody2D>(&disc);
    }
    // The name label is a canvas element that follows the disc on screen.
    if (GameObject* labels = CanvasObject("NameLabels")) {
        // Without the label container or the template the disc simply has no name; play does not
        // depend on it.
        if (GameObject* label = engine::templates::Instantiate("OnlineNameLabel", *labels)) {
            label->SetName("NameLabel-" + sid);
            if (auto* follow = label->GetComponent<WorldLabel>()) follow->target = disc.handle();
            if (auto* text = label->FindDeep("nameText")) {
                if (auto* t = text->GetComponent<engine::Text>()) {
                    t->text = uName;
                    if (local) t->color = {1.0f, 0.84f, 0.29f, 1.0f};  // the own name in gold
                }
            }
        }
    }
}

Player* Game::getPlayer(const std::string& sid) const {
    for (const auto& p : players)
        if (p && p->gameObject().name() == sid) return p.get();
    return nullptr;
}

// Only stores the reported state as the disc's target and does not place the disc. The report's
// age is passed on after both fields are written, because prediction advances that position by
// that velocity.
void Game::MovePlayer(const std::string& sid, float velx, float vely, float posx, float posy) {
    Player* p = getPlayer(sid);
    if (!p) {
        spdlog::info("{} null", sid);
        return;
    }
    p->syncPos = {posx, posy};
    p->syncVel = {velx, vely};
    if (predicting_) p->ReportArrived(sync_.reportAge());
}

std::optional<Side> Game::OwnTeam() {
    return UserManager::team ? SideOfTeam(*UserManager::team) : std::nullopt;
}

bool Game::OpposingSideEmpty() const {
    auto own = OwnTeam();
    const net::Json* room = UserManager::room.get();
    const char* other = own ? TeamName(Opponent(*own)) : nullptr;
    // Unknown is not empty: without an own team, a room record or the other side's key the answer
    // is false, so incomplete data never awards a win.
    if (!other || !room || !room->is_object() || !room->contains(other)) return false;
    // A list that is no list any more has no one left on that side either.
    const net::Json& side = (*room)[other];
    return !side.is_array() || side.empty();
}

void Game::WinIfAlone(Side ownTeam) {
    // Set before the screen opens: from here no report leaves, the clock stands, and DestroyPlayer
    // and LoseConnection return early.
    status = Status::FINISH;
    ShowWinScreen(ownTeam);
}

// The win test reads the room record, not `players`, so the member must already be gone from the
// record when this is called. OnGoalFinish repeats the test.
void Game::DestroyPlayer(const std::string& id) {
    if (status == Status::FINISH) return;
    Player* p = getPlayer(id);
    if (!p) return;
    std::erase_if(players, [p](const engine::Handle<Player>& h) { return h.get() == p; });
    GameObject::Destroy(p->gameObject());
    if (auto own = OwnTeam(); own && OpposingSideEmpty()) WinIfAlone(*own);
}

void Game::Update() {
    if (App::Get().input().GetKeyDown(engine::Key::Escape)) {
        // Escape is the back button, and closes the back dialog when it is open.
        if (backDialog_.shown())
            BackNoBtn();
        else
            BackBtn();
    }
    // Runs before the status test for two reasons: it has to see the frames outside play to notice
    // when play resumes, and a loss it finds sets FINISH, which stops this frame's report.
    WatchConnection();
    if (status != Status::PLAYING) return;
    // The newest report replaces one the connection has not sent yet, so reports never queue up.
    if (net::Socket* client = Client()) {
        client->EmitLatest("gameData", sync_.report());
        // Uses game time, the same clock OnGameData passes to Apply.
        sync_.Sent(App::Get().time());
    }
    if (ball) {
        PointArrow();
        FollowBall({kCameraBoundX, kCameraBoundY});
    }
    if (owner && status == Status::PLAYING) RunOwnerClock();
}

// While CountDown returns true the match goes on. At the end FINISH is set at once, so "timeUp"
// leaves only once. No result opens here: the owner, like the others, gets it from OnTimeUp.
void Game::RunOwnerClock() {
    if (clock_.CountDown(App::Get().deltaTime())) return;
    status = Status::FINISH;
    net::Json timeUp = net::Json::object();
    timeUp["status"] = "3";
    // The owner's totals travel as text and replace each receiver's own count in OnTimeUp, so all
    // clients judge the same score.
    timeUp["redGoal"] = std::to_string(redGoal);
    timeUp["blueGoal"] = std::to_string(blueGoal);
    Send("timeUp", timeUp);
}

void Game::ShootBtn() {
    SendKick("throwBall");
}

void Game::PassBtn() {
    SendKick("throwBallPass");
}

// Only asks: the marker and `kickOff_` stay until the server's event arrives, so another touch
// before that sends the request again, and a second reset changes nothing. An empty `kickOff_`
// never equals `mySide`, so without a pending kick-off this returns.
void Game::DisableLeftRightStart() {
    bool shown = (leftStart && leftStart->activeSelf()) || (rightStart && rightStart->activeSelf());
    if (!shown || kickOff_ != mySide) return;
    if (myPlayerRb && ball) {
        Vec2 disc = myPlayerRb->position(), at = ball->position();
        spdlog::info(
            "online match: this disc at ({:.2f}, {:.2f}) reached the ball at ({:.2f}, {:.2f}): its side's "
            "kick-off is taken",
            disc.x, disc.y, at.x, at.y);
    }
    Send("disableLeftRight");
}

void Game::ShowKickOff() {
    // With no kick-off pending both comparisons are false, and both markers are hidden.
    if (leftStart) leftStart->SetActive(kickOff_ == RED);
    if (rightStart) rightStart->SetActive(kickOff_ == BLUE);
}

bool Game::OwnSideKeptOut() const {
    return kickOff_ && *kickOff_ != mySide;
}

std::optional<KickoffArea> Game::KeptOutOf(const Player& disc) const {
    // Only while play is on: a goal's celebration lets discs stand where they are until they are put
    // back on their kick-off places, which are clear of the other side's ground.
    if (!kickOff_ || status != Status::PLAYING) return std::nullopt;
    // The list searched is the side that must wait: with red's kick-off pending, blue discs get
    // red's area back and red discs get nullopt. Empty handles never match the disc's address.
    const auto& keptOut = *kickOff_ == RED ? bluePlayers : redPlayers;
    for (const auto& p : keptOut)
        if (p.get() == &disc) return KickoffArea{*kickOff_};
    return std::nullopt;
}

PitchRules::Drive Game::DriveOf(const Player& disc) const {
    // Tested first, so the prediction setting never touches the local disc.
    if (disc.isLocal) return Drive::Joystick;
    return predicting_ ? Drive::Predicted : Drive::Reports;
}

void Game::SpaceShot(Player&) {
    ShootBtn();
}

void Game::BallReached(Player&) {
    if (!goal && status == Status::PLAYING) DisableLeftRightStart();
}

void Game::BallInGoal(Ball& ball, Side scorer) {
    // The ball is `local` only on the owner's client, so the other clients see the same ball enter
    // and report nothing. Goal() then refuses repeats until the celebration ends.
    if (ball.local) Goal(scorer);
}

void Game::Send(const char* event, const net::Json& payload) {
    if (net::Socket* client = Client()) client->Emit(event, payload);
}

void Game::Send(const char* event) {
    if (net::Socket* client = Client()) client->Emit(event);
}

// The list is taken by value because the routine outlives the call that started it; a reference
// would tie it to the caller's list. Discs can leave between two steps, so each handle is tested
// every time.
engine::Routine Game::GoalPlayerAnim(std::vector<engine::Handle<Player>> teamPlayers, Side side) {
    const char* marker = MarkerName(side);
    auto show = [&teamPlayers, marker](bool on) {
        for (size_t k = 0; k < teamPlayers.size() && k < 3; ++k)
            if (teamPlayers[k])
                if (GameObject* m = teamPlayers[k]->gameObject().Find(marker)) m->SetActive(on);
    };
    // Ten steps of 0.15 s blink for 1.5 s: on at even steps, off at odd ones. Step 9 ends with the
    // marker off, hence the final show(true).
    for (int i = 0; i < 10; ++i) {
        show(i % 2 == 0);
        co_await engine::Wait(0.15f);
    }
    show(true);
}

void Game::CheckControl() {
    pitchview::PlaceControls(joystickRect.get(), shotRect.get());
}

void Game::WireButtons() {
    // Start may not add the listeners twice, or one press would send two kicks.
    if (buttonsWired_) return;
    buttonsWired_ = true;
    struct Action {
        const char* name;
        void (Game::*fn)();
    };
    static constexpr Action kActions[] = {
        {"ShootBtn", &Game::ShootBtn}, {"PassBtn", &Game::PassBtn}, {"BackBtn", &Game::BackBtn}};
    auto self = HandleTo(this);
    // A missing button is logged and skipped, so the remaining ones still work.
    auto wire = [self](GameObject* o, void (Game::*fn)(), const char* name) {
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            spdlog::warn("online match: no button \"{}\" in the canvas", name);
            return;
        }
        button->AddListener([self, fn] {
            if (self) (self.get()->*fn)();
        });
    };
    for (const Action& a : kActions) wire(CanvasObject(a.name), a.fn, a.name);
    results_.WireHomeButtons([self] {
        if (self) self->WinLoseHomeBtn();
    });
    // Leaving works while the dialog is still opening, as it always has online.
    BindBackDialog(BackDialog::YesButton::AtOnce);
}

void Game::BackYesBtn() {
    LeaveForMenu();
}

void Game::ShowWinScreen(Side teamSide) {
    ShowResult(ResultSequence::Result::Win, teamSide);
}

void Game::ShowLoseScreen(Side teamSide) {
    ShowResult(ResultSequence::Result::Lose, teamSide);
}

void Game::ShowDrawScreen(Side teamSide) {
    ShowResult(ResultSequence::Result::Draw, teamSide);
}

// Shows the scores as they stand at this moment, so a caller with new totals has to store them
// first, as OnTimeUp does.
void Game::ShowResult(ResultSequence::Result result, Side teamSide) {
    backDialog_.Hide();
    results_.Show(result, teamSide, {redGoal, blueGoal});
}

void Game::WatchConnection() {
    // Relays flow only while play runs (not in the countdown or a goal's celebration), so the silence is
    // counted from the moment play (re)starts, on the real clock: game time can run ahead of the network
    // when frames catch up after a stall.
    double now = App::Get().backend().RealTime();
    if (status == Status::PLAYING) {
        // The first frame of play only starts the count. If the last event came at 97 s and play
        // resumes at 100 s, the count starts at 100 and the link is given up once the clock passes
        // 105, not 102.
        if (watched_ != Status::PLAYING)
            lastHeard_ = std::max(lastHeard_, now);
        else if (now - lastHeard_ > kSilenceSeconds) {
            // A path that went half-open: the transport has not noticed, so ask for a new connection.
            if (net::Socket* client = Client()) client->Reconnect();
            LoseConnection("no word from the server while playing");
        }
    }
    // Recorded in every status, not just in play; otherwise the return from a goal's celebration
    // would look like unbroken play and its silence would be counted.
    watched_ = status;
}

void Game::LoseConnection(const char* why) {
    // A match that is already over keeps its result, and a second report of the loss opens no
    // second message.
    if (status == Status::FINISH || connectionLost_) return;
    spdlog::warn("online match: the connection is lost ({}); the match ends here", why);
    // Comes before the message is built, so the match stops even when the screens or the template
    // are missing.
    status = Status::FINISH;
    backDialog_.Hide();
    GameObject* parent = screens ? screens.get() : nullptr;
    GameObject* message = parent ? engine::templates::Instantiate("ConnectionLost", *parent) : nullptr;
    if (!message) return;
    message->SetName("ConnectionLost");
    connectionLost_ = message->handle();
    GameObject* background = message->Find("Background");
    GameObject* box = message->Find("Box");
    // Looks the button up when called, through handles, because the message or the controller may
    // be gone by then. Old listeners are removed first, so one press leaves the room once.
    auto wireHome = [self = HandleTo(this), message = message->handle()] {
        GameObject* home = message ? message->FindDeep("ConnectionLostHomeBtn") : nullptr;
        auto* button = home ? home->GetComponent<engine::Button>() : nullptr;
        if (!button || !self) return;
        button->RemoveAllListeners();
        button->AddListener([self] {
            if (self) self->WinLoseHomeBtn();
        });
    };
    // Without both parts there is nothing to animate, so the button is wired at once and the
    // player can still leave.
    if (background && box)
        engine::popup::Open(*message, *background, *box, wireHome);
    else
        wireHome();
}

void Game::WinLoseHomeBtn() {
    LeaveForMenu();
}

void Game::LeaveForMenu() {
    // The server writes the result down before it reads the next request of this connection (at the
    // end of the match, or on this "roomLeave" when the player leaves it early), so the profile asked for
    // after it carries the new figures for the menu.
    if (SocketManager::Instance) {
        SocketManager::Instance->RoomLeave();
        SocketManager::Instance->RequestOwnRecord();
    }
    // Outside the connection test, so the way back to the menu works without a connection too.
    App::Get().scenes().LoadScene("Menu");
}

void Game::Register() {
    engine::templates::RegisterComponent(
        "Game", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            // Template objects are built detached: the controller wakes only after this.
            auto& c = o.AddComponent<Game>();
            // Reads the properties straight into the new component's fields; on failure nullptr is
            // returned, with the reason in `error`.
            if (!ReadResourceNames(props,
                                   {{"startWhistle", &c.startWhistleClip, true},
                                    {"finishWhistle", &c.results_.clipNames.finishWhistle, true},
                                    {"goalNegative", &c.goalNegativeClip, true},
                                    {"goalPositive", &c.goalPositiveClip, true},
                                    {"ballKick", &c.ballKickClip, true},
                                    {"winClip", &c.results_.clipNames.win, true},
                                    {"loseClip", &c.results_.clipNames.lose, true},
                                    {"disc", &c.discTemplate, false}},
                                   error))
                return nullptr;
            return &c;
        });
    // Has to list the same names as the reader above; a property added to one belongs in the
    // other.
    engine::templates::DeclareProperties("Game", {"startWhistle", "finishWhistle", "goalNegative",
                                                  "goalPositive", "ballKick", "winClip", "loseClip", "disc"});
    DeclarePitchElements("Game");
    using engine::templates::DeclareElements, engine::templates::InScene, engine::templates::InTemplate;
    // These paths repeat the names the code above looks up, so renaming a scene object means
    // changing both places.
    DeclareElements("Game",
                    {"leftStart", "rightStart", "Canvas//joystickRect", "Canvas//shotRect",
                     "Canvas//timerText:text", "Canvas//timerText:ClockAnimator", "Canvas//NameLabels",
                     "Canvas//ShootBtn:button", "Canvas//PassBtn:button", "Canvas//BackBtn:button",
                     "Canvas//BackYesBtn:button", "Canvas//BackNoBtn:button",
                     "Canvas//Screens/BackDialog/Background:graphic", "Canvas//Screens/BackDialog/Box"},
                    InScene());
    // The three result screens share one layout, so a single list of elements, prefixed with each
    // screen's path, covers them.
    for (const std::string screen : {"WinScreen", "LoseScreen", "DrawScreen"}) {
        const std::string at = "Canvas//Screens/" + screen;
        DeclareElements(
            "Game",
            {at + "/Background:graphic", at + "/Banner", at + "/Panel//Rows", at + "//Rows/*//Disc:image",
             at + "//Rows/*//Name:text", at + "//Rows/*//TeamName:text", at + "//WinLoseHomeBtn:button",
             at + "/Score//RedGoal:text", at + "/Score//BlueGoal:text", at + "/Score//RedLabel:text",
             at + "/Score//BlueLabel:text"},
            InScene());
    }
    // These are the parts SpawnPlayer looks for. It drops a disc without a Player, but merely
    // skips a missing marker or sprite.
    DeclareElements("Game", {"/RedMarker", "/BlueMarker", "/YouMarker", ".:Player", ".:sprite"},
                    InTemplate("OnlineDisc"));
    DeclareElements("Game", {".:WorldLabel", "nameText:text"}, InTemplate("OnlineNameLabel"));
    DeclareElements("Game", {"/Background:graphic", "/Box", "ConnectionLostHomeBtn:button"},
                    InTemplate("ConnectionLost"));
    ClockAnimator::Register();
    // SpawnPlayer relies on this type to make a name label follow its disc.
    WorldLabel::Register();
}
