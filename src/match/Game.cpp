#include "match/Game.h"

#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/Ball.h"
#include "match/ClockAnimator.h"
#include "match/GameScreenHooks.h"
#include "match/MatchClock.h"
#include "match/PitchView.h"
#include "match/Player.h"
#include "match/WorldLabel.h"
#include "net/Json.h"

using engine::App;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec2;
using pitchview::CanvasObject;
using pitchview::HandleOn;

namespace {

// The text of a string field of a room entry, "" when it is missing or not a text.
std::string EntryText(const net::Json& entry, const char* key) {
    const std::string* s = net::GetString(entry, key);
    return s ? *s : std::string();
}

constexpr const char* kMarkerNames[] = {"", "RedMarker", "BlueMarker"};  // by team colour

}  // namespace

namespace {
struct Route {
    const char* event;
    void (Game::*handler)(const net::Json&);
};
// The in-match events and their handlers, in one table.
constexpr Route kRoutes[] = {{"roomOwnerChanged", &Game::OnRoomOwnerChanged},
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
}  // namespace

const std::vector<std::string>& Game::HandledEvents() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Route& r : kRoutes) list.emplace_back(r.event);
        return list;
    }();
    return names;
}

void Game::Awake() {
    if (!Instance) Instance = this;
}

void Game::OnEnable() {
    socketIO = SocketManager::Instance ? SocketManager::Instance->socketIO.get() : nullptr;
    sid_ = SocketManager::Instance ? SocketManager::Instance->SocketId() : std::string();
    if (!socketIO) spdlog::warn("online match: no connection object; nothing is sent or received");
    RegisterHandlers();
    InstallGameScreenHooks();  // departures reach DestroyPlayer through the room handlers
    report.Init(sid_);
    FindSceneObjects();
    if (ball) {
        ballVelocity = ball->velocity();
        ballPosition = ball->position();
    }
    status = Status::NONE;
    CheckMusic();
    CheckControl();
}

void Game::OnDestroy() {
    RemoveHandlers();
    if (Instance == this) Instance = nullptr;
}

void Game::RegisterHandlers() {
    if (handlersRegistered_ || !socketIO) return;
    auto self = HandleTo(this);
    for (const Route& r : kRoutes)
        socketIO->On(r.event, [self, fn = r.handler](const net::Json& e) {
            if (self) (self.get()->*fn)(e);
        });
    handlersRegistered_ = true;
}

void Game::RemoveHandlers() {
    if (!handlersRegistered_) return;
    handlersRegistered_ = false;
    // The connection may already be gone when the application shuts down.
    if (!SocketManager::Instance || SocketManager::Instance->socketIO.get() != socketIO || !socketIO) return;
    for (const std::string& name : HandledEvents()) socketIO->Off(name);
}

void Game::FindSceneObjects() {
    FindPitchObjects();
    auto& scenes = App::Get().scenes();
    auto& res = App::Get().resources();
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
    if (!timerText) {
        GameObject* t = CanvasObject("timerText");
        timerText = HandleOn<engine::Text>(t);
        timerAnimation = HandleOn<ClockAnimator>(t);
    }
    finishWhistle = res.GetClip(finishWhistleClip);
    winClip = res.GetClip(winClipName);
    loseClip = res.GetClip(loseClipName);
}

void Game::Start() {
    // Objects after the camera in the scene did not exist yet when it was enabled.
    FindSceneObjects();
    WireButtons();
    SpawnRoom();
}

void Game::SpawnRoom() {
    if (spawned_) return;
    spawned_ = true;
    players.clear();
    redPlayers.clear();
    bluePlayers.clear();
    const net::Json* room = UserManager::room.get();
    if (!room || !room->is_object()) spdlog::error("online match: no room record; no disc is spawned");
    auto spawnSide = [&](const char* side, const auto& positions, int teamColor) {
        if (!room || !room->is_object() || !room->contains(side) || !(*room)[side].is_array()) return;
        const net::Json& list = (*room)[side];
        for (size_t i = 0; i < list.size(); ++i) {
            const net::Json& entry = list[i];
            if (i >= positions.size()) {
                spdlog::warn("online match: {} side has more than {} members; the rest are not spawned", side,
                             positions.size());
                break;
            }
            std::string id = EntryText(entry, "id");
            bool local = !sid_.empty() && id == sid_;
            SpawnPlayer(EntryText(entry, "u"), local ? sid_ : id, positions[i], local, EntryText(entry, "d"),
                        teamColor);
            if (local) mySide = teamColor == 1 ? 0 : 1;
        }
    };
    spawnSide("red", Constants::redTeamPosition, 1);
    spawnSide("blue", Constants::blueTeamPosition, 2);
    if (room && !sid_.empty() && EntryText(*room, "o") == sid_) {
        owner = true;
        if (ballBehaviour_) ballBehaviour_->local = true;
    }
    // Red kicks off the match, from the left half.
    if (leftStart) leftStart->SetActive(true);
    if (rightStart) rightStart->SetActive(false);
    timer = Constants::MATCH_TIME;
    ShowClock();
    if (ball) {
        ballVelocity = ball->velocity();
        ballPosition = ball->position();
    }
    net::Json ready = net::Json::object();
    ready["r"] = room ? EntryText(*room, "n") : std::string();
    Send("playerReady", ready);
}

void Game::SpawnPlayer(const std::string& uName, const std::string& sid, Vec2 pos, bool local,
                       const std::string& discID, int teamColor) {
    const nlohmann::json* description = App::Get().resources().GetTemplate(discTemplate);
    std::string error;
    auto built = description ? engine::templates::Build(*description, error) : nullptr;
    if (!built) {
        spdlog::error("online match: disc template \"{}\" {}", discTemplate,
                      description ? error : "not found");
        return;
    }
    built->SetName(sid);
    built->localPosition = pos;  // before it wakes: its body is made where the object stands
    built->localRotation = 0.0f;
    GameObject& disc = gameObject().scene()->AdoptRoot(std::move(built));
    if (GameObject* red = disc.Find(kMarkerNames[1])) red->SetActive(teamColor == 1);
    if (GameObject* blue = disc.Find(kMarkerNames[2])) blue->SetActive(teamColor == 2);
    if (GameObject* you = disc.Find("YouMarker")) you->SetActive(local);
    Player* player = disc.GetComponent<Player>();
    if (!player) {
        spdlog::error("online match: disc template \"{}\" has no Player", discTemplate);
        GameObject::Destroy(disc);
        return;
    }
    player->isLocal = local;
    auto handle = disc.HandleOf(player);
    players.push_back(handle);
    if (auto* skin = disc.GetComponent<engine::SpriteRenderer>()) {
        if (const engine::Sprite* s = Constants::Disc(discID)) skin->sprite = s;
    }
    if (teamColor == 2) bluePlayers.push_back(handle);
    if (teamColor == 1) redPlayers.push_back(handle);
    if (local) {
        myPlayer = handle;
        myPlayerRb = HandleOn<engine::Rigidbody2D>(&disc);
    }
    // The name label is a canvas element that follows the disc on screen.
    if (GameObject* labels = CanvasObject("NameLabels")) {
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

void Game::MovePlayer(const std::string& sid, float velx, float vely, float posx, float posy) {
    Player* p = getPlayer(sid);
    if (!p) {
        spdlog::info("{} null", sid);
        return;
    }
    p->syncPos = {posx, posy};
    p->syncVel = {velx, vely};
}

const net::Json* Game::OpposingSide() const {
    if (!UserManager::team || !UserManager::room || !UserManager::room->is_object()) return nullptr;
    const char* other = *UserManager::team == "red" ? "blue" : *UserManager::team == "blue" ? "red" : nullptr;
    if (!other) return nullptr;
    const net::Json& room = *UserManager::room;
    return room.contains(other) ? &room[other] : nullptr;
}

bool Game::OpposingSideEmpty() const {
    const net::Json* side = OpposingSide();
    // A room record that lost the list altogether has no one left on that side either.
    return side && (!side->is_array() || side->empty());
}

void Game::WinIfAlone() {
    status = Status::FINISH;
    ShowWinScreen(*UserManager::team);
}

void Game::DestroyPlayer(const std::string& id) {
    if (status == Status::FINISH) return;
    Player* p = getPlayer(id);
    if (!p) return;
    std::erase_if(players, [p](const engine::Handle<Player>& h) { return h.get() == p; });
    GameObject::Destroy(p->gameObject());
    if (!UserManager::team || (*UserManager::team != "red" && *UserManager::team != "blue")) return;
    if (OpposingSideEmpty()) WinIfAlone();
}

void Game::Update() {
    if (App::Get().input().GetKeyDown(engine::Key::Escape)) {
        // Escape is the back button, and closes the back dialog when it is open.
        GameObject* dialog = screens ? screens->Find("BackDialog") : nullptr;
        if (dialog && dialog->activeSelf())
            BackNoBtn();
        else
            BackBtn();
    }
    if (status != Status::PLAYING) return;
    // The newest report replaces one the connection has not sent yet, so reports never queue up.
    if (socketIO) socketIO->EmitLatest("gameData", report.jsonAll());
    if (ball) {
        PointArrow();
        FollowBall({kCameraBoundX, kCameraBoundY});
    }
    if (owner && status == Status::PLAYING) RunOwnerClock();
}

void Game::RunOwnerClock() {
    // The count runs in double precision: at a high frame rate a frame is shorter than a float's step
    // near 20 s, and subtracting it from `timer` itself would stall or skew the clock.
    if (timer != static_cast<float>(ownerClock_)) ownerClock_ = timer;  // set from a message meanwhile
    if (timer > 0.0f) {
        ownerClock_ -= App::Get().deltaTime();
        timer = static_cast<float>(ownerClock_);
    } else {
        timer = 0.0f;
        status = Status::FINISH;
        net::Json timeUp = net::Json::object();
        timeUp["status"] = "3";
        timeUp["redGoal"] = std::to_string(redGoal);
        timeUp["blueGoal"] = std::to_string(blueGoal);
        Send("timeUp", timeUp);
    }
    ShowClock();
}

void Game::ShowClock() {
    if (!timerText) return;
    FormatClock(timer, clockText_);
    if (timerText->text != clockText_) timerText->text = clockText_;
}

void Game::ShootBtn() {
    SendKick("throwBall");
}

void Game::PassBtn() {
    SendKick("throwBallPass");
}

void Game::DisableLeftRightStart() {
    if ((leftStart && leftStart->activeSelf()) || (rightStart && rightStart->activeSelf()))
        Send("disableLeftRight");
}

void Game::Send(const char* event, const net::Json& payload) {
    if (socketIO) socketIO->Emit(event, payload);
}

void Game::Send(const char* event) {
    if (socketIO) socketIO->Emit(event);
}

engine::Routine Game::GoalPlayerAnim(std::vector<engine::Handle<Player>> teamPlayers, int teamColor) {
    const char* marker = kMarkerNames[teamColor == 2 ? 2 : 1];
    auto show = [&teamPlayers, marker](bool on) {
        for (size_t k = 0; k < teamPlayers.size() && k < 3; ++k)
            if (teamPlayers[k])
                if (GameObject* m = teamPlayers[k]->gameObject().Find(marker)) m->SetActive(on);
    };
    for (int i = 0; i < 10; ++i) {
        show(i % 2 == 0);
        co_await engine::Wait(0.15f);
    }
    show(true);
}

void Game::CheckMusic() {
    pitchview::ApplySoundPrefs(generalAS.get());
}

void Game::CheckControl() {
    pitchview::PlaceControls(joystickRect.get(), shotRect.get());
}

void Game::WireButtons() {
    if (buttonsWired_) return;
    buttonsWired_ = true;
    struct Action {
        const char* name;
        void (Game::*fn)();
    };
    static constexpr Action kActions[] = {{"ShootBtn", &Game::ShootBtn},
                                          {"PassBtn", &Game::PassBtn},
                                          {"BackBtn", &Game::BackBtn},
                                          {"BackYesBtn", &Game::BackYesBtn},
                                          {"BackNoBtn", &Game::BackNoBtn}};
    auto self = HandleTo(this);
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
    // Every result screen has its own home button.
    if (screens)
        for (const char* screen : {"WinScreen", "LoseScreen", "DrawScreen"})
            if (GameObject* s = screens->Find(screen))
                wire(s->FindDeep("WinLoseHomeBtn"), &Game::WinLoseHomeBtn, "WinLoseHomeBtn");
}

void Game::BackBtn() {
    if (Tween::RunningCount() > 0 || status != Status::PLAYING || !screens) return;
    GameObject* dialog = screens->Find("BackDialog");
    GameObject* background = dialog ? dialog->Find("Background") : nullptr;
    GameObject* box = dialog ? dialog->Find("Box") : nullptr;
    if (!background || !box) return;
    dialog->SetActive(true);
    Tween::Fade(*background, 0.5f, 0.3f)
        .SetLink(*dialog)
        .Then(Tween::Scale(*box, {1.0f, 1.0f}, 0.3f).SetEase(Ease::OutBack))
        .SetLink(*dialog);
}

void Game::BackNoBtn() {
    if (Tween::RunningCount() > 0 || !screens) return;
    GameObject* dialog = screens->Find("BackDialog");
    GameObject* background = dialog ? dialog->Find("Background") : nullptr;
    GameObject* box = dialog ? dialog->Find("Box") : nullptr;
    if (!dialog || !dialog->activeSelf() || !background || !box) return;
    engine::Handle<GameObject> shown = dialog->handle();
    Tween::Scale(*box, {0.0f, 0.0f}, 0.3f)
        .SetEase(Ease::InBack)
        .SetLink(*dialog)
        .Then(Tween::Fade(*background, 0.0f, 0.3f))
        .SetLink(*dialog)
        .OnComplete([shown] {
            if (shown) shown->SetActive(false);
        });
}

void Game::BackYesBtn() {
    if (SocketManager::Instance) SocketManager::Instance->RoomLeave();
    App::Get().scenes().LoadScene("Menu");
}

void Game::WinLoseHomeBtn() {
    if (SocketManager::Instance) SocketManager::Instance->RoomLeave();
    App::Get().scenes().LoadScene("Menu");
}

void Game::Register() {
    engine::templates::RegisterComponent(
        "Game", [](GameObject& o, const nlohmann::json& props, std::string& error) -> engine::Component* {
            // Template objects are built detached: the controller wakes only after this.
            auto& c = o.AddComponent<Game>();
            struct Key {
                const char* name;
                std::string* into;
                bool sound;
            };
            const Key keys[] = {
                {"startWhistle", &c.startWhistleClip, true}, {"finishWhistle", &c.finishWhistleClip, true},
                {"goalNegative", &c.goalNegativeClip, true}, {"goalPositive", &c.goalPositiveClip, true},
                {"ballKick", &c.ballKickClip, true},         {"winClip", &c.winClipName, true},
                {"loseClip", &c.loseClipName, true},         {"disc", &c.discTemplate, false}};
            for (const Key& k : keys) {
                if (!props.contains(k.name)) continue;
                if (!props[k.name].is_string()) {
                    error = std::string("\"") + k.name + "\" must be a name";
                    return nullptr;
                }
                *k.into = props[k.name].get<std::string>();
                if (!App::Exists()) continue;
                auto& res = App::Get().resources();
                if (k.sound ? !res.GetClip(*k.into) : !res.GetTemplate(*k.into)) {
                    error = std::string("\"") + k.name + "\" names an unknown " +
                            (k.sound ? "sound" : "template") + " \"" + *k.into + "\"";
                    return nullptr;
                }
            }
            return &c;
        });
    engine::templates::DeclareProperties("Game", {"startWhistle", "finishWhistle", "goalNegative",
                                                  "goalPositive", "ballKick", "winClip", "loseClip", "disc"});
    DeclarePitchElements("Game");
    using engine::templates::DeclareElements, engine::templates::InScene, engine::templates::InTemplate;
    DeclareElements("Game",
                    {"leftStart", "rightStart", "Canvas//joystickRect", "Canvas//shotRect",
                     "Canvas//timerText:text", "Canvas//timerText:ClockAnimator", "Canvas//NameLabels",
                     "Canvas//ShootBtn:button", "Canvas//PassBtn:button", "Canvas//BackBtn:button",
                     "Canvas//BackYesBtn:button", "Canvas//BackNoBtn:button",
                     "Canvas//Screens/BackDialog/Background:graphic", "Canvas//Screens/BackDialog/Box"},
                    InScene());
    for (const std::string screen : {"WinScreen", "LoseScreen", "DrawScreen"}) {
        const std::string at = "Canvas//Screens/" + screen;
        DeclareElements(
            "Game",
            {at + "/Background:graphic", at + "/Banner", at + "/Panel//Rows", at + "//Rows/*//Disc:image",
             at + "//Rows/*//Name:text", at + "//Rows/*//TeamName:text", at + "//WinLoseHomeBtn:button"},
            InScene());
    }
    DeclareElements("Game", {"/RedMarker", "/BlueMarker", "/YouMarker", ".:Player", ".:sprite"},
                    InTemplate("OnlineDisc"));
    DeclareElements("Game", {".:WorldLabel", "nameText:text"}, InTemplate("OnlineNameLabel"));
    ClockAnimator::Register();
    WorldLabel::Register();
}
