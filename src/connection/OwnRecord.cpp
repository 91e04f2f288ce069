// The user record after a match: the request for the user's own profile, and the patch of the record's
// match figures from its answer. The sign-in record is the only other source of those figures, so without
// this the profile and the play screen would show the old ones until the next sign-in.
#include <spdlog/spdlog.h>

#include <optional>
#include <string>

#include "connection/ClientNotices.h"
#include "connection/EventPayload.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/Notice.h"
#include "net/Json.h"

namespace {

enum class Kind { Count, Number, Text };
constexpr const char* kKindNames[] = {"a whole number", "a number", "a text"};  // by Kind

// A profile key and the user record key it refreshes. The optional ones are the keys a server adds after
// the profile's first ones; an older server leaves them out and the record keeps its own.
struct Figure {
    const char* profileKey;
    const char* recordKey;
    Kind kind;
    bool optional;
};
constexpr Figure kFigures[] = {
    {"wi", "w", Kind::Count, false}, {"lo", "l", Kind::Count, false},   {"g", "g", Kind::Count, true},
    {"dr", "dr", Kind::Count, true}, {"wr", "wr", Kind::Number, false}, {"lm", "lm", Kind::Text, false},
    {"l", "le", Kind::Count, false}, {"lp", "lp", Kind::Count, true},
};

// The first problem with the figures of a profile, or "" when each is there (or may be left out) with its
// kind. A count that is no whole number in range counts as malformed too.
std::string FigureProblem(const net::Json& profile) {
    for (const Figure& f : kFigures) {
        auto it = profile.find(f.profileKey);
        if (it == profile.end()) {
            if (f.optional) continue;
            return fmt::format("\"{}\" is missing", f.profileKey);
        }
        std::optional<float> number = net::ToFloat(*it);
        bool fits = f.kind == Kind::Text     ? it->is_string()
                    : f.kind == Kind::Number ? number.has_value()
                                             : number && net::TruncateToInt(*number);
        if (!fits)
            return fmt::format("\"{}\" is {}, not {}", f.profileKey, JsonKindName(*it),
                               kKindNames[static_cast<int>(f.kind)]);
    }
    return {};
}

}  // namespace

void SocketManager::RequestOwnRecord() {
    auto id = MyId("userInfo");
    if (!id) return;
    if (!socketIO || !socketIO->IsConnected() || resigning_) {
        spdlog::info(
            "connection: own profile not asked for: the sign-in sent on the reconnect brings the record");
        return;
    }
    UserInfo(*id);
}

bool UserManager::TakeOwnProfile(const net::Json& profile) {
    if (!user) return false;
    auto own = net::GetInt(*user, "id");
    auto about = net::GetInt(profile, "id");
    if (!own || !about || *own != *about) return false;
    // Every figure is checked before any is written: the record never holds half of an answer.
    if (std::string problem = FigureProblem(profile); !problem.empty()) {
        spdlog::warn("\"userInfo\" about the signed-in user: {}; the user record keeps its figures", problem);
        return false;
    }
    for (const Figure& f : kFigures)
        if (profile.contains(f.profileKey)) (*user)[f.recordKey] = profile[f.profileKey];
    engine::Notice<OwnRecordChanged>::Publish({});
    return true;
}
