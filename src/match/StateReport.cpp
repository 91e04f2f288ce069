#include "StateReport.h"

#include "net/Json.h"

using engine::Vec2;

namespace {

net::Json MotionRecord(const std::string& sender) {
    net::Json r = net::Json::object();
    r["s"] = sender;
    for (const char* key : {"vx", "vy", "px", "py"}) r[key] = "0";
    return r;
}

void WriteNumber(std::string& out, float value) {
    out.clear();
    net::AppendFloat(out, value);
}

}  // namespace

void StateReport::Init(const std::string& sid) {
    all_ = net::Json::object();
    all_["player"] = MotionRecord(sid);
    all_["ball"] = MotionRecord("ball");
    // Bound only now: adding "ball" may have copied the player record. Room for "t" too, since growing
    // a record copies its values and so moves the texts.
    all_["player"].get_ref<net::Json::object_t&>().reserve(6);
    player_ = Bind(all_["player"]);
    ball_ = Bind(all_["ball"]);
    time_ = nullptr;
}

// The texts live on the heap behind the JSON values; they stay put as long as no record has to grow.
StateReport::Motion StateReport::Bind(net::Json& record) {
    return {record["vx"].get_ptr<std::string*>(), record["vy"].get_ptr<std::string*>(),
            record["px"].get_ptr<std::string*>(), record["py"].get_ptr<std::string*>()};
}

void StateReport::Write(const Motion& m, Vec2 velocity, Vec2 position) {
    if (!m.vx) return;
    WriteNumber(*m.vx, velocity.x);
    WriteNumber(*m.vy, velocity.y);
    WriteNumber(*m.px, position.x);
    WriteNumber(*m.py, position.y);
}

void StateReport::SetPlayer(Vec2 velocity, Vec2 position) {
    Write(player_, velocity, position);
}

void StateReport::SetBall(Vec2 velocity, Vec2 position) {
    Write(ball_, velocity, position + velocity);
}

void StateReport::SetTime(float secondsLeft) {
    if (!all_.is_object()) return;
    auto whole = net::TruncateToInt(secondsLeft);
    if (!time_) {
        all_["player"]["t"] = 0;
        time_ = &all_["player"]["t"];
        player_ = Bind(all_["player"]);  // in case the record had to grow after all
    }
    *time_ = whole.value_or(0);
}
