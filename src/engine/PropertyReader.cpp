/*
 * Checks and copies single values out of a JSON object, and records which keys were asked for.
 * Typed reads go through Has, which tells the open KeyUse objects about the key before testing for
 * it, and through Fail, which writes the message and returns false. The KeyUse objects form a
 * per-thread stack linked by outer_, with innermost as its top, so nested descriptions can be
 * tracked at once.
 */
#include "PropertyReader.h"

#include "App.h"
#include "Sprite.h"

namespace engine {

namespace {
thread_local KeyUse* innermost = nullptr;
}  // namespace

KeyUse::KeyUse(const nlohmann::json& block) : block_(block), outer_(innermost) {
    innermost = this;
}

// Puts back the enclosing KeyUse, which is right only if this one is the top; closing out of order
// would leave innermost pointing at a dead object.
KeyUse::~KeyUse() {
    innermost = outer_;
}

// Blocks are matched by address, so an equal copy of the object does not count.
void KeyUse::Note(const nlohmann::json& block, std::string_view key) {
    for (KeyUse* u = innermost; u; u = u->outer_)
        if (&u->block_ == &block) u->read_.emplace(key);
}

std::vector<std::string> KeyUse::Unread() const {
    std::vector<std::string> unread;
    if (!block_.is_object()) return unread;
    for (auto it = block_.begin(); it != block_.end(); ++it)
        if (!read_.count(it.key())) unread.push_back(it.key());
    return unread;
}

// Noted before the lookup, so absent optional keys also end up in read(). The readers call this
// before j[key], because indexing a const json with a missing key is undefined.
bool PropertyReader::Has(const char* key) const {
    KeyUse::Note(j, key);
    return j.contains(key);
}

bool PropertyReader::Fail(const std::string& key, const char* what) {
    error = (where.empty() ? std::string() : where + ": ") + "\"" + key + "\" " + what;
    return false;
}

bool PropertyReader::Float(const char* key, float& out) {
    if (!Has(key)) return true;
    if (!j[key].is_number()) return Fail(key, "must be a number");
    out = j[key].get<float>();
    return true;
}

bool PropertyReader::NonNegative(const char* key, float& out) {
    // Works on a copy so that out keeps its value on failure; the negated test below also turns
    // away NaN.
    float v = out;
    if (!Float(key, v)) return false;
    if (!(v >= 0.0f)) return Fail(key, "must not be negative");
    out = v;
    return true;
}

bool PropertyReader::Positive(const char* key, float& out) {
    if (!Float(key, out)) return false;
    // Tested only when the key is present, so a default of zero or below stays acceptable.
    if (Has(key) && out <= 0.0f) return Fail(key, "must be above zero");
    return true;
}

bool PropertyReader::Int(const char* key, int& out) {
    if (!Has(key)) return true;
    if (!j[key].is_number()) return Fail(key, "must be a number");
    out = j[key].get<int>();
    return true;
}

bool PropertyReader::Bool(const char* key, bool& out) {
    if (!Has(key)) return true;
    if (!j[key].is_boolean()) return Fail(key, "must be true or false");
    out = j[key].get<bool>();
    return true;
}

bool PropertyReader::String(const char* key, std::string& out) {
    if (!Has(key)) return true;
    if (!j[key].is_string()) return Fail(key, "must be a text");
    out = j[key].get<std::string>();
    return true;
}

bool PropertyReader::Strings(const char* key, std::vector<std::string>& out) {
    if (!Has(key)) return true;
    const nlohmann::json& v = j[key];
    if (!v.is_array()) return Fail(key, "must be an array of texts");
    out.clear();
    for (const nlohmann::json& s : v) {
        if (!s.is_string()) return Fail(key, "must be an array of texts");
        out.push_back(s.get<std::string>());
    }
    return true;
}

bool PropertyReader::Vec(const char* key, Vec2& out) {
    if (!Has(key)) return true;
    const nlohmann::json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return Fail(key, "must be two numbers");
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool PropertyReader::Bits(const char* key, uint16_t& out) {
    if (!Has(key)) return true;
    // Checked as long long before narrowing: 65536 is refused here, where a plain cast to uint16_t
    // would give 0.
    if (!j[key].is_number_integer() || j[key].get<long long>() < 0 || j[key].get<long long>() > 0xFFFF)
        return Fail(key, "must be a whole number 0..65535");
    out = static_cast<uint16_t>(j[key].get<long long>());
    return true;
}

bool PropertyReader::Colour(const char* key, Color& out) {
    if (!Has(key)) return true;
    if (!j[key].is_string() || !Color::Parse(j[key].get<std::string>().c_str(), out))
        return Fail(key, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return true;
}

bool PropertyReader::SpriteRef(const char* key, const Sprite*& out) {
    std::string name;
    // error.empty() covers both ways in: a value of the wrong kind has just set error and gives
    // false, while an absent key or empty name gives true, provided error was empty before the
    // call.
    if (!String(key, name) || name.empty()) return error.empty();
    out = App::Exists() ? App::Get().resources().GetSprite(name) : nullptr;
    if (!out) return Fail(key, ("names an unknown sprite \"" + name + "\"").c_str());
    return true;
}

bool PropertyReader::ClipRef(const char* key, const AudioClip*& out) {
    std::string name;
    if (!String(key, name) || name.empty()) return error.empty();
    out = App::Exists() ? App::Get().resources().GetClip(name) : nullptr;
    if (!out) return Fail(key, ("names an unknown sound \"" + name + "\"").c_str());
    return true;
}

}  // namespace engine
