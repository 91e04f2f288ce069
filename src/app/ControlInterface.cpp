/*
 * Turns JSON command lines into actions on the running game and sends back an answer for each.
 * Submit only queues a line; the frame hook calls Tick, which releases keys, finishes a pending
 * "wait" and lets RunQueued work through the queue until the next "wait". Execute picks the
 * handler, built-in commands first, then the added ones. Handlers that act on an element find it
 * with Resolve, and clicks go through the event system as real pointer presses. The queue and the
 * wait state have no lock, so all calls belong on the main thread.
 */
#include "ControlInterface.h"

#include <spdlog/spdlog.h>
#include <cmath>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

using engine::GameObject;
using Json = ControlInterface::Json;

namespace {
Json Error(const std::string& message) {
    return Json{{"ok", false}, {"error", message}};
}
Json Vec(engine::Vec2 v) {
    return Json::array({v.x, v.y});
}

// A missing field and one of another type both read as empty text, so handlers need only one
// check.
std::string StringField(const Json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The root itself counts as a match, so "A//A" can give A. Below an inactive root nothing is
// found.
GameObject* FindActiveIn(GameObject& root, std::string_view name) {
    if (root.name() == name && root.activeInHierarchy() && !root.destroyed()) return &root;
    return root.activeInHierarchy() ? root.FindActiveDeep(name) : nullptr;
}

// The names the "key" command accepts. Key's error message repeats the list by hand, so a new
// entry belongs there too.
const struct {
    const char* name;
    engine::Key key;
} kKeys[] = {
    {"space", engine::Key::Space}, {"escape", engine::Key::Escape},       {"up", engine::Key::Up},
    {"down", engine::Key::Down},   {"left", engine::Key::Left},           {"right", engine::Key::Right},
    {"enter", engine::Key::Enter}, {"backspace", engine::Key::Backspace}, {"tab", engine::Key::Tab}};
}  // namespace

ControlInterface::ControlInterface(engine::App& app, Answer answer) : app_(app), answer_(std::move(answer)) {
    // The hook captures this, so the object must stay at its address, and the app must outlive it
    // because the destructor takes the hook out again.
    hookId_ = app_.AddFrameHook([this] { Tick(); });
}

ControlInterface::~ControlInterface() {
    app_.RemoveFrameHook(hookId_);
}

// Adding a name twice keeps the later command. Execute tests the built-in names first, so a
// command added as "click" would not be reached.
void ControlInterface::AddCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}
void ControlInterface::AddInspector(Inspector inspector) {
    inspectors_.push_back(std::move(inspector));
}

void ControlInterface::Submit(const std::string& line) {
    queue_.push_back(line);
}

// Without indentation the answer stays on one line, as the protocol needs. Invalid UTF-8, say in
// an object's text, is replaced instead of making dump throw.
void ControlInterface::Reply(const Json& answer) {
    if (answer_) answer_(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

GameObject* ControlInterface::Resolve(const std::string& path) {
    if (path.empty() || !engine::App::Exists()) return nullptr;
    auto& scenes = engine::App::Get().scenes();
    size_t deep = path.find("//");
    if (deep == 0) {
        std::string name = path.substr(2);
        if (name.find('/') != std::string::npos) {
            // "//A/B": the first active A anywhere, then B below it.
            std::string first = name.substr(0, name.find('/'));
            GameObject* a = scenes.Find(first);
            return a ? a->Find(name.substr(first.size() + 1)) : nullptr;
        }
        return scenes.Find(name);
    }
    // Splits at the first "//": for "Canvas//PlayBtn" it is at 6, so "Canvas" is resolved as a
    // plain path and "PlayBtn" is searched from there. The left part holds no further "//", so the
    // recursion goes one level deep.
    if (deep != std::string::npos) {
        GameObject* base = Resolve(path.substr(0, deep));
        return base ? FindActiveIn(*base, path.substr(deep + 2)) : nullptr;
    }
    // When the same path exists in both, the active scene's object wins over the surviving one.
    if (GameObject* o = scenes.active().FindPath(path)) return o;
    return scenes.persistent().FindPath(path);
}

void ControlInterface::Tick() {
    // Must come before RunQueued: a key pressed by this tick's commands then stays down until the
    // next tick instead of being released at once. It also happens while a "wait" is pending.
    for (int k : releaseKeys_) app_.input().ReleaseKey(static_cast<engine::Key>(k));
    releaseKeys_.clear();
    if (waiting_) {
        // The small margin absorbs rounding in the clock: at 1.9999999 a wait until 2.0 counts as
        // over, instead of costing another frame.
        if (app_.time() + 1e-6 < waitUntil_) return;
        // Cleared before RunQueued, whose loop stops while a wait is pending, so the commands
        // queued behind the wait run in this same tick.
        waiting_ = false;
        Reply(Json{{"ok", true}, {"time", app_.time()}});
    }
    RunQueued();
}

void ControlInterface::RunQueued() {
    // With click, wait, click queued, the first click and the wait run now; the second click stays
    // queued until Tick ends the wait.
    while (!queue_.empty() && !waiting_) {
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        // Parsing with exceptions off gives a discarded value for malformed text, which becomes an
        // error answer below.
        Json command = Json::parse(line, nullptr, false);
        Json answer;
        if (command.is_discarded() || !command.is_object())
            answer = Error("not a JSON object");
        else
            answer = Execute(command);
        // Null comes only from "wait", which Tick answers later.
        if (!answer.is_null()) Reply(answer);
    }
}

// Swaps in an answer callback that stores into result, then runs frames until something arrives.
// Call it while idle(), since answers to lines queued earlier would land in result as well. After
// maxFrames it gives up with "no answer", but the command is not cancelled.
Json ControlInterface::Run(const Json& command, int maxFrames) {
    Json result;
    Answer saved = std::move(answer_);
    answer_ = [&result](const std::string& line) { result = Json::parse(line, nullptr, false); };
    Submit(command.dump());
    for (int i = 0; i < maxFrames && result.is_null(); ++i) app_.Frame();
    // The temporary callback refers to the local result, so it must be replaced before returning.
    answer_ = std::move(saved);
    return result.is_null() ? Error("no answer") : result;
}

Json ControlInterface::Execute(const Json& c) {
    std::string cmd = StringField(c, "cmd");
    // Added commands run inside this block too, so an exception from one becomes an error answer
    // and the queue goes on.
    try {
        if (cmd == "wait") {
            auto it = c.find("seconds");
            if (it == c.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
                it->get<double>() < 0)
                return Error("wait needs \"seconds\", a number of at least 0");
            waiting_ = true;
            waitUntil_ = app_.time() + it->get<double>();
            return nullptr;  // answered by Tick once the time has passed
        }
        if (cmd == "click") return Click(c);
        if (cmd == "type") return Type(c);
        if (cmd == "get") return Get(c);
        if (cmd == "tree") return Tree(c);
        if (cmd == "scene") return Json{{"ok", true}, {"scene", app_.scenes().activeName()}};
        if (cmd == "key") return Key(c);
        if (cmd == "joystick") return Joystick(c);
        if (cmd == "screenshot") return Screenshot(c);
        if (cmd == "quit") {
            app_.Quit();
            return Json{{"ok", true}};
        }
        if (auto it = commands_.find(cmd); it != commands_.end()) {
            Json fields = it->second(c);
            // A command that sets "ok" itself, as "bot" does to refuse, is passed on unchanged.
            // Otherwise its fields follow "ok": true, and a result that is not an object is
            // dropped.
            if (fields.is_object() && fields.contains("ok")) return fields;
            Json answer{{"ok", true}};
            if (fields.is_object())
                for (auto& [k, v] : fields.items()) answer[k] = v;
            return answer;
        }
    } catch (const std::exception& e) {
        return Error(cmd + ": " + e.what());
    }
    return Error(cmd.empty() ? "missing \"cmd\"" : "unknown command \"" + cmd + "\"");
}

std::string ControlInterface::Press(GameObject& o) {
    // The path is only spelt out for a refusal: the bot presses every frame until a press goes through.
    auto refused = [&o](const std::string& why) { return "\"" + o.Path() + "\" " + why; };
    if (!o.activeInHierarchy() || o.destroyed()) return refused("is not active");
    auto* button = o.GetComponent<engine::Button>();
    if (!button) return refused("is not a button");
    if (!button->interactable) return refused("is not interactable");
    auto& events = engine::App::Get().events();
    engine::Vec2 at = engine::ui::CenterOf(o);
    // Asks the event system who would get a pointer at the button's centre, so a button under a
    // popup is refused just as a person could not press it. HitTest only serves to name the cover
    // in the message.
    if (events.Target(at) != &o) {
        GameObject* hit = engine::ui::HitTest(at);
        return refused("is covered by \"" + (hit ? hit->Path() : std::string("nothing")) + "\"");
    }
    // A pointer of its own, so a finger held elsewhere (the joystick) is not disturbed.
    constexpr int kPressPointer = engine::EventSystem::kMaxPointers - 1;
    events.PointerDown(at, kPressPointer);
    events.PointerUp(at, kPressPointer);
    return "";
}

Json ControlInterface::Click(const Json& c) {
    std::string path = StringField(c, "path");
    GameObject* o = Resolve(path);
    if (!o) return Error("no element at \"" + path + "\"");
    std::string why = Press(*o);
    if (!why.empty()) return Error(why);
    return Json{{"ok", true}};
}

Json ControlInterface::Type(const Json& c) {
    std::string path = StringField(c, "path");
    GameObject* o = Resolve(path);
    if (!o) return Error("no element at \"" + path + "\"");
    auto* field = o->GetComponent<engine::InputField>();
    if (!field) return Error("\"" + path + "\" is not an input field");
    if (!c.contains("text") || !c["text"].is_string()) return Error("type needs \"text\", a text");
    app_.events().Focus(field);
    // Typing replaces the old text by default. Only a real boolean true keeps it; "append": 1
    // still clears the field.
    if (!c.contains("append") || !c["append"].is_boolean() || !c["append"].get<bool>()) field->SetText("");
    field->Type(c["text"].get<std::string>());
    // Read back from the field, so the script sees what it now holds rather than what was sent.
    return Json{{"ok", true}, {"text", field->text()}};
}

Json ControlInterface::Get(const Json& c) {
    std::string path = StringField(c, "path");
    GameObject* o = Resolve(path);
    if (!o) return Error("no element at \"" + path + "\"");
    // "active" is the object's own switch, "visible" also takes its parents into account: an
    // enabled label in a hidden panel has active true and visible false.
    Json a{{"ok", true},
           {"path", o->Path()},
           {"name", o->name()},
           {"active", o->activeSelf()},
           {"visible", o->activeInHierarchy()}};
    std::string cut;
    if (auto* t = o->GetComponent<engine::Text>()) a["text"] = engine::ShownText(*t, cut);
    // Comes after Text so that, on an object with both, the field's content replaces the label's.
    if (auto* f = o->GetComponent<engine::InputField>()) a["text"] = f->text();
    if (auto* img = o->GetComponent<engine::Image>()) {
        a["sprite"] = img->sprite ? img->sprite->name : "";
        a["fill"] = img->fillAmount;
    }
    if (auto* g = o->GetComponent<engine::Graphic>()) a["alpha"] = g->color.a;
    if (auto* b = o->GetComponent<engine::Button>()) a["interactable"] = b->interactable;
    a["scale"] = Vec(o->localScale);
    a["rotation"] = o->localRotation;
    a["anchoredPosition"] = Vec(o->rect.anchoredPosition);
    a["size"] = Vec(engine::ui::WorldRect(*o).size());
    a["position"] = Vec(o->position());
    // Inspectors run last, in the order added, so they can see the fields set above; the one in
    // GameSetup adds "sprite" only if there is none yet.
    for (auto& inspect : inspectors_) inspect(*o, a);
    return a;
}

namespace {
Json TreeOf(GameObject& o, int depth) {
    Json n{{"name", o.name()}, {"path", o.Path()}, {"active", o.activeSelf()}};
    std::string cut;
    if (auto* t = o.GetComponent<engine::Text>(); t && !t->text.empty())
        n["text"] = engine::ShownText(*t, cut);
    // The starting object has depth 0, so objects at depth 40 are still listed but without their
    // children. Inactive objects are kept, destroyed ones left out.
    if (depth < 40 && o.childCount()) {
        Json children = Json::array();
        for (auto& ch : o.children())
            if (!ch->destroyed()) children.push_back(TreeOf(*ch, depth + 1));
        n["children"] = std::move(children);
    }
    return n;
}
}  // namespace

// Without a path it lists the roots of the active scene and then the surviving objects.
Json ControlInterface::Tree(const Json& c) {
    Json roots = Json::array();
    std::string path = StringField(c, "path");
    if (!path.empty()) {
        GameObject* o = Resolve(path);
        if (!o) return Error("no element at \"" + path + "\"");
        roots.push_back(TreeOf(*o, 0));
    } else {
        for (engine::Scene* s : {&app_.scenes().active(), &app_.scenes().persistent()})
            for (auto& r : s->roots())
                if (!r->destroyed()) roots.push_back(TreeOf(*r, 0));
    }
    return Json{{"ok", true}, {"scene", app_.scenes().activeName()}, {"tree", roots}};
}

Json ControlInterface::Key(const Json& c) {
    std::string name = StringField(c, "key");
    for (auto& k : kKeys)
        if (name == k.name) {
            app_.input().PressKey(k.key);
            releaseKeys_.push_back(static_cast<int>(k.key));
            // Besides the pressed state, these two keys are passed to the event system right away
            // as an edit and a submit.
            if (k.key == engine::Key::Backspace) app_.events().Backspace();
            if (k.key == engine::Key::Enter) app_.events().Submit();
            return Json{{"ok", true}};
        }
    return Error("unknown key \"" + name +
                 "\" (space, escape, up, down, left, right, enter, backspace, tab)");
}

Json ControlInterface::Joystick(const Json& c) {
    auto num = [&](const char* k) -> std::optional<float> {
        auto it = c.find(k);
        if (it == c.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
        return it->get<float>();
    };
    // Both axes are required, so a command cannot change one and leave the other as it was.
    auto x = num("x"), y = num("y");
    if (!x || !y) return Error("joystick needs \"x\" and \"y\", numbers");
    engine::Joystick* js = engine::Joystick::Find();
    if (!js) return Error("no joystick in scene \"" + app_.scenes().activeName() + "\"");
    js->SetOverride({*x, *y});
    engine::Vec2 d = js->Direction();
    return Json{{"ok", true}, {"direction", Vec(d)}};
}

// Here "path" is where the picture goes, not an element path, so Resolve is not involved.
Json ControlInterface::Screenshot(const Json& c) {
    std::string path = StringField(c, "path");
    if (path.empty()) return Error("screenshot needs \"path\"");
    std::string error;
    if (!app_.backend().Screenshot(path, error)) return Error("screenshot failed: " + error);
    return Json{{"ok", true}, {"path", path}};
}

}  // namespace app
