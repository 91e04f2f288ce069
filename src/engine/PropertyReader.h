#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Math.h"

namespace engine {

struct AudioClip;
struct Sprite;

// Reads optional keys of a JSON description (a template element, a component's properties). A missing
// key leaves the value as it is; a key of the wrong kind sets `error` to one line naming it (after
// `where`, the element, when that is not empty) and the call returns false. Every key it is asked for
// counts as read for the KeyUse open on that description.
struct PropertyReader {
    // `where` for a description that names no element (a component's properties: the template loader
    // puts the element before the message).
    static inline const std::string kNoElement;

    const nlohmann::json& j;
    const std::string& where;
    std::string& error;

    bool Fail(const std::string& key, const char* what);
    bool Float(const char* key, float& out);
    bool NonNegative(const char* key, float& out);
    bool Positive(const char* key, float& out);
    bool Int(const char* key, int& out);
    bool Bool(const char* key, bool& out);
    bool String(const char* key, std::string& out);
    bool Strings(const char* key, std::vector<std::string>& out);  // an array of texts
    bool Vec(const char* key, Vec2& out);
    bool Bits(const char* key, uint16_t& out);  // a whole number 0..65535
    bool Colour(const char* key, Color& out);   // "#rrggbb" or "#rrggbbaa"
    // A sprite or sound named in the loaded resources; an empty name leaves `out` as it is.
    bool SpriteRef(const char* key, const Sprite*& out);
    bool ClipRef(const char* key, const AudioClip*& out);

  private:
    bool Has(const char* key) const;  // notes the key as read
};

// Collects the keys of one JSON object that readers look up while it is open, so the template loader can
// report the keys nothing reads (a misspelt "sise" would otherwise be ignored). Opened and closed in
// nested order on one thread; the object must outlive it.
class KeyUse {
  public:
    explicit KeyUse(const nlohmann::json& block);
    ~KeyUse();
    KeyUse(const KeyUse&) = delete;
    KeyUse& operator=(const KeyUse&) = delete;

    // Marks `key` of `block` as read for every KeyUse open on that very object; code that reads a
    // description by hand calls it for the keys it takes.
    static void Note(const nlohmann::json& block, std::string_view key);
    // The block's keys that nothing looked up, in the block's order.
    std::vector<std::string> Unread() const;
    // The keys looked up so far (present or not): the keys this block may hold.
    const std::set<std::string, std::less<>>& read() const { return read_; }

  private:
    const nlohmann::json& block_;
    std::set<std::string, std::less<>> read_;
    KeyUse* outer_;
};

}  // namespace engine
