#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class App;
class GameObject;
}  // namespace engine

namespace app {

// Drives the game from JSON commands, one per line: {"cmd": "click", "path": "//PlayBtn"}. Each command
// gets one JSON answer line, {"ok": true, ...} or {"ok": false, "error": "..."}. Commands run on the main
// thread between frames; "wait" answers once that much game time has passed.
//
// Paths: "Canvas/Main/PlayBtn" from a scene root (active scene, then the surviving objects),
// "//name" the first active object of that name anywhere, "A//name" the first active one below A.
class ControlInterface {
  public:
    using Json = nlohmann::ordered_json;
    using Answer = std::function<void(const std::string& line)>;
    // A command added by other layers (e.g. "state"): gets the command, returns the answer's fields.
    using Command = std::function<Json(const Json& command)>;
    // Adds fields to a "get" answer for an object (e.g. the physics body's velocity).
    using Inspector = std::function<void(engine::GameObject& object, Json& answer)>;

    ControlInterface(engine::App& app, Answer answer);
    ~ControlInterface();

    // Queues a command line; it runs on the next frame (call from the main thread).
    void Submit(const std::string& line);
    // Answers a finished "wait", then runs queued commands; called once per frame by the app's frame hook.
    void Tick();
    // Runs queued commands up to the first "wait" without running a frame. A lock-step driver calls it
    // between frames and runs frames only while waiting(), so every step of a script takes exactly the
    // game time it waits, however slowly the script answers.
    void RunQueued();
    bool idle() const { return queue_.empty() && !waiting_; }
    bool waiting() const { return waiting_; }

    void AddCommand(const std::string& name, Command command);
    void AddInspector(Inspector inspector);

    // Resolves an element path (see above); nullptr when nothing matches.
    static engine::GameObject* Resolve(const std::string& path);
    // Presses a button as a pointer would, at its centre; "" when it was pressed, else why not
    // (inactive, not a button, not interactable, covered by another element).
    static std::string Press(engine::GameObject& button);

    // Runs one command to completion by running frames (tests and in-process drivers).
    Json Run(const Json& command, int maxFrames = 100000);

  private:
    Json Execute(const Json& command);
    Json Click(const Json& command);
    Json Type(const Json& command);
    Json Get(const Json& command);
    Json Tree(const Json& command);
    Json Key(const Json& command);
    Json Joystick(const Json& command);
    Json Screenshot(const Json& command);
    void Reply(const Json& answer);

    engine::App& app_;
    Answer answer_;
    int hookId_ = 0;
    std::deque<std::string> queue_;
    bool waiting_ = false;
    double waitUntil_ = 0.0;
    std::map<std::string, Command> commands_;
    std::vector<Inspector> inspectors_;
    std::vector<int> releaseKeys_;  // keys pressed by "key", released on the next frame
};

}  // namespace app
