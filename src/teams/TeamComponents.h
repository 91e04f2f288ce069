#pragma once

// Gives the team events' handlers to the connection's table.
void RegisterTeamComponents();
