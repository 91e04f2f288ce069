/*
 * Answers the team screens' questions from plain data: records come in as JSON and ids as comma
 * lists, and a missing or malformed value turns into a default such as -1, nullopt or "not in the
 * list" instead of an error.
 */
#include "teams/TeamRules.h"

#include <charconv>

#include "engine/ui/InputField.h"
#include "net/Json.h"

namespace teams {

namespace {
std::optional<std::int32_t> WholeNumber(std::string_view piece) {
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

bool IdListHolds(std::string_view list, std::int32_t id) {
    // Entries are the pieces followed by a comma, as the list's count has it.
    for (size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',')) {
        // Looking for 345 in "12,345," tests 12, cuts it off, then matches. A piece such as "x"
        // gives nullopt, which equals no id.
        if (WholeNumber(list.substr(0, comma)) == id) return true;
        list.remove_prefix(comma + 1);
    }
    return false;
}

JoinButton JoinButtonFor(const net::Json& user, const std::string* waiting) {
    auto id = net::GetInt(user, "id");
    if (waiting && id && IdListHolds(*waiting, *id)) return JoinButton::Dimmed;
    return TeamOf(user) == -1 ? JoinButton::Usable : JoinButton::Dimmed;
}

float MemberListHeight(int rows) {
    return rows > 0 ? static_cast<float>(rows * 107 + (rows - 1) * 20) : 0.0f;
}

float TeamListHeight(int teams) {
    // Three teams give 117 * 3 - 1 = 350.
    return teams > 0 ? static_cast<float>(117 * teams - 1) : 0.0f;
}

std::string_view TeamNameError(std::string_view name) {
    if (name.empty()) return "teamNameEmpty";
    // The length is in UTF-16 units, not bytes: "şı" counts 2 and is too short, though it takes 4
    // bytes in UTF-8.
    if (engine::InputField::Utf16Length(name) < 3) return "teamNameMin3Character";
    return {};
}

std::int32_t TeamOf(const net::Json& user) {
    return net::GetInt(user, "t").value_or(-1);
}

std::optional<std::int32_t> IntInRange(const net::Json& object, std::string_view key, std::int32_t low,
                                       std::int32_t high) {
    auto v = net::GetInt(object, key);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

}  // namespace teams
