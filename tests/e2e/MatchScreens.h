#pragma once

// What a client shows at the end of an online match, read through its control interface.

#include <string>

#include "ClientProcess.h"

namespace e2e {

// The result screen showing ("WinScreen", "LoseScreen", "DrawScreen"), "" while none is.
inline std::string ResultScreen(ClientProcess& c) {
    for (const char* s : {"WinScreen", "LoseScreen", "DrawScreen"})
        if (c.Shown(std::string("//") + s)) return s;
    return "";
}

// The score labels as "red:blue".
inline std::string Score(ClientProcess& c) {
    return c.Text("//redGoalText") + ":" + c.Text("//blueGoalText");
}

// The screen a side ("red", "blue") must see for a score "r:b".
inline std::string ScreenFor(const std::string& team, const std::string& score) {
    int red = std::stoi(score.substr(0, score.find(':'))),
        blue = std::stoi(score.substr(score.find(':') + 1));
    int mine = team == "red" ? red : blue, theirs = team == "red" ? blue : red;
    return mine > theirs ? "WinScreen" : mine < theirs ? "LoseScreen" : "DrawScreen";
}

}  // namespace e2e
