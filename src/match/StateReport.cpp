#include "StateReport.h"

#include <algorithm>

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

// Zeros at the end of the digits before any exponent ("3" to "3.00", "1E-05" to "1.00E-05"); a text that
// does not end in a digit (NaN, Infinity) is left as it is.
void AppendZeros(std::string& text, int zeros) {
    if (zeros <= 0 || text.empty() || text.back() < '0' || text.back() > '9') return;
    size_t digitsEnd = std::min(text.find_first_of("Ee"), text.size());
    if (text.find('.') >= digitsEnd) text.insert(digitsEnd++, 1, '.');
    text.insert(digitsEnd, static_cast<size_t>(zeros), '0');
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

void StateReport::SetPlayer(Vec2 velocity, Vec2 position, int pxZeros) {
    Write(player_, velocity, position);
    if (player_.px) AppendZeros(*player_.px, pxZeros);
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
