#pragma once

#include <string>

#include "engine/Math.h"
#include "net/Socket.h"

// The state report a client keeps sending during an online match: {"player": player record, "ball":
// ball record}. Built once with every motion text "0"; each physics step rewrites the texts in place,
// so refreshing allocates nothing once the texts have grown to their usual length.
class StateReport {
  public:
    StateReport() { Init(""); }
    // Builds the records anew for the client with socket id `sid`.
    void Init(const std::string& sid);

    // The local disc's velocity and position (world units, units per second). `pxZeros` extra zeros
    // close the number text of "px" ("-2.2" becomes "-2.200" with two): the same value in another form,
    // which tells reports of a disc standing still apart.
    void SetPlayer(engine::Vec2 velocity, engine::Vec2 position, int pxZeros = 0);
    // The owner's time left, truncated toward zero; the key "t" is added the first time.
    void SetTime(float secondsLeft);
    // The ball as this client sees it; "px", "py" carry position + velocity (where it is one second on).
    void SetBall(engine::Vec2 velocity, engine::Vec2 position);

    const net::Json& jsonAll() const { return all_; }
    const net::Json& jsonPlayer() const { return all_["player"]; }
    const net::Json& jsonBall() const { return all_["ball"]; }

  private:
    struct Motion {
        std::string* vx = nullptr;
        std::string* vy = nullptr;
        std::string* px = nullptr;
        std::string* py = nullptr;
    };
    static Motion Bind(net::Json& record);
    static void Write(const Motion& m, engine::Vec2 velocity, engine::Vec2 position);

    net::Json all_;
    Motion player_, ball_;
    net::Json* time_ = nullptr;  // the player record's "t", once added
};
