#pragma once

#include "engine/Component.h"

// The buttons of the leagues screen's browser carry the number their press passes on, set in the art; the
// screen wires them when it is created.

// A button of the top level: shows group `group` of the group list (AllLeagueChildBtn).
class LeagueGroupButton : public engine::Component {
  public:
    int group = 1;
};

// A button of a group: asks for the table of league `league`, 1 to 25 (AllLeagueChildListBtn). It shows
// that league's icon on its "Icon" and its name on its "Label".
class LeagueButton : public engine::Component {
  public:
    int league = 1;
    void Awake() override;
};
