#pragma once

// Registers the leagues screen's component types for templates and gives the league tables' event
// handlers to the connection's table.
void RegisterLeagueComponents();
