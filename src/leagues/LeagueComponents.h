#pragma once

// Gives the league tables' event handlers to the connection's table.
void RegisterLeagueComponents();
