#pragma once

#include <optional>
#include <string_view>

// A side of the pitch: red plays from the left half and kicks the match off, blue from the right.
// The value is the side number goals are counted in (0 red, 1 blue). The match code passes sides
// only as this type; the texts and numbers of the messages and of the room record are made and read
// by the functions below.
enum Side : int { RED = 0, BLUE = 1 };

constexpr Side Opponent(Side side) {
    return side == RED ? BLUE : RED;
}

// The room record's name of the side, which is also the key of its member list: "red" or "blue".
constexpr const char* TeamName(Side side) {
    return side == RED ? "red" : "blue";
}

// The side a team name names; nullopt for anything but "red" and "blue".
constexpr std::optional<Side> SideOfTeam(std::string_view name) {
    if (name == "red") return RED;
    if (name == "blue") return BLUE;
    return std::nullopt;
}

// The side of a side number; nullopt for anything but 0 and 1.
constexpr std::optional<Side> SideOfNumber(int number) {
    if (number == RED) return RED;
    if (number == BLUE) return BLUE;
    return std::nullopt;
}

// The scoring side as the "goal" message writes it: "0" or "1".
constexpr const char* GoalSideText(Side side) {
    return side == RED ? "0" : "1";
}
